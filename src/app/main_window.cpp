#include "app/main_window.h"

#include "app/about_windows.h"
#include "app/command_map.h"
#include "app/splitter_bar.h"
#include "app/tool_icons.h"
#include "compile_run/compile_run.h"
#include "compile_run/console_pause.h"
#include "workspace/process_runner.h"
#include "editing/completion.h"
#include "editing/documents.h"
#include "editing/edit_commands.h"
#include "editing/html_export.h"
#include "editing/keyword_window.h"
#include "editing/printing.h"
#include "editing/reencoding.h"
#include "editing/rules/keyword_list.h"
#include "integration/jar_association.h"
#include "integration/launchers.h"
#include "packaging/extra_entries.h"
#include "packaging/jar_builder.h"
#include "packaging/jar_extras_window.h"
#include "packaging/script_commands.h"
#include "templates/new_file_templates.h"
#include "templates/template_browser.h"
#include "toolchain/jdk_setting_file.h"
#include "toolchain/jdk_settings_window.h"
#include "toolchain/rules/jdk_choice.h"
#include "workspace/dialogs.h"
#include "workspace/editor.h"
#include "workspace/rules/paths.h"
#include "workspace/text_file.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelda {


TForm1::TForm1(const Environment &env, QWidget *parent) : QMainWindow(parent)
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
    m_extraEntries = new ExtraEntries(this);
    m_openDialog1 = openDocumentDialog();
    m_saveDialog1 = saveDocumentDialog();
    m_saveDialogHtml = htmlExportDialog();

    m_processes[0] = std::make_unique<ProcessComponent>("ProcessUTF8_1", ProcessMode::PipedConsole, *backend);
    m_processes[1] = std::make_unique<ProcessComponent>("ProcessUTF8_2", ProcessMode::OwnConsole, *backend);
    m_processes[2] = std::make_unique<ProcessComponent>("ProcessUTF8_3", ProcessMode::PipedHidden, *backend);
    m_processes[3] = std::make_unique<ProcessComponent>("ProcessUTF8_4", ProcessMode::PipedNoConsole, *backend);
    m_ws.ProcessUTF8_1 = m_processes[0].get();
    m_ws.ProcessUTF8_2 = m_processes[1].get();
    m_ws.ProcessUTF8_3 = m_processes[2].get();
    m_ws.ProcessUTF8_4 = m_processes[3].get();

    buildLayout();
    buildMenus();
    FormCreate(env.arguments);
}

TForm1::~TForm1() = default;

// Fills the workspace when the window is created.
void TForm1::FormCreate(const QStringList &arguments)
{
    Workspace &ws = m_ws;
    const Profile &p = ws.profile;

    ws.JdkSetting.clear();
    ws.ProgramPath = arguments.value(0);
    ws.CurrentFile = arguments.value(1);
    ws.ProgramDir = folderWithSeparator(ws.ProgramPath, p);
    ws.FileDir = folderWithSeparator(ws.CurrentFile, p);

    m_editor->clearLines();
    if (!ws.CurrentFile.isEmpty()) {
        try {
            m_editor->loadFromFile(ws.CurrentFile);
        } catch (const KeldaError &e) {
            m_startupError = e.text(); // shown once the window is up
        }
    }

    ws.JdkSetting = readJdkSetting(ws.ProgramDir + jdkTexts::iniName);
    ws.JdkDir = JdkDirFromSetting(ws.JdkSetting, ws.ProgramPath, p);

    const QString keywords = keywordFilePath(ws.ProgramDir);
    if (fileExists(keywords)) {
        try {
            m_editor->setCompletionItems(readTextLines(keywords));
        } catch (const KeldaError &) {
            // An unreadable keyword file leaves the list empty, like a missing one.
        }
    }

    ws.VersionText = texts::versionText;
    m_label1->setText(ws.VersionText);
    m_label1->setAccessibleName(ws.VersionText);

    m_editor->setTabWidth(4);
    setWindowTitle(ws.ProgramDir);
}

