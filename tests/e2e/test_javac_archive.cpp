// javac's archive with real JDKs: made in the background, then used; what
// javac writes and says is the same with it as without; a damaged archive
// still compiles and is made again; the runs are low and end with Kelda.
// Failures of the making itself run against a stand-in javac.
#include "compile_run/javac_archive.h"
#include "compile_run/rules/javac_speedup.h"

#include "needed_tools.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QDeadlineTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_LINUX
#include <csignal>
#include <unistd.h>
#endif

using namespace kelda;

namespace {

const QStringList english{"JAVA_TOOL_OPTIONS=-Duser.language=en -Duser.country=US"};
constexpr int makingTimeoutMs = 240000;

// The JDKs to try: the one on the search path, and one with an AOT cache
// (24 or newer) where the machine has one among its JDKs.
QStringList jdkFolders()
{
    QStringList folders;
    if (const auto onPath = findJavacJdk(Profile::builtIn(), QString(), [](const QString &name) {
            return QStandardPaths::findExecutable(name);
        }))
        folders << onPath->folder;
    for (const QString &root : {QStringLiteral("/usr/lib/jvm"), QStringLiteral("/opt")}) {
        for (const QFileInfo &entry : QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const auto jdk = findJavacJdk(Profile::builtIn(), entry.absoluteFilePath(), {});
            if (jdk && archiveForm(jdk->release) == ArchiveForm::AotCache
                && QFileInfo(jdk->javac).isExecutable()) {
                folders << entry.absoluteFilePath();
                return folders;
            }
        }
    }
    return folders;
}

// A pupil's program with a warning, and one with errors.
const QByteArray goodProgram = R"(import java.util.ArrayList;
import java.util.List;

public class Marks {
    static double average(List<Integer> marks) {
        int sum = 0;
        for (int m : marks) {
            sum += m;
        }
        return marks.isEmpty() ? 0 : (double) sum / marks.size();
    }

    public static void main(String[] args) {
        List<Integer> marks = new ArrayList<>();
        List raw = marks;
        raw.add(5);
        marks.add(4);
        Runnable r = () -> System.out.println("Средний балл: " + average(marks));
        r.run();
    }
}
)";
const QByteArray badProgram = R"(public class Broken {
    public static void main(String[] args) {
        int count = "пять";
        System.out.println(cout);
    }
}
)";

struct Compiled {
    QByteArray output; // merged, without the runtime's "Picked up" notice
    int exitCode = -1;
    QMap<QString, QByteArray> classes;
};

Compiled compile(const QString &javac, const QString &folder, const QString &source, const QStringList &environment)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QFile::copy(source, folder + "/" + QFileInfo(source).fileName());
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("JAVA_TOOL_OPTIONS");
    for (const QString &entry : environment)
        env.insert(entry.section('=', 0, 0), entry.section('=', 1));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(javac, {"-encoding", "utf8", "-Xlint:unchecked", QFileInfo(source).fileName()});
    Compiled c;
    if (!p.waitForFinished(120000))
        return c;
    c.exitCode = p.exitCode();
    for (const QByteArray &line : p.readAllStandardOutput().split('\n'))
        if (!line.startsWith("Picked up JAVA_TOOL_OPTIONS:"))
            c.output += line + '\n';
    QDirIterator it(folder, QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.endsWith(".java")) {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            c.classes.insert(QFileInfo(path).fileName(), f.readAll());
        }
    }
    return c;
}

#ifdef Q_OS_LINUX
struct ProcessState {
    char state = '?'; // R, S, T (stopped), ...
    int nice = 0;
};

// The processes whose environment holds `text`.
QMap<int, ProcessState> processesWith(const QByteArray &text)
{
    QMap<int, ProcessState> found;
    for (const QString &name : QDir("/proc").entryList(QDir::Dirs)) {
        bool number = false;
        const int pid = name.toInt(&number);
        if (!number || pid == int(::getpid()))
            continue;
        QFile environ("/proc/" + name + "/environ");
        if (!environ.open(QIODevice::ReadOnly) || !environ.readAll().contains(text))
            continue;
        QFile stat("/proc/" + name + "/stat");
        stat.open(QIODevice::ReadOnly);
        const QByteArray line = stat.readAll();
        // After ") ": state, ppid, pgrp, session, tty, tpgid, flags, minflt, cminflt,
        // majflt, cmajflt, utime, stime, cutime, cstime, priority, nice.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.value(0) == "Z")
            continue;
        found.insert(pid, ProcessState{fields.value(0).isEmpty() ? '?' : fields.value(0).at(0), fields.value(16).toInt()});
    }
    return found;
}
#endif

