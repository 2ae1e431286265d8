// The jar builder with the real javac, jar and java: the jar it makes runs with
// "java -jar" and holds the extra files and folders of file_dir.ini.
#include "process/process_runner.h"
#include "editor/editor.h"
#include "base/text_file.h"

#include "doubles.h"
#include "needed_tools.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace kelda;
using namespace kelda::test;

namespace {

// Runs a tool to its end in a folder; returns its output, stderr included.
QByteArray runTool(const QString &dir, const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    // A failed tool only logs a warning and never fails the test here, so callers have to check
    // what the tool should have left behind.
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        qWarning("%s failed: %s", qPrintable(program), p.readAll().constData());
    return p.readAll();
}

} // namespace

class JarBuildTest : public QObject {
    Q_OBJECT


private slots:

    void builtJarRunsAndHoldsTheExtras_data()
    {
        QTest::addColumn<QByteArray>("packageLine");
        QTest::addColumn<QStringList>("classEntries");
        // The entries are relative paths that serve twice: as files under the document's folder
        // after javac, and as names in the jar's listing.
        QTest::newRow("no package") << QByteArray() << QStringList{"Hello.class", "Helper.class"};
        QTest::newRow("package") << QByteArray("package demo.app;")
                                 << QStringList{"demo/app/Hello.class", "demo/app/Helper.class"};
    }
    void builtJarRunsAndHoldsTheExtras()
    {
        QFETCH(QByteArray, packageLine);
        QFETCH(QStringList, classEntries);
        KELDA_NEEDS_TOOL(!QStandardPaths::findExecutable("jar").isEmpty() && !QStandardPaths::findExecutable("javac").isEmpty(),
                         "no JDK on the search path");

        QTemporaryDir work;
        const QString doc = work.filePath("Проект с jar");
        // The jar runs from a folder with no class files of its own, and the relative "ran.txt"
        // lands there, apart from the build's files.
        const QString elsewhere = work.filePath("elsewhere");
        QVERIFY(QDir().mkpath(doc) && QDir().mkpath(elsewhere));
        // main needs Helper, so a jar without Helper.class would fail at run time and leave no
        // "ran.txt". With no package the first line is simply empty.
        const QList<QByteArray> source{
            packageLine,
            "public class Hello {",
            "    public static void main(String[] args) throws Exception {",
            "        java.nio.file.Files.writeString(java.nio.file.Path.of(\"ran.txt\"), new Helper().text());",
            "    }",
            "}",
            "class Helper { String text() { return \"привет\"; } }",
        };
        writeBytes(doc + "/Hello.java", joinLines(source, "\n"));
        QStringList javacArgs{"-encoding", "utf8", "Hello.java"};
        // With -d, javac creates the package's folders: "package demo.app;" gives
        // demo/app/Hello.class. Without it the class files would land beside the source.
        if (!packageLine.isEmpty())
            javacArgs = QStringList{"-d", "./"} + javacArgs;
        runTool(doc, "javac", javacArgs);
        for (const QString &c : classEntries)
            QVERIFY2(QFileInfo(doc + "/" + c).isFile(), qPrintable(c));
        writeBytes(doc + "/readme.txt", "read me\n");
        writeBytes(doc + "/my notes.txt", "notes\n");
        writeBytes(doc + "/data/inner.txt", "inner\n");
        // One name per line with CRLF ends: a plain file, a whole folder, and a name with a space
        // that must stay one entry.
        writeBytes(doc + "/file_dir.ini", "readme.txt\r\ndata\r\nmy notes.txt\r\n");

        Harness h("win", {}, {}, Harness::Processes::Real);
        QCOMPARE(h.ws().jdkDir, QString());
        h.ws().currentFile = doc + "/Hello.java";
        h.editor().setLines(source);
        h.trigger("MenuItemBuildJar");
        QVERIFY2(h.dialogs.errors.isEmpty(), qPrintable(h.dialogs.errors.join('\n')));
        // The build runs in a separate process, so the jar can be looked for only after this wait.
        h.realProcesses.waitForLast();
        QVERIFY(QFileInfo(doc + "/Hello.jar").isFile());

        // Files.writeString writes UTF-8, so the bytes compared below also show that the Cyrillic
        // literal survived compiling and packing.
        runTool(elsewhere, "java", {"-jar", doc + "/Hello.jar"});
        QCOMPARE(readBytes(elsewhere + "/ran.txt"), QByteArray("привет"));

        // "jar tf" prints one entry per line and ends folders with a slash, so "data/" is matched
        // as an entry apart from "data/inner.txt".
        const QStringList listing = QString::fromUtf8(runTool(doc, "jar", {"tf", "Hello.jar"})).split('\n', Qt::SkipEmptyParts);
        for (const QString &entry : classEntries + QStringList{"META-INF/MANIFEST.MF", "readme.txt", "data/",
                                                               "data/inner.txt", "my notes.txt"})
            QVERIFY2(listing.contains(entry), qPrintable(entry + " missing from " + listing.join(' ')));
        QVERIFY(!listing.contains("file_dir.ini"));
        QVERIFY(QFileInfo(doc + "/MYMANIFEST.MF").isFile()); // the manifest stays
    }
};

QTEST_MAIN(JarBuildTest)
#include "test_jar_build.moc"
