#pragma once

#include "workspace/workspace.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QFrame>
#include <QMainWindow>

#include <memory>

class QAction;
class QDialog;
class QLabel;
class QMenu;
class QPlainTextEdit;

namespace kelda {

class Dialogs;
class Editor;
class ErrorMarks;
class ExtraEntries;
class ProcessBackend;
class RecoveryKeeper;
class SplitterBar;
class JarExtrasWindow;
class JdkSettingsWindow;
class KeywordWindow;
class AboutWindow;
class ParticipantsWindow;
class TemplateBrowser;

// What the main window is started with; tests pass recording doubles and
// either profile.
struct Environment {
    QString osName;              // "win" or "linux"; empty: the built-in profile
    QStringList arguments;       // [0] the program's path, [1] a file to open
    ProcessBackend *processes = nullptr;
    Dialogs *dialogs = nullptr;
    QString recoveryFolder;      // empty: the store in the user's data folder
    QString recoveryFallbackFolder; // with recoveryFolder: where copies go when it fails
};

// The secondary windows, made by the program in their fixed order after the
// main window, which shows them modally.
struct SecondaryWindows {
    JarExtrasWindow *jarExtras = nullptr; // "Jar+"
    JdkSettingsWindow *jdkSettings = nullptr; // settings
    KeywordWindow *keywords = nullptr; // keyword list
    AboutWindow *about = nullptr; // about
    ParticipantsWindow *participants = nullptr; // participants
    TemplateBrowser *templateBrowser = nullptr; // project templates
};

// The main window: editor, output pane, toolbar, menus. Every command is a
// slot named for what it does; each runs through the general error report.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(const Environment &env, QWidget *parent = nullptr);
    ~MainWindow() override;

    Workspace &workspace() { return m_ws; }
    Editor *editor() const { return m_editor; }
    QPlainTextEdit *outputPane() const { return m_output; }
    // Where the last failed compile found fault, marked in the editor.
    ErrorMarks &errorMarks() const { return *m_errorMarks; }
    QWidget *outputArea() const { return m_outputArea; }
    QMenu *contextMenu() const { return m_contextMenu; }
    // The failure of loading the file named on the command line, if any.
    const QString &startupError() const { return m_startupError; }

    void setWindows(const SecondaryWindows &windows) { m_windows = windows; }
    const SecondaryWindows &windows() const { return m_windows; }
    // The extra entries of every jar: the "Jar+" window edits them, the jar
    // build packs them.
    ExtraEntries &extraEntries() { return *m_extraEntries; }
    // The window's own file dialogs, each keeping its state between uses.
    FileDialog &openDialog() { return m_openDialog; }
    FileDialog &saveDialog() { return m_saveDialog; }
    FileDialog &htmlDialog() { return m_htmlDialog; }

    void printLines(const QList<QByteArray> &lines);

public slots:
    void windowActivated();

    // Documents
    void quickStart();
    void openFile();
    void saveFile();
    void saveFileAs();
    void closeProgram();
    // Templates
    void newConsoleProgram();
    void newWindowProgram();
    void newFxProgram();
    void openProjectTemplates();
    // Printing and export
    void printDocument();
    void exportHtml();
    // Edit commands
    void undoEdit();
    void redoEdit();
    void cutSelection();
    void copySelection();
    void pasteClipboard();
    void deleteSelection();
    void selectAllText();
    // Snippets and bracket pairs
    void insertClass();
    void insertInterface();
    void insertMain();
    void insertIf();
    void insertIfElse();
    void insertSwitch();
    void insertFor();
    void insertWhile();
    void insertDoWhile();
    void insertForEach();
    void insertTryCatch();
    void appendRoundBrackets();
    void appendCurlyBrackets();
    void appendSquareBrackets();
    void insertPrintln();
    // The window's own
    void toggleOutputPane();
    void enlargeFont();
    void shrinkFont();
    void normalFontSize();
    // Compile and run
    void compile();
    void compileAndRun();
    void run();
    void runJar();
    void runWindowed();
    void addConsolePause();
    // Scripts and jars
    void compileWithScript();
    void runWithScript();
    void buildJar();
    void openJarExtras();
    void associateJarFiles();
    // Utilities
    void convertCp1251ToUtf8();
    void startJShell();
    void startSceneBuilder();
    // Secondary windows
    void openSettings();
    void openKeywordList();
    void openAbout();
    void openParticipants();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setUpFromArguments(const QStringList &arguments);
    void buildLayout();
    void buildMenus();
    void buildToolbar();
    QAction *makeAction(const struct MenuEntry &entry);
    void command(const std::function<void()> &body);
    void openCopy(const QString &path);
    void focusEditor();
    void showModal(QDialog *window);

    std::unique_ptr<ProcessBackend> m_ownBackend;
    std::unique_ptr<Dialogs> m_ownDialogs;
    Workspace m_ws;

    Editor *m_editor = nullptr;
    ErrorMarks *m_errorMarks = nullptr;
    QPlainTextEdit *m_output = nullptr;
    QFrame *m_toolbarPanel = nullptr;
    QFrame *m_outputArea = nullptr;
    QLabel *m_versionLabel = nullptr;
    QMenu *m_contextMenu = nullptr;
    QAction *m_outputToggle = nullptr;
    QString m_startupError;
    int m_busy = 0;
    SecondaryWindows m_windows;
    ExtraEntries *m_extraEntries = nullptr;
    FileDialog m_openDialog;
    FileDialog m_saveDialog;
    FileDialog m_htmlDialog;
};

} // namespace kelda
