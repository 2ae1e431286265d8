#include "app/main_window.h"

#include "app/command_map.h"
#include "app/splitter_bar.h"
#include "app/tool_icons.h"
#include "base/current_dir.h"
#include "base/rules/paths.h"
#include "base/text_file.h"
#include "compile_run/compile_run.h"
#include "compile_run/javac_archive.h"
#include "completion/keyword_window.h"
#include "completion/rules/keyword_list.h"
#include "documents/documents.h"
#include "documents/html_export.h"
#include "edit_commands/caret_status.h"
#include "edit_commands/find_bar.h"
#include "edit_commands/line_bar.h"
#include "editor/editor.h"
#include "packaging/extra_entries.h"
#include "process/process_runner.h"
#include "recovery/end_signals.h"
#include "recovery/recovery_keeper.h"
#include "toolchain/jdk_setting_file.h"
#include "toolchain/rules/jdk_choice.h"
#include "workspace/dialogs.h"
#include "workspace/list_file.h"
#include "workspace/output_places.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace kelda {

MainWindow::MainWindow(const Environment &env, QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    resize(1274, 696);

    ProcessBackend *backend = env.processes;
    if (!backend) {
        m_ownBackend = std::make_unique<SystemProcessBackend>();
        backend = m_ownBackend.get();
    }
    Dialogs *dialogs = env.dialogs;
    if (!dialogs) {
        m_ownDialogs = std::make_unique<SystemDialogs>();
        dialogs = m_ownDialogs.get();
    }

    m_ws.profile = Profile::byName(env.osName.isEmpty() ? Profile::builtInName() : env.osName);
    m_ws.mainWindow = this;
    m_ws.dialogs = dialogs;
    m_ws.processes = backend;
    backend->setLateFailureReport([this](const QString &text) { reportLateFailure(text); });

    const bool ownStore = env.recoveryFolder.isEmpty();
    buildLayout(ownStore ? RecoveryStore(RecoveryStore::defaultFolder())
                         : RecoveryStore(env.recoveryFolder, env.recoveryFallbackFolder.isEmpty()
                                                                 ? RecoveryStore::defaultFallbackFolder()
                                                                 : env.recoveryFallbackFolder));
    m_javacArchive = new JavacArchive(
        m_ws.profile, env.javacCacheFolder.isEmpty() ? JavacArchive::defaultCacheFolder() : env.javacCacheFolder, this);
    m_commands = std::make_unique<CommandContext>(CommandContext{
        m_ws, *m_features.errorMarks, *m_javacArchive, *new ExtraEntries(this), *m_outputArea, openDocumentDialog(),
        saveDocumentDialog(), htmlExportDialog()});
    m_commands->findBar = m_findBar;
    m_commands->lineBar = m_lineBar;
    buildMenus();
    buildToolbar();
    // A session that ends keeps the unsaved text first.
    new EndSignals([this]() { m_ws.recovery->keepText(false); }, this);
    setUpFromArguments(env.arguments);
    prepareAfterFirstFrame();
    // Found off the window's thread and said once the window is up: the
    // first frame waits neither for the store nor for the lines, and the
    // pane lays them out once, at its real width.
    m_ws.recovery->nameEarlierCopies(ownStore ? RecoveryStore::olderFolders() : QStringList(),
                                     [this](const QList<RecoveryKeeper::StartLine> &lines) {
                                         for (const RecoveryKeeper::StartLine &line : lines) {
                                             m_ws.sayLine(line.text);
                                             if (!line.copyPath.isEmpty())
                                                 m_ws.outputPlaces->addAction(
                                                     line.text, [this, line]() { openCopy(line.copyPath, line.origin); });
                                         }
                                     });
}

// A copy from the recovery store comes back as a new text without a name: a
// later save asks where to save it, so nothing of the pupil's is written
// into the store.
void MainWindow::openCopy(const QString &path, const QString &origin)
{
    command([&] {
        const QByteArray bytes = readFileBytes(path);
        if (!m_ws.keepUnsavedText())
            return;
        m_editor->setWholeText(bytes);
        forgetDocumentName(m_ws);
        // Where it came from: its copies keep that name, a save proposes that folder.
        m_ws.recovery->setTextOrigin(origin);
        m_editor->setFocus();
    });
}

MainWindow::~MainWindow()
{
    m_ws.processes->setLateFailureReport({});
}

