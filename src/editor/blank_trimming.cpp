/*
 * Removes trailing spaces and tabs from a line once the caret leaves it after typing there.
 * onCharAdded marks the typed line as pending; Enter, or a selection change that takes the caret
 * to another line, trims it. The line is tracked by a Scintilla marker whose handle is in
 * m_handle, -1 when none is pending, so it is still found after lines above it are added or
 * removed.
 */
#include "editor/blank_trimming.h"

#include "editor/editor.h"
#include "editor/gutter_numbers.h"

#include <QByteArray>

namespace kelda {

BlankTrimming::BlankTrimming(Editor &editor) : EditorAttachment(editor)
{
    editor.markerDefine(QsciScintilla::Invisible, gutter::trimMarker);
    connect(&editor, &QsciScintillaBase::SCN_CHARADDED, this, &BlankTrimming::onCharAdded);
    connect(&editor, &QsciScintillaBase::SCN_UPDATEUI, this, &BlankTrimming::onUpdateUi);
}

int BlankTrimming::caretLine() const
{
    return int(send(QsciScintilla::SCI_LINEFROMPOSITION,
                    static_cast<unsigned long>(send(QsciScintilla::SCI_GETCURRENTPOS))));
}

void BlankTrimming::forget()
{
    if (m_handle < 0)
        return;
    send(QsciScintilla::SCI_MARKERDELETEHANDLE, static_cast<unsigned long>(m_handle));
    m_handle = -1;
}

bool BlankTrimming::caretLineIsPending(int line) const
{
    return m_handle >= 0 && (send(QsciScintilla::SCI_MARKERGET, static_cast<unsigned long>(line)) & (1L << gutter::trimMarker));
}

int BlankTrimming::pendingLine() const
{
    if (m_handle < 0)
        return -1;
    return int(send(QsciScintilla::SCI_MARKERLINEFROMHANDLE, static_cast<unsigned long>(m_handle)));
}

void BlankTrimming::setPending(int line)
{
    if (line < 0 || caretLineIsPending(line))
        return; // typing goes on on the same line: nothing to move
    // The earlier marker goes before the new one is added, so at most one line is pending.
    forget();
    m_handle = int(send(QsciScintilla::SCI_MARKERADD, static_cast<unsigned long>(line), long(gutter::trimMarker)));
}

void BlankTrimming::onCharAdded(int ch)
{
    const int line = caretLine();
    if (ch == '\n' || ch == '\r') {
        // The caret has left the line where Enter was pressed.
        setPending(line - 1);
        trimPending();
    } else {
        setPending(line);
    }
}

void BlankTrimming::onUpdateUi(int updated)
{
    if (!(updated & QsciScintilla::SC_UPDATE_SELECTION) || m_handle < 0)
        return;
    if (!caretLineIsPending(caretLine()))
        trimPending();
}

void BlankTrimming::trimPending()
{
    // The line has to be read before forget() resets the handle. Clearing the handle before the
    // edit also lets onUpdateUi return early for the change made below.
    const int line = pendingLine();
    forget();
    if (line < 0)
        return;
    const long start = send(QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long end = send(QsciScintilla::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    long keep = end;
    // For "x = 1;  " starting at 40, end is 48 and keep stops at 46, so bytes 46 and 47 are
    // removed.
    while (keep > start) {
        const long ch = send(QsciScintilla::SCI_GETCHARAT, static_cast<unsigned long>(keep - 1));
        if (ch != ' ' && ch != '\t')
            break;
        --keep;
    }
    if (keep == end)
        return;
    // Replacing the target range, not the selection, leaves the caret on the line it has moved to.
    send(QsciScintilla::SCI_SETTARGETRANGE, static_cast<unsigned long>(keep), end);
    editor().SendScintilla(QsciScintilla::SCI_REPLACETARGET, static_cast<uintptr_t>(0), "");
}

} // namespace kelda
