/*
 * Builds the Jar+ dialog over an ExtraEntries model that it shares with its caller. The buttons
 * edit the model directly, so the list view follows by itself, and edits reach the file only
 * through saveList. The event handler reloads the list when the window is shown or returned to,
 * which replaces unsaved edits if the file exists. Work that may open further windows runs through
 * modalWork, whose counter keeps such a trip from counting as a return.
 */
#include "packaging/jar_extras_window.h"

#include "packaging/extra_entries.h"
#include "workspace/list_file.h"
#include "base/rules/paths.h"
#include "workspace/window_frame.h"
#include "workspace/workspace.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelda {

namespace {

const QString openDialogFilter = QStringLiteral("Файлы (*.*)|*.*");

} // namespace

JarExtrasWindow::JarExtrasWindow(Workspace &ws, ExtraEntries &entries, QWidget *parent)
    : QDialog(parent),
      m_ws(ws),
      m_entries(entries),
      m_openDialog{FileDialog::Kind::Open, QStringLiteral("OpenDialog1"), openDialogFilter},
      m_folderDialog{FileDialog::Kind::Folder, QStringLiteral("SelectDirectoryDialog1")}
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Jar+"));
    setCloseBoxOnlyFrame(*this, QSize(690, 363));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFixedHeight(64);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(8, 8, 8, 8);
    // The order here is the left-to-right order of the buttons; a new button needs one row and a
    // void slot of this class.
    const struct {
        const char *name;
        QString caption;
        void (JarExtrasWindow::*slot)();
    } buttons[] = {
        {"BitBtn1", QStringLiteral("+ Файл"), &JarExtrasWindow::addFile},
        {"BitBtn2", QStringLiteral("+ Папка"), &JarExtrasWindow::addFolder},
        {"Button1", QStringLiteral("Удалить"), &JarExtrasWindow::removeSelected},
        {"Button2", QStringLiteral("Сохранить"), &JarExtrasWindow::saveList},
        {"BitBtn3", QStringLiteral("Закрыть"), &JarExtrasWindow::closeWindow},
    };
    for (const auto &b : buttons) {
        auto *button = new QPushButton(b.caption, panel);
        button->setObjectName(QLatin1String(b.name));
        // Push buttons in a QDialog are auto-default, so without this Enter could press one of
        // them.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, b.slot);
        row->addWidget(button);
    }
    row->addStretch(1);
    column->addWidget(panel);

    m_listBox = new QListView(this);
    m_listBox->setObjectName(QStringLiteral("ListBox1"));
    // The view does not own its model: the entries must outlive this window.
    m_listBox->setModel(&m_entries);
    m_listBox->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listBox->setEditTriggers(QAbstractItemView::NoEditTriggers);
    column->addWidget(m_listBox, 1);
}

bool JarExtrasWindow::event(QEvent *event)
{
    // No case swallows the event: all of them end at QDialog::event below, so the base class still
    // does its part.
    switch (event->type()) {
    case QEvent::Show:
        // Opening the window reloads the list; activation events are not
        // delivered on every platform, so showing is what counts first.
        m_reloadOnReturn = false;
        if (m_ws.jarPlusCaption)
            setWindowTitle(*m_ws.jarPlusCaption);
        reloadList();
        break;
    case QEvent::WindowDeactivate:
        // Leaving for another window: coming back reloads, unless the window
        // left for a dialog or an error report of its own.
        if (isVisible() && !m_ownModal)
            m_reloadOnReturn = true;
        break;
    case QEvent::WindowActivate:
        // Show clears the flag, so the activation that comes with showing does not load the file
        // twice. After a trip to another window the flag is set, and this reloads once and clears
        // it.
        if (m_reloadOnReturn) {
            m_reloadOnReturn = false;
            reloadList();
        }
        break;
    default:
        break;
    }
    return QDialog::event(event);
}

void JarExtrasWindow::modalWork(const std::function<void()> &work)
{
    // A counter rather than a flag, so nested work stays covered: it goes 0, 1, 2, 1, 0, and only
    // at 0 does losing activation ask for a reload. The call to run lies inside the count so that
    // an error report shown by it is covered too.
    ++m_ownModal;
    m_ws.run(work);
    --m_ownModal;
}

void JarExtrasWindow::reloadList()
{
    modalWork([this] {
        // A missing file gives false: the rows stay as they are and no notice appears.
        if (m_entries.loadIfExists(ExtraEntries::fileName()))
            noteCutList(m_ws, ExtraEntries::fileName());
    });
}

void JarExtrasWindow::addLastComponent(FileDialog &d)
{
    modalWork([this, &d] {
        d.initialDir = folderPart(m_ws.currentFile, m_ws.profile);
        // Only the last part of the chosen path is stored: under Windows path rules D:\app\res is
        // added as res. The jar tool runs in the document folder and looks the name up there.
        if (m_ws.dialogs->execute(this, d))
            m_entries.append(fileNamePart(d.fileName, m_ws.profile));
    });
}

void JarExtrasWindow::addFile()
{
    addLastComponent(m_openDialog);
}

void JarExtrasWindow::addFolder()
{
    addLastComponent(m_folderDialog);
}

void JarExtrasWindow::removeSelected()
{
    // Single selection gives at most one index; with none the list is left alone.
    const QModelIndexList selected = m_listBox->selectionModel()->selectedIndexes();
    if (!selected.isEmpty())
        m_entries.removeAt(selected.constFirst().row());
}

void JarExtrasWindow::saveList()
{
    // A failed save throws inside the work, so its report counts as the window's own.
    modalWork([this] { m_entries.save(ExtraEntries::fileName()); });
}

void JarExtrasWindow::closeWindow()
{
    // The button table takes void members only, and QWidget::close returns bool, hence this
    // wrapper.
    close();
}

} // namespace kelda