QStringList leftovers(const QString &cacheFolder)
{
    QStringList names = QDir(cacheFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    names.removeIf([](const QString &n) { return n.endsWith(".jsa") || n.endsWith(".aot") || n.endsWith(".ok") || n.endsWith(".lock"); });
    return names;
}

bool waitSettled(QSignalSpy &spy, int count = 1)
{
    QDeadlineTimer deadline(makingTimeoutMs);
    while (spy.count() < count && !deadline.hasExpired())
        QTest::qWait(20);
    return spy.count() >= count;
}

#ifdef Q_OS_LINUX
// A stand-in javac: a JDK folder whose javac logs its JAVA_TOOL_OPTIONS and
// writes the archive it is asked for, or fails when the file "fail" is there.
QString standInJdk(const QString &folder)
{
    QDir().mkpath(folder + "/bin");
    QDir().mkpath(folder + "/lib");
    QFile release(folder + "/release");
    release.open(QIODevice::WriteOnly);
    release.write("JAVA_VERSION=\"17.0.99\"\n");
    QFile modules(folder + "/lib/modules");
    modules.open(QIODevice::WriteOnly);
    modules.write("modules");
    QFile javac(folder + "/bin/javac");
    javac.open(QIODevice::WriteOnly);
    javac.write("#!/bin/sh\n"
                "here=$(dirname \"$0\")\n"
                "echo \"$JAVA_TOOL_OPTIONS|$*\" >> \"$here/../log\"\n"
                "[ -e \"$here/../fail\" ] && exit 1\n"
                "[ -e \"$here/../slow\" ] && sleep 2\n"
                "out=$(echo \"$JAVA_TOOL_OPTIONS\" | sed -n 's/.*-XX:ArchiveClassesAtExit=\\([^ ]*\\).*/\\1/p')\n"
                "[ -n \"$out\" ] && echo archive > \"$out\"\n"
                "exit 0\n");
    javac.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

QByteArrayList logLines(const QString &jdk)
{
    QFile log(jdk + "/log");
    if (!log.open(QIODevice::ReadOnly))
        return {};
    QByteArrayList lines = log.readAll().split('\n');
    lines.removeAll(QByteArray());
    return lines;
}
#endif

} // namespace

class JavacArchiveEndToEnd : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    QStringList m_jdks;

    QString cache(const QString &name) const { return m_tmp.path() + "/cache " + name; }

    QString writeSource(const QString &name, const QByteArray &text)
    {
        const QString path = m_tmp.path() + "/sources/" + name;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        m_jdks = jdkFolders();
    }

    void madeThenUsed_data()
    {
        QTest::addColumn<QString>("jdkDir");
        KELDA_NEEDS_TOOL(!m_jdks.isEmpty(), "no JDK here");
        // The JDK on the search path as Kelda's empty choice gets it, and each by its folder.
        QTest::newRow("search path") << QString();
        for (const QString &folder : m_jdks)
            QTest::newRow(qPrintable(folder)) << folder;
    }
    // Made at the lowest priority into the cache, then used: javac writes the
    // same class files and says the same, byte for byte.
    void madeThenUsed()
    {
        QFETCH(QString, jdkDir);
        const QString folder = cache(QString::number(qHash(jdkDir)) + " Кэш");
        JavacArchive archive(Profile::builtIn(), folder);
        QVERIFY(archive.readyArchive(jdkDir).isEmpty());
        const QStringList before = archive.startEnvironment(jdkDir, english);
        QVERIFY(!before.join(' ').contains("SharedArchiveFile") && !before.join(' ').contains("AOTCache"));
        QVERIFY2(before.join(' ').contains("-XX:TieredStopAtLevel=1 -XX:+UseSerialGC"), qPrintable(before.join(' ')));

        QSignalSpy settled(&archive, &JavacArchive::settled);
        archive.prepare(jdkDir, english);
        QVERIFY(archive.isBusy());
#ifdef Q_OS_LINUX
        // The run in progress sits at the lowest priority.
        QTRY_VERIFY_WITH_TIMEOUT(!processesWith(folder.toUtf8()).isEmpty() || settled.count() > 0, 60000);
        for (const ProcessState &run : processesWith(folder.toUtf8()))
            QCOMPARE(run.nice, 19);
#endif
        QVERIFY(waitSettled(settled));
        QCOMPARE(settled.first().at(1).toBool(), true);
        const QString made = archive.readyArchive(jdkDir);
        QVERIFY(!made.isEmpty());
        QCOMPARE(settled.first().at(0).toString(), made);
        QVERIFY(QFileInfo(made).size() > 1000000);
        QCOMPARE(leftovers(folder), QStringList());
        QVERIFY(!archive.isBusy());

        const QStringList with = archive.startEnvironment(jdkDir, english);
        QCOMPARE(with.size(), 1);
        QVERIFY2(with[0].endsWith(" -Duser.language=en -Duser.country=US"), qPrintable(with[0]));
        QVERIFY2(with[0].contains(made), qPrintable(with[0]));

        const auto jdk = findJavacJdk(Profile::builtIn(), jdkDir, [](const QString &n) { return QStandardPaths::findExecutable(n); });
        QVERIFY(jdk);
        for (const QString &source : {writeSource("Marks.java", goodProgram), writeSource("Broken.java", badProgram)}) {
            const Compiled bare = compile(jdk->javac, m_tmp.path() + "/bare", source, english);
            const Compiled fast = compile(jdk->javac, m_tmp.path() + "/fast", source, with);
            QVERIFY(bare.exitCode >= 0);
            QCOMPARE(fast.exitCode, bare.exitCode);
            QCOMPARE(fast.output, bare.output);
            QCOMPARE(fast.classes, bare.classes);
            if (source.endsWith("Marks.java")) {
                QCOMPARE(bare.classes.size(), 1);
                QVERIFY(bare.output.contains("warning: [unchecked]"));
            } else {
                QVERIFY(bare.classes.isEmpty());
                QVERIFY(bare.output.contains("error: incompatible types"));
                QVERIFY(bare.output.contains("error: cannot find symbol"));
            }
        }

        // The next start checks it and keeps it.
        const QDateTime written = QFileInfo(made).lastModified();
        archive.prepare(jdkDir, english);
        QVERIFY(waitSettled(settled, 2));
        QCOMPARE(settled.last().at(1).toBool(), true);
        QCOMPARE(QFileInfo(made).lastModified(), written);
    }

    // Cut short, the archive is not handed to javac (JDK 17 would crash on
    // it) and is made again; changed inside, the check at the next start
    // finds it and it is made again; a crash of javac's JVM drops it.
    void damagedArchive()
    {
        KELDA_NEEDS_TOOL(!m_jdks.isEmpty(), "no JDK here");
        const QString jdkDir = m_jdks.first();
        const QString folder = cache("damaged");
        JavacArchive archive(Profile::builtIn(), folder);
        QSignalSpy settled(&archive, &JavacArchive::settled);
        archive.prepare(jdkDir, english);
        QVERIFY(waitSettled(settled));
        const QString made = archive.readyArchive(jdkDir);
        QVERIFY(!made.isEmpty());
        const auto jdk = findJavacJdk(Profile::builtIn(), jdkDir, {});
        const QString source = writeSource("Marks.java", goodProgram);
        const Compiled bare = compile(jdk->javac, m_tmp.path() + "/bare", source, english);

        QFile::setPermissions(made, QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(QFile::resize(made, 100000));
        QVERIFY(archive.readyArchive(jdkDir).isEmpty());
        const QStringList cut = archive.startEnvironment(jdkDir, english);
        QVERIFY(!cut.join(' ').contains(made));
        const Compiled withCut = compile(jdk->javac, m_tmp.path() + "/cut", source, cut);
        QCOMPARE(withCut.output, bare.output);
        QCOMPARE(withCut.classes, bare.classes);
        archive.prepare(jdkDir, english);
        QVERIFY(waitSettled(settled, 2));
        QCOMPARE(settled.last().at(1).toBool(), true);
        QVERIFY(QFileInfo(made).size() > 1000000);

        // Bytes changed, the size as recorded.
        QFile::setPermissions(made, QFile::ReadOwner | QFile::WriteOwner);
        QFile file(made);
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.seek(file.size() / 2);
        QByteArray middle = file.read(4096);
        for (char &c : middle)
            c = char(~c);
        file.seek(file.size() / 2);
        file.write(middle);
        file.close();
        QVERIFY(!archive.readyArchive(jdkDir).isEmpty());
        archive.prepare(jdkDir, english);
        QVERIFY(waitSettled(settled, 3));
        QCOMPARE(settled.last().at(1).toBool(), true);
        QFile again(made);
        QVERIFY(again.open(QIODevice::ReadOnly));
        again.seek(again.size() / 2);
        QVERIFY(again.read(4096) != middle);
        again.close();

        ChildEnd crash;
        crash.kind = ChildEnd::Kind::Exited;
        crash.exitCode = 134;
        crash.output = "#\n# A fatal error has been detected by the Java Runtime Environment:\n";
        ChildEnd failed;
        failed.exitCode = 1;
        failed.output = "Marks.java:3: error: ';' expected\n1 error\n";
        QVERIFY(!archive.compileEnded(jdkDir, english, failed));
        QVERIFY(!archive.readyArchive(jdkDir).isEmpty());
        QVERIFY(archive.compileEnded(jdkDir, english, crash));
        QVERIFY(archive.readyArchive(jdkDir).isEmpty());
        // Without the archive the compile is as bare javac's.
        const Compiled withoutIt = compile(jdk->javac, m_tmp.path() + "/again", source,
                                       archive.startEnvironment(jdkDir, english));
        QCOMPARE(withoutIt.classes, bare.classes);
        QVERIFY(waitSettled(settled, 4));
        QCOMPARE(settled.last().at(1).toBool(), true);
        QVERIFY(!archive.readyArchive(jdkDir).isEmpty());
        QCOMPARE(leftovers(folder), QStringList());
    }

#ifdef Q_OS_LINUX
    // Kelda's end, orderly or killed, ends the run and leaves no process.
    void runEndsWithKelda()
    {
        KELDA_NEEDS_TOOL(!m_jdks.isEmpty(), "no JDK here");
        const QString folder = cache("ends");
        {
            JavacArchive archive(Profile::builtIn(), folder);
            archive.prepare(m_jdks.first(), english);
            QTRY_VERIFY_WITH_TIMEOUT(!processesWith(folder.toUtf8()).isEmpty(), 60000);
        }
        QVERIFY(processesWith(folder.toUtf8()).isEmpty());
        QCOMPARE(leftovers(folder), QStringList());

        const QString killed = cache("killed");
        QProcess kelda;
        kelda.start(QCoreApplication::applicationFilePath(), {"--prepare-archive", killed, m_jdks.first()});
        QVERIFY(kelda.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(!processesWith(killed.toUtf8()).isEmpty(), 60000);
        ::kill(pid_t(kelda.processId()), SIGKILL);
        QVERIFY(kelda.waitForFinished());
        QTRY_VERIFY_WITH_TIMEOUT(processesWith(killed.toUtf8()).isEmpty(), 10000);
        // What the killed run left goes at the next preparation.
        JavacArchive archive(Profile::builtIn(), killed);
        QSignalSpy settled(&archive, &JavacArchive::settled);
        archive.prepare(m_jdks.first(), english);
        QVERIFY(waitSettled(settled));
        QCOMPARE(settled.first().at(1).toBool(), true);
        QCOMPARE(leftovers(killed), QStringList());
    }

    // While the pupil's javac runs the making waits: a run in progress is
    // stopped where it is and goes on after, and none starts meanwhile.
    void holdPausesTheMaking()
    {
        KELDA_NEEDS_TOOL(!m_jdks.isEmpty(), "no JDK here");
        const QString folder = cache("held");
        JavacArchive archive(Profile::builtIn(), folder);
        QSignalSpy settled(&archive, &JavacArchive::settled);
        archive.prepare(m_jdks.first(), english);
        QTRY_VERIFY_WITH_TIMEOUT(!processesWith(folder.toUtf8()).isEmpty(), 60000);
        {
            const JavacArchive::Hold hold = archive.holdMaking();
            const JavacArchive::Hold second = archive.holdMaking();
            const QMap<int, ProcessState> runs = processesWith(folder.toUtf8());
            QVERIFY(!runs.isEmpty());
            for (const int pid : runs.keys())
                QTRY_COMPARE_WITH_TIMEOUT(processesWith(folder.toUtf8()).value(pid).state, 'T', 10000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(processesWith(folder.toUtf8()).isEmpty()
                                     || processesWith(folder.toUtf8()).first().state != 'T', 10000);
        QVERIFY(waitSettled(settled));
        QCOMPARE(settled.first().at(1).toBool(), true);

        // Held from the start: the preparation starts nothing until the hold goes.
        const QString other = cache("held from the start");
        JavacArchive later(Profile::builtIn(), other);
        QSignalSpy laterSettled(&later, &JavacArchive::settled);
        {
            const JavacArchive::Hold hold = later.holdMaking();
            later.prepare(m_jdks.first(), english);
            QVERIFY(later.isBusy());
            QVERIFY(processesWith(other.toUtf8()).isEmpty());
        }
        QVERIFY(waitSettled(laterSettled));
        QCOMPARE(laterSettled.first().at(1).toBool(), true);
    }

    // The making's own failures, with a stand-in javac: three failed makings
    // and the JDK gets none; another Kelda's making is left to it; a
    // preparation asked for during a run follows it.
    void makingFailuresAndTurns()
    {
        const QString jdk = standInJdk(m_tmp.path() + "/stand-in jdk");
        const QString folder = m_tmp.path() + "/stand-in-cache"; // the stand-in reads no quotes
        JavacArchive archive(Profile::builtIn(), folder);
        QSignalSpy settled(&archive, &JavacArchive::settled);

        QFile(jdk + "/fail").open(QIODevice::WriteOnly);
        for (int i = 1; i <= 4; ++i) {
            archive.prepare(jdk, english);
            QVERIFY(waitSettled(settled, i));
            QCOMPARE(settled.last().at(1).toBool(), false);
        }
        QCOMPARE(logLines(jdk).size(), 3);
        QVERIFY(archive.startEnvironment(jdk, english).join(' ').contains("-XX:TieredStopAtLevel=1"));

        // A new build of the JDK starts afresh; it makes the archive, then its check refuses it.
        QFile::remove(jdk + "/fail");
        QFile modules(jdk + "/lib/modules");
        modules.open(QIODevice::Append);
        modules.write("2");
        modules.close();
        QFile::remove(jdk + "/log");
        archive.prepare(jdk, english);
        QVERIFY(waitSettled(settled, 5));
        QCOMPARE(settled.last().at(1).toBool(), true);
        QByteArrayList log = logLines(jdk);
        QCOMPARE(log.size(), 2);
        QVERIFY2(log[0].startsWith("-XX:+IgnoreUnrecognizedVMOptions -XX:TieredStopAtLevel=1 -XX:+UseSerialGC "
                                   "-XX:ArchiveClassesAtExit="),
                 log[0].constData());
        QVERIFY(log[0].endsWith(".part -Duser.language=en -Duser.country=US|-d ./ -encoding utf8 -Xlint:divzero Sample.java"));
        QVERIFY(log[1].contains("-Xshare:on -XX:SharedArchiveFile="));
        QVERIFY(log[1].endsWith("|-version"));
        const QString made = archive.readyArchive(jdk);
        QVERIFY(!made.isEmpty());

        // Another Kelda holds the archive's lock: nothing runs here.
        QFile::remove(jdk + "/log");
        QLockFile other(made + ".lock");
        QVERIFY(other.tryLock(0));
        archive.prepare(jdk, english);
        QCOMPARE(settled.count(), 6);
        QCOMPARE(settled.last().at(1).toBool(), true);
        QVERIFY(logLines(jdk).isEmpty());
        other.unlock();

        // Two preparations during a run: the latest follows it.
        QFile(jdk + "/slow").open(QIODevice::WriteOnly);
        archive.prepare(jdk, english);
        archive.prepare(jdk, {"JAVA_TOOL_OPTIONS=-Dfirst=1"});
        archive.prepare(jdk, {"JAVA_TOOL_OPTIONS=-Dlatest=1"});
        QVERIFY(waitSettled(settled, 8));
        QTest::qWait(100);
        QCOMPARE(settled.count(), 8);
        log = logLines(jdk);
        QCOMPARE(log.size(), 2);
        QVERIFY(log[1].contains("-Dlatest=1|-version"));

        // The JDK changes again: its new archive is made and the old one goes.
        QFile::remove(jdk + "/slow");
        modules.open(QIODevice::Append);
        modules.write("3");
        modules.close();
        archive.prepare(jdk, english);
        QVERIFY(waitSettled(settled, 9));
        QCOMPARE(settled.last().at(1).toBool(), true);
        const QString remade = archive.readyArchive(jdk);
        QVERIFY(!remade.isEmpty() && remade != made);
        QVERIFY(!QFile::exists(made));
        QVERIFY(!QFile::exists(made + ".ok"));
        QCOMPARE(QDir(folder).entryList({"*.jsa"}), QStringList{QFileInfo(remade).fileName()});
    }
#endif
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A Kelda of its own that prepares an archive and waits to be killed.
    if (argc == 4 && QByteArray(argv[1]) == "--prepare-archive") {
        JavacArchive archive(Profile::builtIn(), QString::fromLocal8Bit(argv[2]));
        archive.prepare(QString::fromLocal8Bit(argv[3]), english);
        return app.exec();
    }
    JavacArchiveEndToEnd test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_javac_archive.moc"
