#pragma once

#include "workspace/dialogs.h"
#include "workspace/error_report.h"
#include "base/rules/errors.h"
#include "base/rules/profile.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QPlainTextEdit;
class QWidget;

namespace kelda {

class Editor;
class ProcessBackend;
class OutputPlaces;
struct OutputLine;
class RecoveryKeeper;

// The state every command reads and writes: the platform profile, where the
// program lives, the current document and the JDK in use, plus the surfaces
// and effects the commands act through. The main window owns it for the run.
struct Workspace {
    Profile profile;

    QString javacName = QStringLiteral("javac");
    QString javaName = QStringLiteral("java");
    QString javawName = QStringLiteral("javaw");

    QString programPath;
    QString programDir;        // ends in the separator
    QString currentFile;
    QString fileDir;           // ends in the separator
    QString versionText;
    QString jdkSetting;
    QString jdkDir;            // no trailing separator
    QString jdkSettingRefused; // why jdk.ini's first line was not taken; empty when it was

    // Surfaces and effects.
    QWidget *mainWindow = nullptr;       // the MainWindow
    Editor *editor = nullptr;            // the main window's editor
    QPlainTextEdit *output = nullptr;    // the main window's output pane
    ProcessBackend *processes = nullptr; // where children start
    OutputPlaces *outputPlaces = nullptr; // lines of the pane that lead into the editor
    Dialogs *dialogs = nullptr;
    RecoveryKeeper *recovery = nullptr; // copies of text a command would lose

    // The "Jar+" window's caption once a command has set it (the document
    // just saved or started); the window shows it whenever it opens.
    std::optional<QString> jarPlusCaption;

    // The source whose class the last good compile made, by its bytes'
    // digest: a later save of the same bytes leaves that class current.
    struct CompiledSource {
        QString file;
        QByteArray digest;
    };
    CompiledSource lastGoodCompile;

    // The main window's caption.
    void setCaption(const QString &text) const;
    QString caption() const;
    // The output pane: replaced by one line (a command echo, a saved path).
    void showInOutput(const QString &text) const;
    void appendToOutput(const QString &text) const;
    // Puts one line below what the output pane shows.
    void sayLine(const QString &line) const;
    // Puts lines below what the output pane shows; those naming a place in
    // the editor lead there on a double-click or Enter.
    void sayLines(const QList<OutputLine> &lines) const;
    QString outputText() const;

    // A command is about to replace or drop the editor's text: its unsaved
    // text is kept in the recovery store first. False when no copy could be
    // written and the user chose to keep the text: the command ends there.
    bool keepUnsavedText() const;

    // Runs a command through the general error report: a failure shows one
    // message box and ends the command; the program goes on.
    bool run(const std::function<void()> &command) const;
    void reportError(const QString &text, const QString &detail = QString()) const;
    // A report whose detail has entries to go to; the entry activated, or -1.
    int reportError(const QString &text, const ReportDetail &detail) const;
};

} // namespace kelda