void TForm1::buildLayout()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("Form1Client"));
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_panel1 = new QFrame(central);
    m_panel1->setObjectName(QStringLiteral("Panel1"));
    m_panel1->setFrameShape(QFrame::Box);
    m_panel1->setFixedHeight(32);
    column->addWidget(m_panel1);

    auto *panel3 = new QFrame(central);
    panel3->setObjectName(QStringLiteral("Panel3"));
    auto *editorBox = new QVBoxLayout(panel3);
    editorBox->setContentsMargins(0, 0, 0, 0);
    m_editor = new Editor(m_ws.profile, panel3);
    m_editor->setObjectName(QStringLiteral("SynEdit1"));
    m_editor->setAccessibleName(QStringLiteral("Редактор"));
    m_editor->setContextMenuPolicy(Qt::CustomContextMenu);
    editorBox->addWidget(m_editor);
    column->addWidget(panel3, 1);
    m_ws.editor = m_editor;
    attachCompletion(*m_editor);

    m_panel2 = new QFrame(central);
    m_panel2->setObjectName(QStringLiteral("Panel2"));
    m_panel2->setFrameShape(QFrame::Box);
    m_panel2->setFixedHeight(40);
    auto *outputBox = new QVBoxLayout(m_panel2);
    outputBox->setContentsMargins(0, 0, 0, 0);
    m_output = new QPlainTextEdit(m_panel2);
    m_output->setObjectName(QStringLiteral("Memo1"));
    m_output->setAccessibleName(texts::outputPaneCaption);
    m_output->setReadOnly(true);
    m_output->setFrameShape(QFrame::NoFrame);
    outputBox->addWidget(m_output);
    m_ws.output = m_output;

    auto *splitter1 = new SplitterBar(m_panel2, central);
    splitter1->setObjectName(QStringLiteral("Splitter1"));
    auto *splitter2 = new SplitterBar(m_panel2, central);
    splitter2->setObjectName(QStringLiteral("Splitter2"));
    column->addWidget(splitter1);
    column->addWidget(splitter2);
    column->addWidget(m_panel2);

    setCentralWidget(central);
    buildToolbar();
}

void TForm1::buildToolbar()
{
    auto *row = new QHBoxLayout(m_panel1);
    row->setContentsMargins(2, 1, 4, 1);
    row->setSpacing(1);
    for (const ToolButtonDef &def : toolbar()) {
        auto *button = new QToolButton(m_panel1);
        button->setObjectName(def.objectName);
        button->setAutoRaise(true);
        button->setFixedSize(28, 28);
        button->setIconSize(QSize(20, 20));
        button->setFocusPolicy(Qt::NoFocus);
        if (!def.text.isEmpty()) {
            button->setText(def.text);
            QFont bold = button->font();
            bold.setBold(true);
            button->setFont(bold);
        } else {
            button->setIcon(toolIcon(def.objectName));
        }
        if (!def.hint.isEmpty())
            button->setToolTip(def.hint);
        button->setAccessibleName(def.hint.isEmpty() ? def.accessibleName : def.hint);
        button->setProperty("handler", def.handler);
        const QByteArray handler = def.handler.toLatin1();
        // The buttons take no focus; typing after a click goes to the editor.
        connect(button, &QToolButton::clicked, this, [this, handler]() {
            QMetaObject::invokeMethod(this, handler.constData());
            focusEditor();
        });
        row->addWidget(button);
    }
    row->addStretch(1);
    m_label1 = new QLabel(m_panel1);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_label1);
}

QAction *TForm1::makeAction(const MenuEntry &entry)
{
    auto *action = new QAction(this);
    action->setObjectName(entry.objectName);
    action->setProperty("handler", entry.handler);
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
    const QByteArray handler = entry.handler.toLatin1();
    connect(action, &QAction::triggered, this,
            [this, handler]() { QMetaObject::invokeMethod(this, handler.constData()); });
    return action;
}