namespace {

// Runs its task once, a moment after the widget it watches has first been
// painted, and goes.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget *watched, int delayMs, std::function<void()> task)
        : QObject(watched), m_delayMs(delayMs), m_task(std::move(task))
    {
        watched->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            watched->removeEventFilter(this);
            QTimer::singleShot(m_delayMs, this, [this]() {
                m_task();
                deleteLater();
            });
        }
        return false;
    }

private:
    int m_delayMs;
    std::function<void()> m_task;
    bool m_painted = false;
};

} // namespace

// javac's archive is made once the window is up: start-up does not wait for
// it, and the window has settled (maximised, painted anew) before a JVM
// starts beside it.
void MainWindow::prepareAfterFirstFrame()
{
    constexpr int settleMs = 1000;
    new AfterFirstPaint(m_editor->viewport(), settleMs, [this]() { prepareJavacArchive(m_ws, *m_javacArchive); });
}

// Fills the workspace when the window is created.
void MainWindow::setUpFromArguments(const QStringList &arguments)
{
    Workspace &ws = m_ws;
    const Profile &p = ws.profile;

    ws.jdkSetting.clear();
    ws.programPath = arguments.value(0);
    // A relative path is taken against the folder the program starts in,
    // once: the commands change the current folder, the file stays the same.
    ws.currentFile = absolutePathFrom(currentDir(), arguments.value(1), p);
    ws.programDir = folderWithSeparator(ws.programPath, p);
    ws.fileDir = folderWithSeparator(ws.currentFile, p);

    m_editor->clearLines();
    if (!ws.currentFile.isEmpty()) {
        try {
            m_editor->loadFromFile(ws.currentFile);
        } catch (const KeldaError &e) {
            m_startupError = e.text(); // shown once the window is up
        }
    }

    const JdkSettingRead jdk = readJdkSetting(jdkSettingPlace(ws).read, p);
    ws.jdkSetting = jdk.setting;
    ws.jdkSettingRefused = jdk.refusal;
    ws.jdkDir = jdkDirFromSetting(ws.jdkSetting, ws.programPath, p);

    const QString keywords = keywordListPlace(ws).read;
    if (fileExists(keywords)) {
        try {
            m_editor->setCompletionItems(readListFile(ws, keywords));
        } catch (const KeldaError &) {
            // An unreadable keyword file leaves the list empty, like a missing one.
        }
    }

    ws.versionText = texts::versionText;
    m_versionLabel->setText(ws.versionText);
    m_versionLabel->setAccessibleName(ws.versionText);

    m_editor->setTabWidth(4);
    setWindowTitle(ws.programDir);
}

void MainWindow::buildLayout(RecoveryStore store)
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("Form1Client"));
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_toolbarPanel = new QFrame(central);
    m_toolbarPanel->setObjectName(QStringLiteral("Panel1"));
    m_toolbarPanel->setFrameShape(QFrame::Box);
    m_toolbarPanel->setFixedHeight(32);
    column->addWidget(m_toolbarPanel);

    auto *editorPanel = new QFrame(central);
    editorPanel->setObjectName(QStringLiteral("Panel3"));
    auto *editorBox = new QVBoxLayout(editorPanel);
    editorBox->setContentsMargins(0, 0, 0, 0);
    m_editor = new Editor(m_ws.profile, editorPanel);
    m_features = attachFeatures(*m_editor, m_ws, std::move(store));
    m_ws.editor = m_editor;
    m_ws.recovery = m_features.recovery;
    m_editor->setObjectName(QStringLiteral("SynEdit1"));
    m_editor->setAccessibleName(QStringLiteral("Редактор"));
    m_editor->setContextMenuPolicy(Qt::CustomContextMenu);
    editorBox->addWidget(m_editor);
    // The bars below the editor, shown by their commands.
    m_findBar = new FindBar(*m_editor, editorPanel);
    m_lineBar = new LineBar(*m_editor, editorPanel);
    editorBox->addWidget(m_findBar);
    editorBox->addWidget(m_lineBar);
    column->addWidget(editorPanel, 1);

    m_outputArea = new QFrame(central);
    m_outputArea->setObjectName(QStringLiteral("Panel2"));
    m_outputArea->setFrameShape(QFrame::Box);
    m_outputArea->setFixedHeight(40);
    auto *outputBox = new QVBoxLayout(m_outputArea);
    outputBox->setContentsMargins(0, 0, 0, 0);
    m_output = new QPlainTextEdit(m_outputArea);
    m_output->setObjectName(QStringLiteral("Memo1"));
    m_output->setAccessibleName(texts::outputPaneCaption);
    m_output->setReadOnly(true);
    m_output->setFrameShape(QFrame::NoFrame);
    outputBox->addWidget(m_output);
    m_ws.output = m_output;
    m_ws.outputPlaces = new OutputPlaces(*m_output, *m_editor);

    auto *upperBar = new SplitterBar(m_outputArea, central);
    upperBar->setObjectName(QStringLiteral("Splitter1"));
    auto *lowerBar = new SplitterBar(m_outputArea, central);
    lowerBar->setObjectName(QStringLiteral("Splitter2"));
    column->addWidget(upperBar);
    column->addWidget(lowerBar);
    column->addWidget(m_outputArea);

    setCentralWidget(central);

    // Under the output pane: where the caret stands.
    auto *statusLine = new QStatusBar(this);
    statusLine->setObjectName(QStringLiteral("StatusLine"));
    statusLine->setSizeGripEnabled(false);
    m_caretPlace = new QLabel(statusLine);
    m_caretPlace->setObjectName(QStringLiteral("CaretPlace"));
    m_caretPlace->setTextFormat(Qt::PlainText);
    m_caretPlace->setText(m_features.caretStatus->text());
    statusLine->addWidget(m_caretPlace, 1);
    setStatusBar(statusLine);
    connect(m_features.caretStatus, &CaretStatus::changed, m_caretPlace, &QLabel::setText);
}

