/*
 * Edits the keyword list in memory and writes it back only on request. Showing the window, or
 * returning to it from another application, reads the file again and replaces the rows, so unsaved
 * changes are dropped. A row holds its display text, plus the raw bytes under Qt::UserRole when
 * the text cannot reproduce them; sorting and saving go through those bytes. Once sorting is
 * switched on, later loads and added entries are placed in order too. The controls appear on first
 * use, so the methods either call build() or cope with a missing list.
 */
#include "completion/keyword_window.h"

#include "completion/rules/keyword_list.h"
#include "base/rules/list_entries.h"
#include "editor/editor.h"
#include "workspace/list_file.h"
#include "workspace/user_files.h"
#include "base/text_file.h"
#include "workspace/window_frame.h"
#include "workspace/workspace.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QVBoxLayout>

namespace kelda {

UserFilePlace keywordListPlace(const Workspace &ws)
{
    return userFilePlace(ws, keywordFileName, UserFileKind::Setting);
}

KeywordWindow::KeywordWindow(Workspace &ws, QWidget *parent) : QDialog(parent), m_ws(ws)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(keywordTexts::caption);
    setCloseBoxOnlyFrame(*this, QSize(681, 564));

    // Coming back from another application counts as a new activation; the
    // showing itself and the error box of a failed load do not.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Notes whether the window was showing when the application lost activity. If it was
        // hidden then, nothing is reloaded on return, since showEvent() does that at the next
        // showing.
        if (state != Qt::ApplicationActive)
            m_leftApplication = isVisible();
        else if (m_leftApplication && isVisible()) {
            // Cleared before the load, so that one departure leads to one reload.
            m_leftApplication = false;
            reloadList();
        }
    });
}

// The controls are made on first use, keeping the program's start light.
void KeywordWindow::build()
{
    if (m_keywordList)
        return;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("Splitter1"));
    m_splitter->setChildrenCollapsible(false);
    outer->addWidget(m_splitter);

    m_keywordList = new QListWidget(m_splitter);
    m_keywordList->setObjectName(QStringLiteral("ListBox1"));
    m_keywordList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_keywordList->setUniformItemSizes(true);
    m_keywordList->setSortingEnabled(false); // the sorted mode places entries itself

    auto *panel = new QWidget(m_splitter);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto *column = new QVBoxLayout(panel);
    m_entryField = new QLineEdit(panel);
    m_entryField->setObjectName(QStringLiteral("Edit1"));
    column->addWidget(m_entryField);
    auto button = [&](const char *name, const QString &caption, void (KeywordWindow::*handler)()) {
        auto *b = new QPushButton(caption, panel);
        b->setObjectName(QLatin1String(name));
        // Buttons in a QDialog are auto-default, so Enter in the entry field would otherwise press
        // one of them.
        b->setAutoDefault(false);
        column->addWidget(b);
        connect(b, &QPushButton::clicked, this, handler);
    };
    button("Button3", keywordTexts::add, &KeywordWindow::addEntry);
    button("Button6", keywordTexts::search, &KeywordWindow::findEntry);
    button("Button4", keywordTexts::remove, &KeywordWindow::removeSelectedEntry);
    button("Button1", keywordTexts::sort, &KeywordWindow::sortEntries);
    button("Button2", keywordTexts::save, &KeywordWindow::saveList);
    button("Button5", keywordTexts::exit, &KeywordWindow::closeAndReloadCompletion);
    column->addStretch(1);

    m_splitter->setStretchFactor(0, 1);
    // The two widths add up to the frame's 681; the stretch factor above gives extra width to the
    // list.
    m_splitter->setSizes({460, 221});

    connect(m_entryField, &QLineEdit::textChanged, this, &KeywordWindow::findEntry);
}

QListWidget *KeywordWindow::list()
{
    build();
    return m_keywordList;
}

QLineEdit *KeywordWindow::entryField()
{
    build();
    return m_entryField;
}

UserFilePlace KeywordWindow::keywordFile() const
{
    return keywordListPlace(m_ws);
}

QStringList KeywordWindow::entries() const
{
    QStringList out;
    // Before the first build() there are no rows, and asking for them does not create the
    // controls.
    if (!m_keywordList)
        return out;
    out.reserve(m_keywordList->count());
    for (int i = 0; i < m_keywordList->count(); ++i)
        out << m_keywordList->item(i)->text();
    return out;
}

// An entry whose text does not give back its bytes carries them beside it.
QList<QByteArray> KeywordWindow::entryBytes() const
{
    QList<QByteArray> out;
    if (!m_keywordList)
        return out;
    out.reserve(m_keywordList->count());
    for (int i = 0; i < m_keywordList->count(); ++i) {
        const QListWidgetItem *item = m_keywordList->item(i);
        const QVariant bytes = item->data(Qt::UserRole);
        // A row without stored bytes is one whose text encodes back to them, or one added by hand;
        // both are saved as UTF-8.
        out << (bytes.isValid() ? bytes.toByteArray() : item->text().toUtf8());
    }
    return out;
}

