#include "app/kelda_app.h"

#include "app/about_windows.h"
#include "app/command_map.h"
#include "editing/keyword_window.h"
#include "packaging/jar_extras_window.h"
#include "templates/template_browser.h"
#include "toolchain/jdk_settings_window.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>

namespace kelda {

KeldaApp::KeldaApp(const Environment &env) : m_form1(std::make_unique<TForm1>(env))
{
    TForm1 &main = *m_form1;
    Workspace &ws = main.workspace();
    SecondaryWindows windows;
    windows.form2 = new TForm2(ws, main.extraEntries(), &main);
    windows.form3 = new TForm3(ws, &main);
    windows.form4 = new TForm4(ws, &main);
    windows.form5 = new TForm5(ws, &main);
    windows.form6 = new TForm6(*windows.form5, &main);
    windows.form7 = new TForm7(ws, &main);
    main.setWindows(windows);
}

KeldaApp::~KeldaApp() = default;

void KeldaApp::show()
{
    m_form1->showMaximized();
    if (!m_form1->startupError().isEmpty()) {
        TForm1 *form = m_form1.get();
        QTimer::singleShot(0, form, [form]() { form->workspace().reportError(form->startupError()); });
    }
}

bool installQtTranslation(QCoreApplication &app)
{
    auto *translator = new QTranslator(&app);
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // The exact file only: no fallback to a catalogue of another language.
    if (!translator->load(QStringLiteral("qtbase_ru.qm"), dir, QStringLiteral("")) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

int keldaMain(int argc, char **argv, const std::function<void(KeldaApp &)> &started)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(texts::applicationTitle);
    installQtTranslation(app);

    Environment env;
    env.arguments = QApplication::arguments();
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