QString MainWindow::statusText() const
{
    return m_caretPlace->text();
}

void MainWindow::buildToolbar()
{
    auto *row = new QHBoxLayout(m_toolbarPanel);
    row->setContentsMargins(2, 1, 4, 1);
    row->setSpacing(1);
    for (const ToolButtonDef &def : toolbar()) {
        auto *button = new QToolButton(m_toolbarPanel);
        button->setObjectName(def.objectName);
        button->setAutoRaise(true);
        button->setFixedSize(28, 28);
        button->setIconSize(QSize(20, 20));
        button->setFocusPolicy(Qt::NoFocus);
        if (!def.text.isEmpty()) {
            // In the window's own font: a bold face would be one more font
            // to open and shape with at every start.
            button->setText(def.text);
        } else {
            button->setIcon(toolIcon(def.icon));
        }
        if (!def.hint.isEmpty())
            button->setToolTip(def.hint);
        button->setAccessibleName(def.hint.isEmpty() ? def.accessibleName : def.hint);
        button->setProperty("handler", QString::fromLatin1(def.handler.name));
        // The buttons take no focus; typing after a click goes to the editor.
        connect(button, &QToolButton::clicked, twinAction(def.twin), &QAction::trigger);
        connect(button, &QToolButton::clicked, this, &MainWindow::focusEditor);
        row->addWidget(button);
    }
    row->addStretch(1);
    m_versionLabel = new QLabel(m_toolbarPanel);
    m_versionLabel->setTextFormat(Qt::PlainText);
    m_versionLabel->setObjectName(QStringLiteral("Label1"));
    m_versionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_versionLabel);
}

QAction *MainWindow::makeAction(const MenuEntry &entry)
{
    auto *action = new QAction(this);
    action->setObjectName(entry.objectName);
    action->setProperty("handler", QString::fromLatin1(entry.handler.name));
    const QKeySequence keys(entry.keys, QKeySequence::PortableText);
    if (entry.bindsKeys) {
        action->setText(entry.caption);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        m_editor->releaseKey(keys);
        addAction(action); // keys work while the menu is closed
    } else if (!keys.isEmpty()) {
        // Another entry binds these keys; this one shows them only.
        action->setText(entry.caption + QLatin1Char('\t') + keys.toString(QKeySequence::NativeText));
    } else {
        action->setText(entry.caption);
    }
    if (!entry.twin.isEmpty()) {
        // One command wherever it is reached from: its main menu entry runs it.
        connect(action, &QAction::triggered, twinAction(entry.twin), &QAction::trigger);
        return action;
    }
    const Handler handler = entry.handler;
    connect(action, &QAction::triggered, this, [this, handler]() { command([&] { handler(*m_commands); }); });
    if (handler.run == &toggleOutputPane)
        m_commands->outputToggle = action; // the output pane's switch shows its state
    return action;
}

QAction *MainWindow::twinAction(const QString &objectName) const
{
    auto *action = findChild<QAction *>(objectName, Qt::FindDirectChildrenOnly);
    if (!action)
        qFatal("the main menu has no entry %s", qPrintable(objectName));
    return action;
}

