// The Linux packages as a school's admin and a pupil meet them: the Debian
// package unpacked into a root of its own (its files, its control fields,
// lintian and desktop-file-validate on it) and the portable folder unpacked
// into a Cyrillic folder with a blank; each started on a display of its own,
// where it shows its main window and takes its folder from its own path.
// The packages come from the fixture package_build (cpack).
#include "desktop_harness.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace kelda::desktop;

namespace {

struct Ran {
    bool ok = false;
    QString output; // standard output and errors, together
};

Ran runTool(const QString &program, const QStringList &arguments, const QString &folder = QString())
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (!folder.isEmpty())
        p.setWorkingDirectory(folder);
    p.start(program, arguments);
    Ran ran;
    if (!p.waitForStarted(10000))
        return ran;
    p.waitForFinished(300000);
    ran.output = QString::fromUtf8(p.readAll());
    ran.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return ran;
}

QString packageDir()
{
    return qEnvironmentVariable("KELDA_PACKAGE_DIR");
}

QString version()
{
    return qEnvironmentVariable("KELDA_PACKAGE_VERSION");
}

// The programs of the folder: kelda, and the console program where the
// build has one.
QStringList programs()
{
    QStringList names{"kelda"};
    if (QFileInfo::exists(qEnvironmentVariable("KELDA_TEST_PROGRAM_DIR") + "/kelda-console"))
        names << "kelda-console";
    return names;
}

// Every file and link below the root, relative to it, sorted.
QStringList filesBelow(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next().mid(root.size());
    files.sort();
    return files;
}

// The window's title as xprop prints it: NAME(UTF8_STRING) = "title".
QString title(Desktop &desktop, const QString &window)
{
    const QString line = desktop.property(window, "_NET_WM_NAME");
    const int start = line.indexOf('"');
    return start < 0 ? QString() : line.mid(start + 1, line.lastIndexOf('"') - start - 1);
}

} // namespace

class PackagesTest : public QObject {
    Q_OBJECT

    Desktop m_desktop;

private slots:
    void initTestCase()
    {
        QVERIFY2(!packageDir().isEmpty() && !version().isEmpty(), "run through ctest: the packages come from package_build");
        QVERIFY2(m_desktop.start(), qPrintable(m_desktop.error()));
    }