void TForm1::buildMenus()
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

    m_outputToggle = findChild<QAction *>(QStringLiteral("MenuItem43"));
    m_outputToggle->setCheckable(true);
    m_outputToggle->setChecked(true);
    QFont bold = m_outputToggle->font();
    bold.setBold(true);
    m_outputToggle->setFont(bold);

    m_contextMenu = new QMenu(this);
    m_contextMenu->setObjectName(QStringLiteral("PopupMenu1"));
    fill(m_contextMenu, kelda::contextMenu());
    connect(m_editor, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_contextMenu->popup(m_editor->mapToGlobal(pos)); });
}

// --- activation, closing -----------------------------------------------------

void TForm1::FormActivate()
{
    m_editor->setFocus(Qt::ActiveWindowFocusReason);
}

void TForm1::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TForm1::focusEditor()
{
    m_editor->setFocus(Qt::OtherFocusReason);
}

// A bound key that no shortcut took. On X11 Qt looks shortcuts up without the
// keypad flag, so Ctrl+Num+ never reaches the action bound to it; the editor
// passes such a key on, and it is matched here exactly, keypad flag and all.
void TForm1::keyPressEvent(QKeyEvent *event)
{
    const QKeySequence pressed(event->keyCombination());
    for (QAction *action : actions()) {
        if (action->isEnabled() && action->shortcuts().contains(pressed)) {
            action->trigger();
            return;
        }
    }
    QMainWindow::keyPressEvent(event);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // While a command waits for a tool the window stays.
    if (m_busy)
        event->ignore();
    else
        QMainWindow::closeEvent(event);
}

void TForm1::command(const std::function<void()> &body)
{
    if (m_busy)
        return;
    ++m_busy;
    m_ws.run(body);
    --m_busy;
}

void TForm1::showModal(QDialog *window)
{
    if (window)
        window->exec();
    FormActivate();
}

void TForm1::PrintStrings(const QList<QByteArray> &lines)
{
    command([&] { kelda::PrintStrings(m_ws, lines); });
}

// --- commands ----------------------------------------------------------------

void TForm1::SpeedButton18Click() { command([this] { QuickStartCommand(m_ws); }); }
void TForm1::SpeedButton4Click() { command([this] { OpenCommand(m_ws, m_openDialog1); }); }
void TForm1::SpeedButton7Click() { command([this] { SaveCommand(m_ws, m_saveDialog1); }); }
void TForm1::BitBtn5Click() { command([this] { SaveAsCommand(m_ws, m_saveDialog1); }); }
void TForm1::MenuItem9Click() { close(); }

void TForm1::MenuItem10Click() { command([this] { ConsoleTemplateCommand(m_ws); }); }
void TForm1::MenuItem11Click() { command([this] { WindowTemplateCommand(m_ws); }); }
void TForm1::MenuItem45Click() { command([this] { FxTemplateCommand(m_ws); }); }
void TForm1::MenuItem63Click() { showModal(m_windows.form7); }

void TForm1::MenuItem44Click() { command([this] { PrintCommand(m_ws); }); }
void TForm1::MenuItem69Click() { command([this] { HtmlExportCommand(m_ws, m_saveDialogHtml); }); }

void TForm1::MenuItem51Click() { command([this] { UndoCommand(m_ws); }); }
void TForm1::MenuItem52Click() { command([this] { RedoCommand(m_ws); }); }
void TForm1::MenuItem1Click() { command([this] { CutCommand(m_ws); }); }
void TForm1::MenuItem2Click() { command([this] { CopyCommand(m_ws); }); }
void TForm1::MenuItem3Click() { command([this] { PasteCommand(m_ws); }); }
void TForm1::MenuItem61Click() { command([this] { DeleteSelectionCommand(m_ws); }); }
void TForm1::MenuItem62Click() { command([this] { SelectAllCommand(m_ws); }); }

