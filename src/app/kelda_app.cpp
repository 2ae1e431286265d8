#include "app/kelda_app.h"

#include "app/about_windows.h"
#include "app/command_map.h"
#include "app/kelda_style.h"
#include "app/tool_icons.h"
#include "base/rules/paths.h"
#include "completion/keyword_window.h"
#include "packaging/jar_extras_window.h"
#include "templates/template_browser.h"
#include "toolchain/jdk_settings_window.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>

namespace kelda {

KeldaApp::KeldaApp(const Environment &env) : m_mainWindow(std::make_unique<MainWindow>(env))
{
    MainWindow &main = *m_mainWindow;
    Workspace &ws = main.workspace();
    SecondaryWindows windows;
    windows.jarExtras = new JarExtrasWindow(ws, main.extraEntries(), &main);
    windows.jdkSettings = new JdkSettingsWindow(ws, &main);
    windows.keywords = new KeywordWindow(ws, &main);
    windows.about = new AboutWindow(ws, &main);
    // Needs the about window created just before, whose box it reads. Both are children of the
    // main window, which deletes them.
    windows.participants = new ParticipantsWindow(*windows.about, &main);
    windows.templateBrowser = new TemplateBrowser(ws, &main);
    main.setWindows(windows);
}

KeldaApp::~KeldaApp() = default;

void KeldaApp::show()
{
    m_mainWindow->showMaximized();
    if (!m_mainWindow->startupError().isEmpty()) {
        MainWindow *form = m_mainWindow.get();
        QTimer::singleShot(0, form, [form]() { form->workspace().reportError(form->startupError()); });
    }
}

QStringList qtTranslationFolders()
{
    return {QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

bool installQtTranslation(QCoreApplication &app)
{
    // Installing a translator does not pass ownership, so the application is its parent and keeps
    // it alive; without a catalogue it is deleted here.
    auto *translator = new QTranslator(&app);
    for (const QString &dir : qtTranslationFolders()) {
        // The exact file only: no fallback to a catalogue of another language.
        if (translator->load(QStringLiteral("qtbase_ru.qm"), dir, QStringLiteral("")) &&
            QCoreApplication::installTranslator(translator))
            return true;
    }
    delete translator;
    return false;
}

int keldaMain(int argc, char **argv, const std::function<void(KeldaApp &)> &started)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(texts::applicationTitle);
    installQtTranslation(app);
    installKeldaStyle();
    // The icon the window manager and the task bar show, the desktop's own.
    QApplication::setWindowIcon(toolIcon(ToolIcon::Program));

    Environment env;
    env.arguments = QApplication::arguments();
#ifdef Q_OS_UNIX
    // The file named on the command line as its bytes are: Qt's decoding
    // loses a byte that is no part of UTF-8, and the file with it.
    for (int i = 1; i < argc && i < env.arguments.size(); ++i)
        env.arguments[i] = fileNameFromBytes(QByteArray(argv[i]));
#endif
    // The program's own full path, as the system reports it.
    QString self = QApplication::applicationFilePath();
    if (Profile::builtIn().isWin())
        self = QDir::toNativeSeparators(self);
    if (env.arguments.isEmpty())
        env.arguments << self;
    else
        env.arguments[0] = self;

    KeldaApp kelda(env);
    kelda.show();
    if (started)
        started(kelda);
    return app.exec();
}

} // namespace kelda
