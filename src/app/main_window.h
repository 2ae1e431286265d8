#pragma once

#include "app/commands.h"
#include "app/editor_features.h"
#include "workspace/workspace.h"

#include <QFrame>
#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;

namespace kelda {

class Dialogs;
class Editor;
class ErrorMarks;
class ExtraEntries;
class FindBar;
class JavacArchive;
class LineBar;
class ProcessBackend;
struct MenuEntry;

// What the main window is started with; tests pass recording doubles and
// either profile.
struct Environment {
    QString osName;              // "win" or "linux"; empty: the built-in profile
    QStringList arguments;       // [0] the program's path, [1] a file to open
    ProcessBackend *processes = nullptr;
    Dialogs *dialogs = nullptr;
    QString recoveryFolder;      // empty: the store in the user's data folder
    QString recoveryFallbackFolder; // with recoveryFolder: where copies go when it fails
    QString javacCacheFolder;    // where javac's archives are kept; empty: the user's cache folder
};

// The main window: editor, output pane, toolbar, menus. Every entry, button
// and key runs the command its row in the command map names, one at a time,
// through the general error report.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(const Environment &env, QWidget *parent = nullptr);
    ~MainWindow() override;

    Workspace &workspace() { return m_ws; }
    Editor *editor() const { return m_editor; }
    QPlainTextEdit *outputPane() const { return m_output; }
    // Where the last failed compile found fault, marked in the editor.
    ErrorMarks &errorMarks() const { return *m_features.errorMarks; }
    QWidget *outputArea() const { return m_outputArea; }
    QMenu *contextMenu() const { return m_contextMenu; }
    FindBar *findBar() const { return m_findBar; }
    LineBar *lineBar() const { return m_lineBar; }
    // The status line's text: the caret's line and column.
    QString statusText() const;
    // The failure of loading the file named on the command line, if any.
    const QString &startupError() const { return m_startupError; }
    // What makes javac start faster: its archive is made once the window has
    // shown its first frame, and again after a change of the JDK.
    JavacArchive &javacArchive() const { return *m_javacArchive; }

    void setWindows(const SecondaryWindows &windows) { m_commands->windows = windows; }
    const SecondaryWindows &windows() const { return m_commands->windows; }
    // The extra entries of every jar: the "Jar+" window edits them, the jar
    // build packs them.
    ExtraEntries &extraEntries() { return m_commands->extraEntries; }

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setUpFromArguments(const QStringList &arguments);
    void buildLayout(RecoveryStore store);
    void buildMenus();
    void buildToolbar();
    QAction *makeAction(const MenuEntry &entry);
    QAction *twinAction(const QString &objectName) const;
    void command(const std::function<void()> &body);
    void reportLateFailure(const QString &text);
    void sayLateFailures();
    void openCopy(const QString &path, const QString &origin);
    void focusEditor();
    void prepareAfterFirstFrame();

    std::unique_ptr<ProcessBackend> m_ownBackend;
    std::unique_ptr<Dialogs> m_ownDialogs;
    Workspace m_ws;

    Editor *m_editor = nullptr;
    EditorFeatures m_features;
    QPlainTextEdit *m_output = nullptr;
    QFrame *m_toolbarPanel = nullptr;
    QFrame *m_outputArea = nullptr;
    QLabel *m_versionLabel = nullptr;
    QLabel *m_caretPlace = nullptr;
    FindBar *m_findBar = nullptr;
    LineBar *m_lineBar = nullptr;
    QMenu *m_contextMenu = nullptr;
    QString m_startupError;
    int m_busy = 0;
    QStringList m_lateFailures; // said once no command runs
    JavacArchive *m_javacArchive = nullptr;
    std::unique_ptr<CommandContext> m_commands;
};

} // namespace kelda
