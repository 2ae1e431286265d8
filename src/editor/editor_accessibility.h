#pragma once

#include "editor/editor_attachment.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace kelda {

// What an assistive client (a screen reader, the desktop's accessibility bus)
// reads of the editor: its text, caret, selection and changes.
//
// Offsets are UTF-16 code units counted from the start of the text, taken
// from Scintilla's line character index, so no offset costs in proportion to
// the document. The index is made only once a client is active or asks; until
// then a change costs nothing here.
class EditorAccessibility : public EditorAttachment {
    Q_OBJECT

public:
    explicit EditorAccessibility(Editor &editor);
    ~EditorAccessibility() override;

    // Makes Kelda's accessible text the one of every editor that has an
    // EditorAccessibility (rather than QScintilla's, which counts offsets
    // from the start of the text).
    static void installFactory();
    // Whether an assistive client is listening.
    static bool clientActive();

    // Where announcements go: QAccessible::updateAccessibility() unless
    // replaced (a test listening where no platform bridge is active).
    using Announcer = void (*)(QAccessibleEvent *event);
    static void setAnnouncer(Announcer announcer);

    int offsetAt(long position) const;
    long positionAt(int offset) const;
    int characterCount() const;
    QString textBetween(long start, long end) const;

private:
    void ensureIndex() const;
    friend class ClientWatch;
    void onActiveChanged(bool active);
    void textChanged(const TextChange &change) override;
    void onUpdateUi(int updated);

    mutable bool m_indexed = false;
    int m_caretOffset = -1;
};

// The accessible interface of an editor with an EditorAccessibility.
class EditorAccessible : public QAccessibleWidget,
                         public QAccessibleTextInterface,
                         public QAccessibleEditableTextInterface {
public:
    explicit EditorAccessible(EditorAccessibility &accessibility);

    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text type) const override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

private:
    long send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const
    {
        return m_accessibility.send(message, wParam, lParam);
    }
    void replaceRange(long start, long end, const QString &text);

    EditorAccessibility &m_accessibility;
};

} // namespace kelda
