#pragma once

#include "app/main_window.h"

#include <QStringList>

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
// like the program's own, when Qt's Russian catalogue is found; false when
// it is not, and Qt's texts stay as they are.
bool installQtTranslation(QCoreApplication &app);
// Where that catalogue is looked for, first to last: translations/ beside
// the program (the Windows program folder carries its own copy), then Qt's
// own folder of translations (the system's Qt on Linux).
QStringList qtTranslationFolders();

// The program entry. `started`, when given, sees the program once its main
// window is shown (benchmarks hook in there).
int keldaMain(int argc, char **argv, const std::function<void(KeldaApp &)> &started = {});

} // namespace kelda
