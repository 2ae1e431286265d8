/*
 * Serves an editor's text to assistive clients and announces edits and caret moves to them.
 * Activation passes through one process-wide watch to the registered editors, which then take or
 * release Scintilla's UTF-16 line index and start or stop keeping changed text. Scintilla counts
 * in bytes and clients in UTF-16 units, so requests and announcements cross between the two
 * through offsetAt() and positionAt(). Pending text changes are flushed before a caret move is
 * announced, so a client never hears of a caret in text it does not know.
 */
#include "editor/editor_accessibility.h"

#include "editor/editor.h"
#include "editor/text_changes.h"

#include <QAccessibleEvent>
#include <QList>

#include <algorithm>

namespace kelda {

namespace {

// Allocating, querying and releasing must name the same index kind, or the lookups would read an
// index that was not built.
constexpr unsigned long kUtf16 = QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16;

// Shared by all editors and never null: setAnnouncer() turns null back into the default.
EditorAccessibility::Announcer g_announcer = &QAccessible::updateAccessibility;

} // namespace

// Whether a client is active, as the platform last announced it, and the
// editors to tell when that changes.
class ClientWatch : public QAccessible::ActivationObserver {
public:
    static ClientWatch &instance()
    {
        static ClientWatch *watch = [] {
            auto *w = new ClientWatch; // lives as long as the program
            // The observer hears only later changes, so the present state has to be read here.
            w->active = QAccessible::isActive();
            QAccessible::installActivationObserver(w);
            return w;
        }();
        return *watch;
    }

    void accessibilityActiveChanged(bool isActive) override
    {
        // Set before the editors are told, so clientActive() already gives the new answer inside
        // their handlers.
        active = isActive;
        for (EditorAccessibility *e : std::as_const(editors))
            e->onActiveChanged(isActive);
    }

