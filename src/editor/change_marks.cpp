#include "editor/change_marks.h"

#include "editor/editor.h"
#include "editor/gutter_numbers.h"
#include "editor/text_changes.h"

namespace kelda {

namespace {

using gutter::changedMarker;
using gutter::savedMarker;

constexpr unsigned long kChangedMask = 1UL << changedMarker;

} // namespace

ChangeMarks::ChangeMarks(Editor &editor) : EditorAttachment(editor)
{
    editor.setMarginType(gutter::changeMargin, QsciScintilla::SymbolMargin);
    editor.setMarginWidth(gutter::changeMargin, 5);
    editor.setMarginMarkerMask(gutter::changeMargin, gutter::markerBit(changedMarker) | gutter::markerBit(savedMarker));
    editor.markerDefine(QsciScintilla::FullRectangle, changedMarker);
    editor.setMarkerBackgroundColor(QColor(0xF5, 0xC2, 0x11), changedMarker);
    editor.setMarkerForegroundColor(QColor(0xF5, 0xC2, 0x11), changedMarker);
    editor.markerDefine(QsciScintilla::FullRectangle, savedMarker);
    editor.setMarkerBackgroundColor(QColor(0x2E, 0xB8, 0x4B), savedMarker);
    editor.setMarkerForegroundColor(QColor(0x2E, 0xB8, 0x4B), savedMarker);
    connect(&editor, &QsciScintillaBase::SCN_SAVEPOINTREACHED, this, &ChangeMarks::onSavePointReached);
}

// The text is what the file holds again: after a save, or undone or redone
// back to it. In the second case no line differs from the file any more.
void ChangeMarks::onSavePointReached()
{
    editor().flushChanges(); // the change that got here, marked first
    if (m_recording && m_replayed)
        send(QsciScintilla::SCI_MARKERDELETEALL, long(changedMarker));
}

void ChangeMarks::textChanged(const TextChange &change)
{
    m_replayed = change.replayed;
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
        if (marks & (1L << savedMarker))
            send(QsciScintilla::SCI_MARKERDELETE, line, long(savedMarker));
        send(QsciScintilla::SCI_MARKERADD, line, long(changedMarker));
    }
}

void ChangeMarks::textSaved()
{
    for (long l = send(QsciScintilla::SCI_MARKERNEXT, 0UL, long(kChangedMask)); l >= 0;
         l = send(QsciScintilla::SCI_MARKERNEXT, static_cast<unsigned long>(l + 1), long(kChangedMask))) {
        send(QsciScintilla::SCI_MARKERADD, static_cast<unsigned long>(l), long(savedMarker));
    }
    send(QsciScintilla::SCI_MARKERDELETEALL, long(changedMarker));
}

} // namespace kelda
