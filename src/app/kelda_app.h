#pragma once

#include "app/main_window.h"

#include <functional>
#include <memory>

class QCoreApplication;

namespace kelda {

// The program: the seven windows, created in their fixed order. The main
// window comes first; the others are hidden until a command shows them.
class KeldaApp {
public:
    explicit KeldaApp(const Environment &env);
    ~KeldaApp();

    MainWindow &mainWindow() { return *m_mainWindow; }
    Workspace &workspace() { return m_mainWindow->workspace(); }

    // Shows the main window maximised; a file from the command line that
    // could not be read is reported once the window is up.
    void show();

private:
    std::unique_ptr<MainWindow> m_mainWindow;
};

// Qt's own texts (file and print dialogs, message-box buttons) in Russian,
// like the program's own, when the system has Qt's Russian catalogue; false
// when it has none, and Qt's texts stay as they are.
bool installQtTranslation(QCoreApplication &app);

// The program entry. `started`, when given, sees the program once its main
// window is shown (benchmarks hook in there).
int keldaMain(int argc, char **argv, const std::function<void(KeldaApp &)> &started = {});

} // namespace kelda
