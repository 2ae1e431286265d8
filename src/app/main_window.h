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
class ProcessComponent;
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
// slot named after its handler; each runs through the general error report.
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

    void PrintStrings(const QList<QByteArray> &lines);

public slots:
    void FormActivate();

    // Documents
    void SpeedButton18Click();
    void SpeedButton4Click();
    void SpeedButton7Click();
    void BitBtn5Click();
    void MenuItem9Click();
    // Templates
    void MenuItem10Click();
    void MenuItem11Click();
    void MenuItem45Click();
    void MenuItem63Click();
    // Printing and export
    void MenuItem44Click();
    void MenuItem69Click();
    // Edit commands
    void MenuItem51Click();
    void MenuItem52Click();
    void MenuItem1Click();
    void MenuItem2Click();
    void MenuItem3Click();
    void MenuItem61Click();
    void MenuItem62Click();
    // Snippets and bracket pairs
    void MenuItem74Click();
    void MenuItem75Click();
    void MenuItem76Click();
    void MenuItem77Click();
    void MenuItem78Click();
    void MenuItem79Click();
    void MenuItem21Click();
    void MenuItem32Click();
    void MenuItem35Click();
    void MenuItem48Click();
    void MenuItem49Click();
    void MenuItem82Click();
    void MenuItem80Click();
    void MenuItem81Click();
    void MenuItem83Click();
    // The window's own
    void MenuItem43Click();
    void Button2Click();
    void Button3Click();
    // Compile and run
    void SpeedButton2Click();
    void SpeedButton6Click();
    void SpeedButton1Click();
    void SpeedButton5Click();
    void BitBtn6Click();
    void MenuItem29Click();
    void MenuItem31Click();
    // Scripts and jars
    void BitBtn2Click();
    void SpeedButton15Click();
    void SpeedButton3Click();
    void BitBtn1Click();
    void MenuItem65Click();
    // Utilities
    void MenuItem19Click();
    void MenuItem30Click();
    void MenuItem50Click();
    void MenuItem68Click();
    // Secondary windows
    void SpeedButton8Click();
    void MenuItem41Click();
    void MenuItem26Click();
    void MenuItem27Click();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormCreate(const QStringList &arguments);
    void buildLayout();
    void buildMenus();
    void buildToolbar();
    QAction *makeAction(const struct MenuEntry &entry);
    void command(const std::function<void()> &body);
    void focusEditor();
    void showModal(QDialog *window);

    std::unique_ptr<ProcessBackend> m_ownBackend;
    std::unique_ptr<Dialogs> m_ownDialogs;
    Workspace m_ws;
    std::unique_ptr<ProcessComponent> m_processes[4];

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
