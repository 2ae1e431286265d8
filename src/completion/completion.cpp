/*
 * Turns Ctrl+Space in the editor into an inserted entry or an open list. An event filter on the
 * editor catches the key and calls execute(), which refreshes the model when the entries are
 * stale, inserts a sole entry at once, or opens the list below the typed word. While the list is
 * open it receives the keys itself: moving and accepting are handled here, other keys are sent on
 * to the editor and the highlight is then matched to the word again. The line and word start noted
 * by execute() decide when typing closes the list.
 */
#include "completion/completion.h"

#include "completion/rules/completion_rules.h"
#include "base/rules/list_entries.h"
#include "editor/editor.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListView>
#include <QScreen>
#include <QSizeGrip>
#include <QVBoxLayout>

#include <algorithm>

namespace kelda {

// --- the model ---------------------------------------------------------------

void CompletionModel::setEntries(const QList<QByteArray> &entries)
{
    // The assignment has to stay between the two reset calls: they make the attached view drop its
    // indexes, which the new entries would leave pointing at wrong or missing rows.
    beginResetModel();
    m_entries = entries; // shared, not copied
    endResetModel();
}

int CompletionModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant CompletionModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_entries.size())
        return QVariant();
    return entryText(m_entries[index.row()]); // the keyword window shows it so too
}

// --- the pop-up --------------------------------------------------------------

namespace {

bool isCompletionKey(const QKeyEvent *event)
{
    // Shift and the keypad flag are masked out, so Ctrl+Shift+Space counts as well, while
    // Ctrl+Alt+Space does not. The caller reads Shift separately.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    return event->key() == Qt::Key_Space && mods == Qt::ControlModifier;
}

} // namespace

CompletionPopup::CompletionPopup(Editor &editor)
    : QFrame(&editor, Qt::Popup), m_editor(editor), m_model(new CompletionModel(this))
{
    setObjectName(QStringLiteral("SynCompletion1"));
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setFocusPolicy(Qt::NoFocus);
    // Without this attribute, composed text would not reach inputMethodEvent() while the list is
    // open.
    setAttribute(Qt::WA_InputMethodEnabled);
    m_editor.installEventFilter(this);
}

void CompletionPopup::entriesChanged()
{
    // Only marks the entries; the next execute() fetches them, so several replacements in a row
    // cost one read. Hiding at once keeps a row of the old list from being accepted.
    m_entriesStale = true;
    hide();
}

// The list and its grip are made on first use, keeping the program's start light.
void CompletionPopup::build()
{
    if (m_view)
        return;
    m_view = new QListView(this);
    m_view->setObjectName(QStringLiteral("SynCompletion1List"));
    m_view->setModel(m_model);
    m_view->setUniformItemSizes(true); // one row is measured, not every row
    // The list takes no focus, so key presses arrive in the pop-up's keyPressEvent() and not in
    // the view's own navigation and search.
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setFrameShape(QFrame::NoFrame);
    // The highlight keeps the system's selection colour although the pop-up
    // never becomes the active window.
    QPalette palette = m_view->palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    m_view->setPalette(palette);

    m_grip = new QSizeGrip(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_view, 1);
    auto *gripRow = new QHBoxLayout;
    gripRow->setContentsMargins(0, 0, 0, 0);
    gripRow->addStretch(1);
    gripRow->addWidget(m_grip, 0, Qt::AlignBottom | Qt::AlignRight);
    column->addLayout(gripRow);

    // The signal carries no modifiers, so Shift is read from the keyboard state.
    connect(m_view, &QListView::doubleClicked, this,
            [this]() { accept(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier); });
}

QListView *CompletionPopup::view()
{
    build();
    return m_view;
}

