// Every built-in program, put into the editor by its command and saved under
// the name the save dialog proposes, compiles with the real javac.
#include "templates/rules/project_templates.h"
#include "templates/template_browser.h"
#include "editor/editor.h"

#include "doubles.h"
#include "needed_tools.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kelda;
using namespace kelda::test;

namespace {

// Each row of compiles_data() gives compiles() one program to push through a fresh Harness. A row
// with an action triggers that command, and a row without one goes through the template window by
// its slot. The answer queued in the harness's dialogs then sends the save into a temporary
// folder, where javac() compiles the file. Its JavacRun keeps a javac that never started apart
// from one that rejected the source.
struct JavacRun {
    bool started = false;
    // Stays -1 when javac does not start, so the probe's test for 0 cannot take that for success.
    int exitCode = -1;
    QString output;
};

JavacRun javac(const QString &folder, const QString &file)
{
    JavacRun run;
    QProcess p;
    p.setWorkingDirectory(folder);
    // javac reports errors on stderr; merged, they reach output and so the failure message.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("javac"), {QStringLiteral("-encoding"), QStringLiteral("UTF-8"), QStringLiteral("-d"),
                                      QStringLiteral("classes"), file});
    run.started = p.waitForStarted(30000);
    if (!run.started)
        return run;
    p.waitForFinished(180000);
    // A crashed process has no meaningful exit code, so it counts as -1.
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.output = QString::fromUtf8(p.readAll());
    return run;
}

// Whether this JDK's javac resolves JavaFX without further options.
bool javacKnowsJavaFx()
{
    // The static makes the probe run once per process; the JavaFX rows after the first reuse its
    // answer.
    static const bool known = [] {
        QTemporaryDir dir;
        QFile file(dir.filePath("Probe.java"));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write("import javafx.application.Application;\npublic class Probe {}\n");
        // Flushes the buffered source to disk before javac reads it.
        file.close();
        return javac(dir.path(), "Probe.java").exitCode == 0;
    }();
    return known;
}

// Puts the program behind a title into the editor through the template window.
void useProjectTemplate(Harness &h, int slot)
{
    auto *templateBrowser = h.window().windows().templateBrowser;
    // The title has to narrow the list to a single entry, or row 0 might be another program.
    templateBrowser->findChild<QLineEdit *>("Edit1")->setText(str_item[slot]);
    auto *list = templateBrowser->findChild<QListWidget *>("ListBox1");
    QCOMPARE(list->count(), 1);
    list->setCurrentRow(0);
    templateBrowser->useTemplate();
}

} // namespace

class TemplateProgramsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        KELDA_NEEDS_TOOL(!QStandardPaths::findExecutable("javac").isEmpty(),
                         "no javac on the search path: a JDK is needed for these end-to-end runs");
    }

    void compiles_data()
    {
        QTest::addColumn<QString>("action");  // a template command, or "" for a project template
        // Index into str_item, read only when action is empty; command rows carry a 0 that nothing
        // uses.
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("className");
        QTest::addColumn<bool>("javaFx");
        QTest::newRow("console template") << "MenuItem10" << 0 << "Shablon" << false;
        QTest::newRow("window template") << "MenuItem11" << 0 << "HelloWorldGUI" << false;
        QTest::newRow("JavaFX template") << "MenuItem45" << 0 << "HelloWorldApplicationFX" << true;
        QTest::newRow("button demo") << "" << 1 << "ButtonDemo" << false;
        QTest::newRow("mouse adapter demo") << "" << 2 << "Adapters" << false;
        QTest::newRow("benchmark") << "" << 3 << "Benchmark" << false;
        QTest::newRow("first JavaFX program") << "" << 4 << "Main" << true;
        QTest::newRow("JavaFX button events") << "" << 5 << "Main" << true;
    }
    void compiles()
    {
        QFETCH(QString, action);
        QFETCH(int, slot);
        QFETCH(QString, className);
        QFETCH(bool, javaFx);
        if (javaFx && !javacKnowsJavaFx())
            QSKIP("this JDK has no JavaFX (javac cannot resolve javafx.application.Application)");

        Harness h;
        if (action.isEmpty())
            useProjectTemplate(h, slot);
        else
            h.trigger(action);

        // The first save proposes the class's file name; keep it.
        QTemporaryDir work;
        const QString folder = work.path();
        // Queued before the save is triggered, because the dialog asks during it. Only the folder
        // is put in front: a proposed "Shablon.java" becomes folder + "/Shablon.java", so the
        // comparison below still tests the proposed name.
        h.dialogs.fileAnswers.append([folder](FileDialog &d) {
            d.fileName = folder + QLatin1Char('/') + d.fileName;
            return true;
        });
        h.trigger("MenuItemSave");
        const QString file = className + ".java";
        QCOMPARE(h.ws().currentFile, folder + "/" + file);

        const JavacRun run = javac(folder, file);
        QVERIFY2(run.started, "javac did not start");
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        // With -d, a class in a package would land in a subfolder of classes, so this also
        // requires the default package.
        QVERIFY(QFile::exists(folder + "/classes/" + className + ".class"));
    }
};

// The harness works with widgets, so the guiless main would not do here.
QTEST_MAIN(TemplateProgramsTest)
#include "test_template_programs.moc"
