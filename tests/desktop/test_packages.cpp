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
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

#include <unistd.h>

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

// The processes of a user running a program of that name.
QStringList processesOf(uint user, const QString &name)
{
    QStringList found;
    for (const QString &pid : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QFileInfo entry("/proc/" + pid);
        if (entry.ownerId() == user && readFile(entry.filePath() + "/comm").trimmed() == name.toUtf8())
            found << pid;
    }
    return found;
}

} // namespace

class PackagesTest : public QObject {
    Q_OBJECT

    Desktop m_desktop;

private slots:
    void initTestCase()
    {
        // The tools it reads (xprop, dpkg) write the Cyrillic folder as it is,
        // whatever the locale the tests were started in.
        qputenv("LC_ALL", "C.UTF-8");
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
        // Qt's Russian texts for the file and print dialogs; a JDK, and a
        // terminal that starts on any desktop before any other.
        QVERIFY2(field("Depends").split(", ").contains("qt6-translations-l10n"), qPrintable(field("Depends")));
        QCOMPARE(field("Recommends"), QString("default-jdk | java-sdk, xterm | x-terminal-emulator"));
        QVERIFY(!field("Description").isEmpty());

        // The files, exactly.
        QTemporaryDir root;
        const Ran unpacked = runTool("dpkg-deb", {"-x", deb, root.path()});
        QVERIFY2(unpacked.ok, qPrintable(unpacked.output));
        QStringList expected{"/usr/bin/kelda", "/usr/lib/kelda/key_java.ini", "/usr/lib/kelda/third-party-notices.txt",
                             "/usr/share/applications/kelda.desktop",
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

        // The licence, machine-readable: Kelda's own, and the libraries'
        // named; their notices beside the program.
        const QByteArray copyright = readFile(root.path() + "/usr/share/doc/kelda/copyright");
        QVERIFY2(copyright.startsWith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"),
                 copyright.constData());
        QVERIFY(copyright.contains("\nFiles: *\nCopyright: 2026 The Kelda developers\nLicense: GPL-3.0-or-later\n"));
        QVERIFY(copyright.contains("\nLicense: GPL-3.0-or-later\n This program is free software"));
        QVERIFY(copyright.contains("\"/usr/share/common-licenses/GPL-3\""));
        for (const char *named : {"Qt 6 libraries (LGPL-3.0)", "QScintilla (GPL-3.0)", "third-party-notices.txt"})
            QVERIFY2(copyright.simplified().contains(named), named);
        const QByteArray notices = readFile(root.path() + "/usr/lib/kelda/third-party-notices.txt");
        for (const char *named : {"GPL-3.0", "Qt 6", "LGPL-3.0", "QScintilla", "Scintilla"})
            QVERIFY2(notices.contains(named), named);

        // Installed and purged: what the README has an admin add beside the
        // program goes with the package, and the folder with it. dpkg works
        // on a root of its own, with the package's scripts run on it.
        QTemporaryDir system;
        QVERIFY(QDir().mkpath(system.path() + "/var/lib/dpkg/updates") && QDir().mkpath(system.path() + "/var/lib/dpkg/info"));
        writeFile(system.path() + "/var/lib/dpkg/status", QByteArray());
        const QStringList dpkg{"--root=" + system.path(), "--force-script-chrootless", "--force-depends", "--force-not-root"};
        const Ran installed = runTool("dpkg", dpkg + QStringList{"-i", deb});
        QVERIFY2(installed.ok, qPrintable(installed.output));
        writeFile(system.path() + "/usr/lib/kelda/jdk.ini", "/usr/lib/jvm/java-17-openjdk-amd64\n");
        writeFile(system.path() + "/usr/lib/kelda/first.java", "public class first {}\n");
        const Ran purged = runTool("dpkg", dpkg + QStringList{"--purge", "kelda"});
        QVERIFY2(purged.ok, qPrintable(purged.output));
        QVERIFY2(!QFileInfo::exists(system.path() + "/usr/lib/kelda"), qPrintable(filesBelow(system.path()).join(' ')));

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
        QStringList expected{"/" + name + "/key_java.ini", "/" + name + "/LICENSE.txt", "/" + name + "/LGPL-3.txt",
                             "/" + name + "/third-party-notices.txt"};
        for (const QString &program : programs())
            expected << "/" + name + "/" + program;
        expected.sort();
        QCOMPARE(filesBelow(place), expected);
        QVERIFY(readFile(place + "/" + name + "/LICENSE.txt").contains("GNU GENERAL PUBLIC LICENSE\n                       Version 3"));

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

    // The package as a class has it: installed by root, started by a pupil
    // who may not write the program folder. The quick start gives the pupil
    // a first.java of their own, F7 compiles it there and F9 runs it in a
    // terminal.
    void pupilWithoutRightsToTheProgramFolder()
    {
        if (::geteuid() != 0)
            QSKIP("the pupil is another user: run as root");
        for (const char *tool : {"setpriv", "env", "xterm", "javac", "java"})
            if (QStandardPaths::findExecutable(tool).isEmpty())
                QSKIP(qPrintable(QString("no %1 here").arg(tool)));

        QTemporaryDir system;
        QVERIFY(QFile::setPermissions(system.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                         | QFile::ReadOther | QFile::ExeOther));
        const QString deb = packageDir() + "/kelda_" + version() + "_amd64.deb";
        const Ran unpacked = runTool("dpkg-deb", {"-x", deb, system.path()});
        QVERIFY2(unpacked.ok, qPrintable(unpacked.output));
        const QString programFolder = system.path() + "/usr/lib/kelda";
        const QStringList adminFiles = filesBelow(programFolder);

        // The pupil (nobody), with a home of their own, and the only tools
        // found: xterm and the JDK.
        constexpr int kPupil = 65534;
        QTemporaryDir home;
        QVERIFY(::chown(QFile::encodeName(home.path()).constData(), kPupil, kPupil) == 0);
        const QString tools = system.path() + "/tools";
        QVERIFY(QDir().mkpath(tools));
        for (const char *tool : {"xterm", "javac", "java"})
            QVERIFY(QFile::link(QStandardPaths::findExecutable(tool), tools + "/" + tool));
        const QString asPupil = system.path() + "/as-pupil";
        QVERIFY(writeFile(asPupil, "#!/bin/sh\nexec " + QFile::encodeName(QStandardPaths::findExecutable("setpriv"))
                                       + " --reuid=65534 --regid=65534 --clear-groups "
                                       + QFile::encodeName(QStandardPaths::findExecutable("env"))
                                       + " -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_RUNTIME_DIR HOME='" + QFile::encodeName(home.path())
                                       + "' XDG_DATA_HOME='" + QFile::encodeName(home.path()) + "/.local/share' '"
                                       + QFile::encodeName(system.path()) + "/usr/bin/kelda' \"$@\"\n"));
        QVERIFY(QFile::setPermissions(asPupil, QFile::ReadOwner | QFile::ExeOwner));
        const QString path = qEnvironmentVariable("PATH");
        m_desktop.setVariable("PATH", tools);
        auto restore = qScopeGuard([&] { m_desktop.setVariable("PATH", path); });
        m_desktop.setProgram(asPupil);

        Kelda kelda(m_desktop);
        QVERIFY2(kelda.start(), qPrintable(kelda.error()));
        QCOMPARE(title(m_desktop, kelda.mainWindow()), QFileInfo(programFolder).canonicalFilePath() + "/");

        const QString first = home.path() + "/Kelda/first.java";
        QVERIFY(m_desktop.keys({"ctrl+f"}));
        QVERIFY2(waitFor([&] { return QFileInfo(first).isFile(); }), qPrintable(filesBelow(home.path()).join(' ')));
        QCOMPARE(QFileInfo(first).ownerId(), uint(kPupil));

        QVERIFY(m_desktop.keys({"F7"}));
        QVERIFY2(waitFor([&] { return QFileInfo(home.path() + "/Kelda/first.class").isFile(); }, 120000),
                 qPrintable(filesBelow(home.path()).join(' ')));

        QVERIFY(m_desktop.keys({"F9"}));
        const QString terminal = kelda.waitForOtherWindow();
        QVERIFY2(!terminal.isEmpty(), "no terminal window opened");
        // The pupil's program runs in it as the pupil, and waits for a line;
        // then the console waits for Enter.
        QVERIFY2(waitFor([] { return !processesOf(kPupil, "java").isEmpty(); }, 60000), "java did not start");
        QVERIFY(m_desktop.keys({"Return"}));
        QVERIFY2(waitFor([] { return processesOf(kPupil, "java").isEmpty(); }, 60000), "the program did not end");
        QVERIFY(waitFor([&] {
            m_desktop.keys({"Return"});
            return kelda.waitForMainWindowActive();
        }));

        QCOMPARE(filesBelow(programFolder), adminFiles);
    }
};

QTEST_GUILESS_MAIN(PackagesTest)
#include "test_packages.moc"