int CompletionPopup::highlightedRow() const
{
    if (!m_view)
        return -1;
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void CompletionPopup::execute(bool extendOverFollowing)
{
    if (m_entriesStale) {
        m_model->setEntries(m_editor.completionItems());
        m_entriesStale = false;
    }
    const QList<QByteArray> &entries = m_model->entries();
    // A sole entry is inserted whether or not it begins with the typed word, and without building
    // the list. From here on there are at least two rows, which the row height below and the
    // clamping in keyPressEvent() rely on.
    if (entries.size() <= 1) {
        hide();
        if (entries.size() == 1)
            insert(entries.constFirst(), extendOverFollowing);
        return;
    }

    build();
    const Editor::CaretPlace c = m_editor.caretPlace();
    m_line = c.line;
    // In virtual space nothing is typed, so the word starts at the caret's column. Otherwise, with
    // the caret at 15 in "  System.out.pr", the start is 2.
    m_wordStart = c.virtualSpace > 0 ? c.column : typedWordStart(m_editor.line(c.line), c.column);
    if (!isVisible()) {
        // Row 0 is the fallback: followTypedWord() leaves the highlight alone when no entry
        // matches.
        m_view->setCurrentIndex(m_model->index(0));
        // Sized only once, so a size the user drags with the grip survives later openings. It must
        // come before placeBelowCaret(), which uses the height.
        if (!m_sized) {
            const int rows = CompletionPopup::kVisibleRows * m_view->sizeHintForRow(0);
            resize(kInitialWidth, rows + 2 * frameWidth() + m_grip->sizeHint().height());
            m_sized = true;
        }
        placeBelowCaret();
        show();
    }
    followTypedWord();
}

void CompletionPopup::placeBelowCaret()
{
    const QRect cell = m_editor.cellRect(m_line, m_wordStart);
    const int x = cell.left();
    const int top = cell.top();
    QPoint at = m_editor.viewport()->mapToGlobal(cell.bottomLeft() + QPoint(0, 1));
    if (const QScreen *screen = m_editor.screen()) {
        const QRect room = screen->availableGeometry();
        // QRect::bottom() is the last pixel inside, hence the + 1. With room down to 1039, a list
        // 300 high placed at 800 would end at 1100, past 1040, so it goes above the caret's cell
        // instead.
        if (at.y() + height() > room.bottom() + 1)
            at.setY(m_editor.viewport()->mapToGlobal(QPoint(x, top)).y() - height());
        // std::clamp needs its upper bound not below the lower one; the inner max ensures that
        // when the list is wider than the screen, which then starts at the left edge.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - width())));
        at.setY(std::max(at.y(), room.top()));
    }
    move(at);
}

void CompletionPopup::followTypedWord()
{
    const Editor::CaretPlace c = m_editor.caretPlace();
    const QByteArray line = m_editor.line(c.line);
    // The word is a view into the local copy of the line, which therefore has to outlive it.
    const QByteArrayView word = c.virtualSpace > 0 ? QByteArrayView() : typedWord(line, c.column);
    const int row = firstEntryWithPrefix(m_model->entries(), word);
    if (row < 0)
        return; // no entry begins with it: the highlight stays
    const QModelIndex index = m_model->index(row);
    m_view->setCurrentIndex(index);
    m_view->scrollTo(index, QAbstractItemView::PositionAtTop);
}

void CompletionPopup::accept(bool extendOverFollowing)
{
    const int row = highlightedRow();
    hide();
    if (row >= 0 && row < m_model->entries().size())
        insert(m_model->entries().at(row), extendOverFollowing);
}

// One undo step; the caret ends after the inserted entry.
void CompletionPopup::insert(const QByteArray &entry, bool extendOverFollowing)
{
    // The caret is read afresh, since typing may have moved it after the list opened.
    const Editor::CaretPlace c = m_editor.caretPlace();
    const CompletionEdit edit = completionEdit(m_editor.line(c.line), c.column, c.virtualSpace, entry,
                                               extendOverFollowing);
    m_editor.replaceInLine(c.line, edit.start, edit.end, edit.text);
}

void CompletionPopup::keyPressEvent(QKeyEvent *event)
{
    const int rows = int(m_model->entries().size());
    const int current = std::max(0, highlightedRow());
    auto highlight = [&](int row) {
        const QModelIndex index = m_model->index(std::clamp(row, 0, rows - 1));
        m_view->setCurrentIndex(index);
        m_view->scrollTo(index);
    };
    // A page is the visible rows less one, so one row stays in view: 340 pixels at 17 per row give
    // 20 - 1 = 19. The inner max avoids dividing by zero, the outer one guarantees a step.
    const int page = std::max(1, m_view->viewport()->height() / std::max(1, m_view->sizeHintForRow(0)) - 1);
    switch (event->key()) {
    case Qt::Key_Up: highlight(current - 1); return;
    case Qt::Key_Down: highlight(current + 1); return;
    case Qt::Key_PageUp: highlight(current - page); return;
    case Qt::Key_PageDown: highlight(current + page); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab: accept(event->modifiers() & Qt::ShiftModifier); return;
    // Qt reports Shift+Tab as its own key, so Shift is implied.
    case Qt::Key_Backtab: accept(true); return;
    case Qt::Key_Escape: hide(); return;
    default: break;
    }

    // Everything else is typing: it goes into the editor, and the list
    // follows the word, or closes once the caret has left it.
    QCoreApplication::sendEvent(&m_editor, event);
    // sendEvent() returns after the editor has handled the key, so the caret read below is the new
    // one, and the list may already be hidden.
    if (!isVisible())
        return;
    const Editor::CaretPlace c = m_editor.caretPlace();
    // With a word start of 4, Backspace to column 4 keeps the list open and column 3 closes it.
    // Typing a blank does not close it: the word is then empty and matches the first entry.
    if (c.line != m_line || c.column + c.virtualSpace < m_wordStart)
        hide();
    else
        followTypedWord();
}

bool CompletionPopup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_editor) {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Ctrl+Space is ours, whatever else claims it.
            if (isCompletionKey(static_cast<QKeyEvent *>(event))) {
                // Accepting the override makes Qt deliver the key as an ordinary KeyPress, handled
                // in the next case, instead of firing a shortcut.
                event->accept();
                return true;
            }
            break;
        case QEvent::KeyPress: {
            auto *key = static_cast<QKeyEvent *>(event);
            if (isCompletionKey(key)) {
                execute(key->modifiers() & Qt::ShiftModifier);
                return true;
            }
            break;
        }
        // Other pop-ups, such as a context menu, give the same focus reason, so the active pop-up
        // is compared too.
        case QEvent::FocusOut:
            // The editor keeps its caret while its own list is open.
            if (static_cast<QFocusEvent *>(event)->reason() == Qt::PopupFocusReason
                && QApplication::activePopupWidget() == this)
                return true;
            break;
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void CompletionPopup::inputMethodEvent(QInputMethodEvent *event)
{
    QCoreApplication::sendEvent(&m_editor, event);
    if (isVisible())
        followTypedWord();
}

// --- the attachment ----------------------------------------------------------

Completion::Completion(Editor &editor) : EditorAttachment(editor), m_popup(new CompletionPopup(editor)) {}

Completion::~Completion()
{
    // If the editor has already deleted its child, the QPointer is null and the delete does
    // nothing.
    delete m_popup;
}

void Completion::completionItemsChanged()
{
    m_popup->entriesChanged();
}

} // namespace kelda