void KeywordWindow::setEntries(const QList<QByteArray> &entries)
{
    QStringList texts = entryTexts(entries);
    QList<int> order;
    if (m_sorted) {
        order = sortedKeywordOrder(texts);
        QStringList sortedTexts;
        sortedTexts.reserve(texts.size());
        for (int i : order)
            sortedTexts << texts[i];
        texts = std::move(sortedTexts);
    }
    m_keywordList->clear();
    m_keywordList->addItems(texts); // in one go: a long list stays quick
    for (int row = 0; row < texts.size(); ++row) {
        // order[row] is the index in `entries` of what the row shows. With the order {2, 0, 1},
        // row 0 shows entry 2 and must take its bytes from there as well.
        const QByteArray &bytes = entries[m_sorted ? order[row] : row];
        if (!entryTextKeepsBytes(bytes))
            m_keywordList->item(row)->setData(Qt::UserRole, bytes);
    }
}

void KeywordWindow::setVisible(bool visible)
{
    if (visible)
        build(); // before the first layout
    QDialog::setVisible(visible);
}

void KeywordWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window; reloading then would discard unsaved edits.
    if (!event->spontaneous())
        reloadList();
}

// The list is replaced by the file's entries; a file that cannot be read
// leaves the list as it was.
void KeywordWindow::reloadList()
{
    build();
    // The error box of a failed load runs an event loop in which this slot can be called again;
    // the flag makes the inner call return.
    if (m_loading)
        return;
    m_loading = true;
    m_ws.run([this] {
        const QString path = keywordFile().read;
        BoundedLines read = readListFile(path);
        if (read.cut)
            noteCutList(m_ws, path);
        setEntries(read.lines);
        // The lines now live in the widget. What remains of the read is kept for saveList(), which
        // passes it to linesToSave().
        read.lines.clear();
        m_leftOut = std::move(read);
        m_keywordList->clearSelection();
        m_keywordList->setCurrentItem(nullptr);
    });
    m_loading = false;
}

// Typing in the entry field searches as "Поиск" does.
void KeywordWindow::findEntry()
{
    build();
    const int row = findKeyword(entries(), m_entryField->text());
    if (row < 0) {
        // Qt keeps the current item apart from the selection, so both are cleared to leave no row
        // marked.
        m_keywordList->clearSelection();
        m_keywordList->setCurrentItem(nullptr);
        return;
    }
    m_keywordList->setCurrentRow(row);
    m_keywordList->scrollToItem(m_keywordList->item(row));
}

void KeywordWindow::addEntry()
{
    build();
    const QString entry = m_entryField->text();
    // The sorted position relies on the rows being in order already, which m_sorted stands for.
    // Otherwise the entry goes to the end. Empty text and duplicates are added like any other.
    const int row = m_sorted ? sortedInsertPosition(entries(), entry) : m_keywordList->count();
    m_keywordList->insertItem(row, entry);
}

void KeywordWindow::removeSelectedEntry()
{
    build();
    const QList<QListWidgetItem *> selected = m_keywordList->selectedItems();
    if (selected.isEmpty())
        return;
    // takeItem() hands the item over to the caller, so it has to be deleted here.
    delete m_keywordList->takeItem(m_keywordList->row(selected.constFirst()));
    m_keywordList->clearSelection();
    m_keywordList->setCurrentItem(nullptr);
}

// Sorted mode stays on until the program ends.
void KeywordWindow::sortEntries()
{
    build();
    if (m_sorted)
        return;
    // Set before setEntries(), which reads the flag to decide whether to sort. Going through
    // entryBytes() lets raw bytes move along with their rows.
    m_sorted = true;
    setEntries(entryBytes());
}

void KeywordWindow::saveList()
{
    m_ws.run([this] {
        const UserFilePlace place = keywordFile();
        // The lines are put together before anything is written, as the read and write paths may
        // name the same file. They may also differ, when the admin's default was read, so the
        // user's own folder is made before writing.
        const QList<QByteArray> lines = linesToSave(place.read, entryBytes(), m_leftOut);
        makeOwnFolder(place);
        writeTextLines(place.write, lines, m_ws.profile.lineBreak());
    });
}

// "Выход": the completion pop-up takes the list as the file holds it.
void KeywordWindow::closeAndReloadCompletion()
{
    const bool loaded = m_ws.run([this] {
        m_ws.editor->setCompletionItems(readListFile(m_ws, keywordFile().read));
    });
    // If the file could not be loaded, the window stays open.
    if (loaded)
        close();
}

} // namespace kelda