    bool active = false;
    // Not owned: each editor's accessibility adds itself when constructed and removes itself when
    // destroyed.
    QList<EditorAccessibility *> editors;
};

namespace {

// Returning null lets Qt go on to other factories, so widgets that are no Editor, or have no
// EditorAccessibility, keep their usual interface.
QAccessibleInterface *editorFactory(const QString &, QObject *object)
{
    auto *editor = qobject_cast<Editor *>(object);
    if (!editor)
        return nullptr;
    // An attachment is made a direct child of its editor, so a deeper search is needless.
    auto *accessibility = editor->findChild<EditorAccessibility *>(QString(), Qt::FindDirectChildrenOnly);
    return accessibility ? new EditorAccessible(*accessibility) : nullptr;
}

} // namespace

// --- EditorAccessibility -----------------------------------------------------

EditorAccessibility::EditorAccessibility(Editor &editor) : EditorAttachment(editor)
{
    installFactory();
    ClientWatch &watch = ClientWatch::instance();
    watch.editors.append(this);
    connect(&editor, &QsciScintillaBase::SCN_UPDATEUI, this, &EditorAccessibility::onUpdateUi);
    // A client that was active before this editor existed causes no new notification, so the
    // editor catches up by itself.
    if (watch.active)
        onActiveChanged(true);
}

// Touches only the watch, since the editor may be half destroyed by now. Without the removal, the
// next activation change would call a deleted object.
EditorAccessibility::~EditorAccessibility()
{
    ClientWatch::instance().editors.removeOne(this);
}

void EditorAccessibility::installFactory()
{
    // A static local's initialiser runs once, so constructing many editors still registers one
    // factory.
    static const bool installed = [] {
        QAccessible::installFactory(editorFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

bool EditorAccessibility::clientActive()
{
    return ClientWatch::instance().active;
}

void EditorAccessibility::setAnnouncer(Announcer announcer)
{
    g_announcer = announcer ? announcer : &QAccessible::updateAccessibility;
}

// Const because the const queries call it, hence the mutable flag. Scintilla counts allocations,
// so the flag keeps them to one, which the single release in onActiveChanged() balances.
void EditorAccessibility::ensureIndex() const
{
    if (m_indexed)
        return;
    m_indexed = true;
    send(QsciScintillaBase::SCI_ALLOCATELINECHARACTERINDEX, kUtf16);
}

// A query may have made the index before activation; ensureIndex() then does nothing. After a
// release, the next query simply makes it again.
void EditorAccessibility::onActiveChanged(bool active)
{
    // Removed text cannot be read back after the removal, so it must be kept from now on for the
    // remove events.
    editor().setChangesKeepText(active);
    // No real offset is -1, so the next update announces the caret even if it has not moved.
    m_caretOffset = -1;
    if (active) {
        ensureIndex();
    } else if (m_indexed) {
        send(QsciScintillaBase::SCI_RELEASELINECHARACTERINDEX, kUtf16);
        m_indexed = false;
    }
}

int EditorAccessibility::offsetAt(long position) const
{
    ensureIndex();
    const long length = send(QsciScintillaBase::SCI_GETLENGTH);
    position = std::clamp(position, 0L, length);
    const long line = send(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    const long start = send(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    return int(send(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line), long(kUtf16))
               + send(QsciScintillaBase::SCI_COUNTCODEUNITS, static_cast<unsigned long>(start), position));
}

long EditorAccessibility::positionAt(int offset) const
{
    ensureIndex();
    // Scintilla answers 0 when the relative move runs past the text, so an offset too large would
    // otherwise jump to the start.
    offset = std::clamp(offset, 0, characterCount());
    const long line = send(QsciScintillaBase::SCI_LINEFROMINDEXPOSITION, static_cast<unsigned long>(offset), long(kUtf16));
    const long lineOffset = send(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line), long(kUtf16));
    const long start = send(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    return send(QsciScintillaBase::SCI_POSITIONRELATIVECODEUNITS, static_cast<unsigned long>(start), offset - lineOffset);
}

int EditorAccessibility::characterCount() const
{
    return offsetAt(send(QsciScintillaBase::SCI_GETLENGTH));
}

// Takes byte positions, which should lie on character boundaries because the bytes are decoded as
// UTF-8. An empty or reversed range gives a null string.
QString EditorAccessibility::textBetween(long start, long end) const
{
    if (end <= start)
        return QString();
    // One byte more than the range, for the terminating NUL Scintilla writes; it is chopped off
    // before decoding.
    QByteArray bytes(end - start + 1, '\0');
    editor().SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, start, end, bytes.data());
    bytes.chop(1);
    return QString::fromUtf8(bytes);
}

void EditorAccessibility::textChanged(const TextChange &change)
{
    if (!clientActive())
        return;
    // Text before the change is untouched by it, so this offset holds both before and after the
    // edit, for removals too.
    const int offset = offsetAt(change.position);
    if (change.inserted) {
        // Inserted text that was not kept can still be read from the document; removed text can
        // come only from the change itself.
        const QString text = change.text.isNull()
                                 ? textBetween(change.position, change.position + change.length)
                                 : QString::fromUtf8(change.text);
        QAccessibleTextInsertEvent event(&editor(), offset, text);
        g_announcer(&event);
    } else {
        QAccessibleTextRemoveEvent event(&editor(), offset, QString::fromUtf8(change.text));
        g_announcer(&event);
    }
}

void EditorAccessibility::onUpdateUi(int updated)
{
    // Updates that are only scrolling are ignored.
    if (!clientActive() || !(updated & (QsciScintillaBase::SC_UPDATE_SELECTION | QsciScintillaBase::SC_UPDATE_CONTENT)))
        return;
    // Sends any waiting text event first, as the caret offset below already counts that edit.
    editor().flushChanges();
    const int caret = offsetAt(send(QsciScintillaBase::SCI_GETCURRENTPOS));
    // Updates also come for content changes that leave the caret's offset alone, such as an edit
    // further down.
    if (caret == m_caretOffset)
        return;
    m_caretOffset = caret;
    QAccessibleTextCursorEvent event(&editor(), caret);
    g_announcer(&event);
}

// --- EditorAccessible --------------------------------------------------------

EditorAccessible::EditorAccessible(EditorAccessibility &accessibility)
    : QAccessibleWidget(&accessibility.editor(), QAccessible::EditableText), m_accessibility(accessibility)
{
}

// The casts matter: each base interface sits at its own address within the object, and a void
// pointer can no longer be adjusted by the caller.
void *EditorAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State EditorAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.multiLine = true;
    s.editable = !send(QsciScintillaBase::SCI_GETREADONLY);
    s.readOnly = !s.editable;
    s.selectableText = true;
    return s;
}

QString EditorAccessible::text(QAccessible::Text type) const
{
    // The value is the whole document, so this request costs in proportion to its length.
    if (type == QAccessible::Value)
        return m_accessibility.textBetween(0, send(QsciScintillaBase::SCI_GETLENGTH));
    return QAccessibleWidget::text(type);
}

void EditorAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    // The outputs are already zero here, so a wrong index or an empty selection yields the range 0
    // to 0.
    if (selectionIndex != 0 || selectionCount() == 0)
        return;
    *startOffset = m_accessibility.offsetAt(send(QsciScintillaBase::SCI_GETSELECTIONSTART));
    *endOffset = m_accessibility.offsetAt(send(QsciScintillaBase::SCI_GETSELECTIONEND));
}

int EditorAccessible::selectionCount() const
{
    return send(QsciScintillaBase::SCI_GETSELECTIONEMPTY) ? 0 : 1;
}

// Only one selection is offered, so adding one replaces the present one.
void EditorAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void EditorAccessible::removeSelection(int selectionIndex)
{
    // Collapses the selection at the caret; the text stays.
    if (selectionIndex == 0)
        send(QsciScintillaBase::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(send(QsciScintillaBase::SCI_GETCURRENTPOS)));
}

void EditorAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    // The start becomes the anchor and the end the caret. positionAt() clamps, so neither is
    // negative, which Scintilla would read specially.
    send(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(m_accessibility.positionAt(startOffset)),
         m_accessibility.positionAt(endOffset));
}

int EditorAccessible::cursorPosition() const
{
    return m_accessibility.offsetAt(send(QsciScintillaBase::SCI_GETCURRENTPOS));
}

void EditorAccessible::setCursorPosition(int position)
{
    send(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(m_accessibility.positionAt(position)));
}

QString EditorAccessible::text(int startOffset, int endOffset) const
{
    // A negative end means the end of the text.
    if (endOffset < 0)
        endOffset = characterCount();
    return m_accessibility.textBetween(m_accessibility.positionAt(startOffset), m_accessibility.positionAt(endOffset));
}

QString EditorAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                       int *endOffset) const
{
    // Qt's own version handles the other boundaries, working on the text as a whole.
    if (boundaryType != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
    // A line with its line break, found without reading the whole text.
    const long position = m_accessibility.positionAt(offset < 0 ? characterCount() : offset);
    const long line = send(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    const long start = send(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    // For the last line Scintilla gives the end of the document here: in "ab\ncd" offset 4 yields
    // 3 to 5, "cd", while offset 1 yields 0 to 3 with the break.
    const long end = send(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1));
    *startOffset = m_accessibility.offsetAt(start);
    *endOffset = m_accessibility.offsetAt(end);
    return m_accessibility.textBetween(start, end);
}

int EditorAccessible::characterCount() const
{
    return m_accessibility.characterCount();
}

QRect EditorAccessible::characterRect(int offset) const
{
    QsciScintillaBase &editor = m_accessibility.editor();
    const long position = m_accessibility.positionAt(offset);
    const long next = send(QsciScintillaBase::SCI_POSITIONAFTER, static_cast<unsigned long>(position));
    const int x = int(send(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, position));
    const int y = int(send(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, position));
    const int nextX = int(send(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, next));
    const long line = send(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    const int height = int(send(QsciScintillaBase::SCI_TEXTHEIGHT, static_cast<unsigned long>(line)));
    // At a line's end the next position lies on the line below, further left, and at the text's
    // end it is the same position; the width is then held at 1.
    const QRect inViewport(x, y, std::max(1, nextX - x), height);
    return QRect(editor.viewport()->mapToGlobal(inViewport.topLeft()), inViewport.size());
}

int EditorAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint p = m_accessibility.editor().viewport()->mapFromGlobal(point);
    const long position = send(QsciScintillaBase::SCI_POSITIONFROMPOINTCLOSE, static_cast<unsigned long>(p.x()), p.y());
    // Scintilla gives -1 when no character is near the point; offsetAt() would clamp that to 0, a
    // real offset.
    return position < 0 ? -1 : m_accessibility.offsetAt(position);
}

void EditorAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // Scintilla favours its second position when both do not fit, so the start of the range stays
    // visible.
    send(QsciScintillaBase::SCI_SCROLLRANGE, static_cast<unsigned long>(m_accessibility.positionAt(endIndex)),
         m_accessibility.positionAt(startIndex));
}

QString EditorAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = offset;
    return QString();
}

// Works through Scintilla's target, not the selection. The edit is reported like any other, so the
// client hears its own change announced.
void EditorAccessible::replaceRange(long start, long end, const QString &text)
{
    if (send(QsciScintillaBase::SCI_GETREADONLY))
        return;
    const QByteArray bytes = text.toUtf8();
    send(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(start), end);
    // The length is passed along, so a NUL inside the text does not cut it short.
    m_accessibility.editor().SendScintilla(QsciScintillaBase::SCI_REPLACETARGET,
                                           static_cast<uintptr_t>(bytes.size()), bytes.constData());
}

void EditorAccessible::deleteText(int startOffset, int endOffset)
{
    replaceRange(m_accessibility.positionAt(startOffset), m_accessibility.positionAt(endOffset), QString());
}

void EditorAccessible::insertText(int offset, const QString &text)
{
    const long position = m_accessibility.positionAt(offset);
    // An empty range at the position replaces nothing, which makes it an insertion.
    replaceRange(position, position, text);
}

void EditorAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    // Both offsets are converted before the edit, which would shift them.
    replaceRange(m_accessibility.positionAt(startOffset), m_accessibility.positionAt(endOffset), text);
}

} // namespace kelda