    void debianPackage()
    {
        const QString deb = packageDir() + "/kelda_" + version() + "_amd64.deb";
        QVERIFY2(QFileInfo(deb).isFile(), qPrintable(deb));

        // The control fields: dependencies from the linked libraries, a JDK
        // and a terminal recommended.
        const Ran fields = runTool("dpkg-deb", {"-f", deb});
        QVERIFY2(fields.ok, qPrintable(fields.output));
        auto field = [&](const QString &name) {
            const QRegularExpression re("^" + name + ": (.*)$", QRegularExpression::MultilineOption);
            return re.match(fields.output).captured(1).trimmed();
        };
        QCOMPARE(field("Package"), QString("kelda"));
        QCOMPARE(field("Version"), version());
        QCOMPARE(field("Architecture"), QString("amd64"));
        for (const char *library : {"libc6", "libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6printsupport6",
                                    "libqscintilla2-qt6-15", "libstdc++6"})
            QVERIFY2(field("Depends").contains(QLatin1String(library)), qPrintable(field("Depends")));
        QCOMPARE(field("Recommends"), QString("default-jdk | java-sdk, x-terminal-emulator"));
        QVERIFY(!field("Description").isEmpty());

        // The files, exactly.
        QTemporaryDir root;
        const Ran unpacked = runTool("dpkg-deb", {"-x", deb, root.path()});
        QVERIFY2(unpacked.ok, qPrintable(unpacked.output));
        QStringList expected{"/usr/bin/kelda", "/usr/lib/kelda/key_java.ini", "/usr/share/applications/kelda.desktop",
                             "/usr/share/doc/kelda/changelog.gz", "/usr/share/doc/kelda/copyright",
                             "/usr/share/icons/hicolor/scalable/apps/kelda.svg", "/usr/share/man/man1/kelda.1.gz"};
        for (const QString &program : programs())
            expected << "/usr/lib/kelda/" + program;
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
            expected << QString("/usr/share/icons/hicolor/%1x%1/apps/kelda.png").arg(size);
        expected.sort();
        QCOMPARE(filesBelow(root.path()), expected);

        const QFileInfo command(root.path() + "/usr/bin/kelda");
        QVERIFY(command.isSymLink());
        QCOMPARE(command.symLinkTarget(), QFileInfo(root.path() + "/usr/lib/kelda/kelda").canonicalFilePath());
        for (const QString &program : programs()) {
            const Ran kind = runTool("file", {root.path() + "/usr/lib/kelda/" + program});
            QVERIFY2(kind.output.contains(", stripped"), qPrintable(kind.output));
        }
        for (int size : {16, 256}) {
            const QImage icon(root.path() + QString("/usr/share/icons/hicolor/%1x%1/apps/kelda.png").arg(size));
            QCOMPARE(icon.size(), QSize(size, size));
        }

        // The menu entry as the desktop reads it.
        const QString entry = root.path() + "/usr/share/applications/kelda.desktop";
        const Ran valid = runTool("desktop-file-validate", {entry});
        QVERIFY2(valid.ok && !valid.output.contains("error") && !valid.output.contains("warning"),
                 qPrintable(valid.output));
        const QByteArray entryText = readFile(entry);
        for (const char *line : {"Exec=kelda %f\n", "Icon=kelda\n", "MimeType=text/x-java;\n",
                                 "Categories=Education;Development;"})
            QVERIFY2(entryText.contains(line), line);
        QVERIFY(entryText.contains("GenericName[ru]=Редактор Java\n"));
        QVERIFY(entryText.contains("Comment[ru]=Редактор"));

        // lintian: no error and no warning.
        const Ran lint = runTool("lintian", {"--tag-display-limit", "0", deb});
        QVERIFY2(lint.ok, qPrintable(lint.output));
        for (const QString &line : lint.output.split('\n'))
            QVERIFY2(!line.startsWith("E: ") && !line.startsWith("W: "), qPrintable(lint.output));

        // The command on the search path starts the program, which takes its
        // folder from its own path, not from the link's.
        m_desktop.setProgram(root.path() + "/usr/bin/kelda");
        Kelda kelda(m_desktop);
        QVERIFY2(kelda.start(), qPrintable(kelda.error()));
        QCOMPARE(title(m_desktop, kelda.mainWindow()),
                 QFileInfo(root.path() + "/usr/lib/kelda").canonicalFilePath() + "/");
    }

    void portableFolder()
    {
        const QString name = "kelda-" + version() + "-linux-x86_64";
        const QString archive = packageDir() + "/" + name + ".tar.gz";
        QVERIFY2(QFileInfo(archive).isFile(), qPrintable(archive));

        QTemporaryDir temporary;
        const QString place = temporary.path() + "/Уроки Java";
        QVERIFY(QDir().mkpath(place));
        const Ran unpacked = runTool("tar", {"-xzf", archive}, place);
        QVERIFY2(unpacked.ok, qPrintable(unpacked.output));
        QStringList expected{"/" + name + "/key_java.ini"};
        for (const QString &program : programs())
            expected << "/" + name + "/" + program;
        expected.sort();
        QCOMPARE(filesBelow(place), expected);

        const QString folder = place + "/" + name + "/";
        m_desktop.setProgram(folder + "kelda");
        Kelda kelda(m_desktop);
        QVERIFY2(kelda.start(), qPrintable(kelda.error()));
        QCOMPARE(title(m_desktop, kelda.mainWindow()), folder);

        // What it keeps, it keeps beside itself: the quick start's first.java.
        QVERIFY(m_desktop.keys({"ctrl+f"}));
        QVERIFY2(waitFor([&] { return QFileInfo(folder + "first.java").isFile(); }),
                 qPrintable(filesBelow(place).join(' ')));
    }
};

QTEST_GUILESS_MAIN(PackagesTest)
#include "test_packages.moc"