void TForm1::MenuItem74Click() { command([this] { InsertSnippet(m_ws, Snippet::Class); }); }
void TForm1::MenuItem75Click() { command([this] { InsertSnippet(m_ws, Snippet::Interface); }); }
void TForm1::MenuItem76Click() { command([this] { InsertSnippet(m_ws, Snippet::Main); }); }
void TForm1::MenuItem77Click() { command([this] { InsertSnippet(m_ws, Snippet::If); }); }
void TForm1::MenuItem78Click() { command([this] { InsertSnippet(m_ws, Snippet::IfElse); }); }
void TForm1::MenuItem79Click() { command([this] { InsertSnippet(m_ws, Snippet::Switch); }); }
void TForm1::MenuItem21Click() { command([this] { InsertSnippet(m_ws, Snippet::For); }); }
void TForm1::MenuItem32Click() { command([this] { InsertSnippet(m_ws, Snippet::While); }); }
void TForm1::MenuItem35Click() { command([this] { InsertSnippet(m_ws, Snippet::DoWhile); }); }
void TForm1::MenuItem48Click() { command([this] { InsertSnippet(m_ws, Snippet::ForEach); }); }
void TForm1::MenuItem49Click() { command([this] { InsertSnippet(m_ws, Snippet::TryCatch); }); }
void TForm1::MenuItem83Click() { command([this] { InsertSnippet(m_ws, Snippet::Println); }); }
void TForm1::MenuItem82Click() { command([this] { AppendBracketPair(m_ws, BracketPair::Round); }); }
void TForm1::MenuItem80Click() { command([this] { AppendBracketPair(m_ws, BracketPair::Curly); }); }
void TForm1::MenuItem81Click() { command([this] { AppendBracketPair(m_ws, BracketPair::Square); }); }

void TForm1::MenuItem43Click()
{
    // The splitters stay; the area keeps its height and text while hidden.
    m_panel2->setVisible(m_outputToggle->isChecked());
}

void TForm1::Button2Click() { m_editor->setFontPointSize(m_editor->fontPointSize() + 1); }
void TForm1::Button3Click() { m_editor->setFontPointSize(m_editor->fontPointSize() - 1); }

void TForm1::SpeedButton2Click() { command([this] { CompileCommand(m_ws); }); }
void TForm1::SpeedButton6Click() { command([this] { CompileAndRunCommand(m_ws); }); }
void TForm1::SpeedButton1Click() { command([this] { RunCommand(m_ws); }); }
void TForm1::SpeedButton5Click() { command([this] { JarRunCommand(m_ws); }); }
void TForm1::BitBtn6Click() { command([this] { WindowedRunCommand(m_ws); }); }
void TForm1::MenuItem29Click() { command([this] { InsertConsolePause(m_ws); }); }
void TForm1::MenuItem31Click() { command([this] { InsertConsolePause(m_ws); }); }

void TForm1::BitBtn2Click() { command([this] { CompileRunScriptCommand(m_ws); }); }
void TForm1::SpeedButton15Click() { command([this] { RunScriptCommand(m_ws); }); }
void TForm1::SpeedButton3Click() { command([this] { BuildJarCommand(m_ws, *m_extraEntries); }); }
void TForm1::BitBtn1Click() { showModal(m_windows.form2); }
void TForm1::MenuItem65Click() { command([this] { JarAssociationCommand(m_ws); }); }

void TForm1::MenuItem19Click() { command([this] { Convertcp1251toutf8(m_ws); }); }
void TForm1::MenuItem30Click() { command([this] { Convertcp1251toutf8(m_ws); }); }
void TForm1::MenuItem50Click() { command([this] { JshellCommand(m_ws); }); }
void TForm1::MenuItem68Click() { command([this] { SceneBuilderCommand(m_ws); }); }

void TForm1::SpeedButton8Click() { showModal(m_windows.form3); }
void TForm1::MenuItem41Click() { showModal(m_windows.form4); }
void TForm1::MenuItem26Click() { showModal(m_windows.form5); }
void TForm1::MenuItem27Click() { showModal(m_windows.form6); }

} // namespace kelda
