#pragma once

#include "workspace/dialogs.h"

class QAction;
class QWidget;

namespace kelda {

class AboutWindow;
class ErrorMarks;
class ExtraEntries;
class FindBar;
class JarExtrasWindow;
class JdkSettingsWindow;
class KeywordWindow;
class LineBar;
class ParticipantsWindow;
class TemplateBrowser;
struct Workspace;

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

// What the commands act on: the workspace and what the main window keeps for
// them. The main window owns it for the run.
struct CommandContext {
    Workspace &ws;
    ErrorMarks &errorMarks; // where the last compile found fault
    ExtraEntries &extraEntries; // the "Jar+" window edits them, the jar build packs them
    QWidget &outputArea;
    // The window's own file dialogs, each keeping its state between uses.
    FileDialog openDialog;
    FileDialog saveDialog;
    FileDialog htmlDialog;
    SecondaryWindows windows = {};
    QAction *outputToggle = nullptr; // the check entry that shows or hides the output area
    // The bars below the editor: find and replace, go to a line.
    FindBar *findBar = nullptr;
    LineBar *lineBar = nullptr;
    // Set by a command: the window closes once the command has ended (while
    // a command runs, the window stays).
    bool closeWhenDone = false;
};

// A command as its rows name it: a function of the context, or of the
// workspace alone, checked by the compiler; and the handler name that the
// control running it carries as its "handler" property.
struct Handler {
    using Run = void (*)(CommandContext &);
    using RunOnWorkspace = void (*)(Workspace &);

    Handler() = default;
    Handler(Run run, const char *name) : run(run), name(name) {}
    Handler(RunOnWorkspace run, const char *name) : runOnWorkspace(run), name(name) {}

    void operator()(CommandContext &context) const
    {
        if (run)
            run(context);
        else
            runOnWorkspace(context.ws);
    }

    Run run = nullptr;
    RunOnWorkspace runOnWorkspace = nullptr;
    const char *name = "";
};

} // namespace kelda
