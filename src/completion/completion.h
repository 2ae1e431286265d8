#pragma once

#include "editor/editor_attachment.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QFrame>
#include <QList>
#include <QPointer>

class QListView;
class QSizeGrip;

namespace kelda {

// The completion list as a model: one row per entry, in list order. Rows are
// made on demand, so a long list costs nothing until it is drawn.
class CompletionModel : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    void setEntries(const QList<QByteArray> &entries);
    const QList<QByteArray> &entries() const { return m_entries; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<QByteArray> m_entries;
};

// The pop-up list next to the caret (SynCompletion1). While it is open the
// user's typing goes on into the editor and the highlight follows the typed
// word; Up, Down, Page Up and Page Down move the highlight; Enter, Tab or a
// double click accept it (with Shift: over the identifier after the caret
// too); Escape or a click elsewhere closes the list.
class CompletionPopup : public QFrame {
    Q_OBJECT

public:
    static constexpr int kVisibleRows = 20;
    static constexpr int kInitialWidth = 262;

    explicit CompletionPopup(Editor &editor);

    // The editor's list was replaced: read again when next opened.
    void entriesChanged();
    // What Ctrl+Space does: insert the only entry, or show the list.
    void execute(bool extendOverFollowing = false);
    void accept(bool extendOverFollowing);

    QListView *view();
    CompletionModel *model() const { return m_model; }
    // Row of the highlighted entry, -1 when there is none.
    int highlightedRow() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    void build();
    void insert(const QByteArray &entry, bool extendOverFollowing);
    void followTypedWord();
    void placeBelowCaret();

    Editor &m_editor;
    CompletionModel *m_model;
    QListView *m_view = nullptr;
    QSizeGrip *m_grip = nullptr;
    bool m_entriesStale = true;
    int m_line = -1;      // the line the list was opened on
    int m_wordStart = 0;  // where the typed word began then
    bool m_sized = false;
};

// The word completion (Ctrl+Space) attached to the editor: its pop-up takes
// the entries from the editor's completion list.
class Completion : public EditorAttachment {
    Q_OBJECT

public:
    explicit Completion(Editor &editor);
    ~Completion() override;

private:
    void completionItemsChanged() override;

    QPointer<CompletionPopup> m_popup; // the editor's child: gone with it at the latest
};

} // namespace kelda