void MainWindow::buildMenus()
{
    std::function<void(QMenu *, const QList<MenuEntry> &)> fill = [&](QMenu *menu,
                                                                      const QList<MenuEntry> &entries) {
        for (const MenuEntry &e : entries) {
            if (e.isSeparator()) {
                menu->addSeparator();
            } else if (!e.submenu.isEmpty()) {
                QMenu *sub = menu->addMenu(e.caption);
                sub->setObjectName(e.objectName);
                fill(sub, e.submenu);
            } else {
                menu->addAction(makeAction(e));
            }
        }
    };
    for (const MenuDef &def : mainMenu()) {
        QMenu *menu = menuBar()->addMenu(def.title);
        menu->setObjectName(def.objectName);
        fill(menu, def.entries);
        // A menu closed with Esc leaves the menu bar in keyboard mode, where
        // letters open menus and nothing shows it; once no menu is open
        // any more, typing goes back to the editor.
        connect(menu, &QMenu::aboutToHide, this, [this]() {
            QTimer::singleShot(0, this, [this]() {
                if (!QApplication::activePopupWidget() && QApplication::focusWidget() == menuBar())
                    focusEditor();
            });
        });
    }

    QAction *outputToggle = m_commands->outputToggle;
    outputToggle->setCheckable(true);
    outputToggle->setChecked(true);
    QFont bold = outputToggle->font();
    bold.setBold(true);
    outputToggle->setFont(bold);

    for (const ExtraKey &extra : extraKeys())
        makeAction(MenuEntry{extra.objectName, QString(), extra.keys, extra.handler, true, {}});

    m_contextMenu = new QMenu(this);
    m_contextMenu->setObjectName(QStringLiteral("PopupMenu1"));
    fill(m_contextMenu, kelda::contextMenu());
    connect(m_editor, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_contextMenu->popup(m_editor->mapToGlobal(pos)); });
}

// --- activation, closing -----------------------------------------------------

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_editor->setFocus(Qt::ActiveWindowFocusReason);
}

void MainWindow::focusEditor()
{
    m_editor->setFocus(Qt::OtherFocusReason);
}

// A bound key that no shortcut took. On X11 Qt looks shortcuts up without the
// keypad flag, so Ctrl+Num+ never reaches the action bound to it; the editor
// passes such a key on, and it is matched here exactly, keypad flag and all.
void MainWindow::keyPressEvent(QKeyEvent *event)
{
    // Key and modifiers form one sequence, compared whole. Ctrl with the keypad plus gives
    // "Ctrl+Num++", which matches "MenuItemFontUp" and not "KeyFontUpPlus", bound to "Ctrl++". The
    // first enabled match wins; without one the key goes to the base class.
    const QKeySequence pressed(event->keyCombination());
    for (QAction *action : actions()) {
        if (action->isEnabled() && action->shortcuts().contains(pressed)) {
            action->trigger();
            return;
        }
    }
    QMainWindow::keyPressEvent(event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // While a command runs (waits for a tool, shows a window) the window stays.
    if (m_busy) {
        event->ignore();
        return;
    }
    // Closing ends the program: what is unsaved stays in the recovery store,
    // or, when no copy can be written, the window stays if the user says so.
    if (!m_ws.keepUnsavedText()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

// One command at a time, through the general error report. A command that
// closes the window has it close once it has ended.
void MainWindow::command(const std::function<void()> &body)
{
    if (m_busy)
        return;
    ++m_busy;
    m_ws.run(body);
    --m_busy;
    if (!m_lateFailures.isEmpty())
        QTimer::singleShot(0, this, &MainWindow::sayLateFailures);
    if (std::exchange(m_commands->closeWhenDone, false))
        close();
}

// A failure that shows once its command has ended (no terminal ran the
// console): said below the pane's text, the echo of that run, and in the
// general error report, once no command runs.
void MainWindow::reportLateFailure(const QString &text)
{
    m_lateFailures.append(text);
    QTimer::singleShot(0, this, &MainWindow::sayLateFailures);
}

void MainWindow::sayLateFailures()
{
    while (!m_busy && !m_lateFailures.isEmpty()) {
        const QString text = m_lateFailures.takeFirst();
        command([&] {
            m_ws.sayLine(text.section(QLatin1Char('\n'), 0, 0));
            m_ws.reportError(text);
        });
    }
}

} // namespace kelda
