#include "editor/change_marks.h"

#include "editor/text_changes.h"

#include <Qsci/qsciscintilla.h>

namespace kelda {

namespace {

constexpr unsigned long kChangedMask = 1UL << ChangeMarks::ChangedMarker;

} // namespace

ChangeMarks::ChangeMarks(QsciScintilla &editor) : QObject(&editor), m_editor(editor)
{
    editor.setMarginType(1, QsciScintilla::SymbolMargin);
    editor.setMarginWidth(1, 5);
    editor.setMarginMarkerMask(1, (1 << ChangedMarker) | (1 << SavedMarker));
    editor.markerDefine(QsciScintilla::FullRectangle, ChangedMarker);
    editor.setMarkerBackgroundColor(QColor(0xF5, 0xC2, 0x11), ChangedMarker);
    editor.setMarkerForegroundColor(QColor(0xF5, 0xC2, 0x11), ChangedMarker);
    editor.markerDefine(QsciScintilla::FullRectangle, SavedMarker);
    editor.setMarkerBackgroundColor(QColor(0x2E, 0xB8, 0x4B), SavedMarker);
    editor.setMarkerForegroundColor(QColor(0x2E, 0xB8, 0x4B), SavedMarker);
}

long ChangeMarks::send(unsigned int message, unsigned long wParam, long lParam) const
{
    return m_editor.SendScintilla(message, wParam, lParam);
}

void ChangeMarks::onTextChanged(const TextChange &change)
{
    if (!m_recording)
        return;
    const int last = change.firstLine + std::max(0, change.linesAdded);
    for (int l = change.firstLine; l <= last; ++l) {
        const auto line = static_cast<unsigned long>(l);
        const long marks = send(QsciScintilla::SCI_MARKERGET, line);
        // A line already marked changed stays as it is: no marker traffic,
        // no redraw, on every key typed into it.
        if (marks & long(kChangedMask))
            continue;
        if (marks & (1L << SavedMarker))
            send(QsciScintilla::SCI_MARKERDELETE, line, long(SavedMarker));
        send(QsciScintilla::SCI_MARKERADD, line, long(ChangedMarker));
    }
}

void ChangeMarks::markSaved()
{
    for (long l = send(QsciScintilla::SCI_MARKERNEXT, 0UL, long(kChangedMask)); l >= 0;
         l = send(QsciScintilla::SCI_MARKERNEXT, static_cast<unsigned long>(l + 1), long(kChangedMask))) {
        send(QsciScintilla::SCI_MARKERADD, static_cast<unsigned long>(l), long(SavedMarker));
    }
    send(QsciScintilla::SCI_MARKERDELETEALL, long(ChangedMarker));
}

} // namespace kelda
