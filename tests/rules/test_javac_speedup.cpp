// javac's faster start: the JDK's release file read, the JVM options for
// each JDK, how they join JAVA_TOOL_OPTIONS, the archive's name and the runs
// that make and check it.
#include "compile_run/rules/javac_speedup.h"
#include "toolchain/rules/jdk_release.h"

#include <QTest>

using namespace kelda;

// Checks the rules for a faster javac start as tables of inputs and expected values. A JDK's
// release record, parsed from text or built by a helper, decides which archive form the JDK can
// use; that form then decides the options, the suffix of the archive's name and the runs that make
// it. The options are further thinned out by what JAVA_TOOL_OPTIONS already holds. A slot ending
// in _data() fills rows that QtTest feeds to the slot of the same name, so the column names must
// agree in both. Registering ArchiveForm as a metatype is what lets it be a column.
Q_DECLARE_METATYPE(kelda::ArchiveForm)

namespace {

// The base that HotSpot JDKs from 7 on get below, ahead of the archive options. Lists are compared
// in order, so a reordering in the rules breaks the rows too.
const QStringList speed{"-XX:+IgnoreUnrecognizedVMOptions", "-XX:TieredStopAtLevel=1", "-XX:+UseSerialGC"};

// Takes the feature number from the real parser, fed a one-line release file, so "1.8.0_392"
// becomes 8 just as it does for an installed JDK. That line names no JVM variant, which is why
// hotSpot is set by hand.
JdkRelease release(const QString &version, bool hotSpot = true)
{
    JdkRelease r;
    r.version = version;
    r.feature = parseJdkRelease("JAVA_VERSION=\"" + version.toUtf8() + "\"\n").feature;
    r.hotSpot = hotSpot;
    return r;
}

} // namespace

class JavacSpeedupTest : public QObject {
    Q_OBJECT

private slots:
    void releaseFile_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("feature");
        QTest::addColumn<bool>("hotSpot");
        // JAVA_VERSION_DATE begins with the same letters as JAVA_VERSION and comes after it, so
        // the key must be matched whole: a match by prefix could take the date for the version.
        QTest::newRow("Debian 17") << QByteArray("IMPLEMENTOR=\"Debian\"\nJAVA_RUNTIME_VERSION=\"17.0.21.1+2-1-deb12u1-Debian\"\n"
                                                 "JAVA_VERSION=\"17.0.21.1\"\nJAVA_VERSION_DATE=\"2026-11-17\"\n")
                                   << "17.0.21.1" << 17 << true;
        // The CR must go before the quotes do, or it would stay at the end of the version.
        QTest::newRow("Temurin 25, CR LF") << QByteArray("IMPLEMENTOR=\"Eclipse Adoptium\"\r\nJAVA_VERSION=\"25.0.3\"\r\n"
                                                         "JVM_VARIANT=\"Hotspot\"\r\n")
                                           << "25.0.3" << 25 << true;
        // In the old numbering the feature is the second number: "1.8.0_392" gives 8, not 1. The
        // version text itself is kept as written.
        QTest::newRow("8") << QByteArray("JAVA_VERSION=\"1.8.0_392\"\n") << "1.8.0_392" << 8 << true;
        QTest::newRow("7") << QByteArray("JAVA_VERSION=\"1.7.0_80\"\n") << "1.7.0_80" << 7 << true;
        QTest::newRow("bare feature") << QByteArray("JAVA_VERSION=\"21\"\n") << "21" << 21 << true;
        // The feature ends at the first character that is no digit, so "26-ea" gives 26.
        QTest::newRow("early access") << QByteArray("JAVA_VERSION=\"26-ea\"\n") << "26-ea" << 26 << true;
        QTest::newRow("unquoted") << QByteArray("JAVA_VERSION=11.0.2\n") << "11.0.2" << 11 << true;
        QTest::newRow("OpenJ9") << QByteArray("IMPLEMENTOR=\"IBM Corporation\"\nJAVA_VERSION=\"17.0.9\"\nJVM_VARIANT=\"Openj9\"\n")
                                << "17.0.9" << 17 << false;
        QTest::newRow("no version") << QByteArray("IMPLEMENTOR=\"Someone\"\n") << "" << 0 << true;
        // A version that does not begin with a digit is still kept as text, but its feature is 0,
        // the value for unknown; the 17 further on is not searched for.
        QTest::newRow("not a number") << QByteArray("JAVA_VERSION=\"x17\"\n") << "x17" << 0 << true;
        // Empty input is no error. hotSpot stays true here, so that flag alone does not tell that
        // a JDK was recognised; the feature must be looked at as well.
        QTest::newRow("empty file") << QByteArray() << "" << 0 << true;
    }
    void releaseFile()
    {
        QFETCH(QByteArray, text);
        const JdkRelease r = parseJdkRelease(text);
        QTEST(r.version, "version");
        QTEST(r.feature, "feature");
        QTEST(r.hotSpot, "hotSpot");
    }

    // The options each JDK gets, with an archive ready and without one.
    void optionsByJdk_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("hotSpot");
        QTest::addColumn<ArchiveForm>("form");
        QTest::addColumn<QStringList>("without");
        QTest::addColumn<QStringList>("with");
        // Must be the same path that optionsByJdk() passes. It has no blanks, so it appears
        // unquoted in the expected options.
        const QString jsa = "/home/u/.cache/Kelda/j.jsa";
        const QStringList none;
        // With -Xshare:auto the JVM carries on without an archive it cannot map, and -Xlog:disable
        // keeps its warnings about that out of javac's output.
        const QStringList dynamic = speed + QStringList{"-Xshare:auto", "-XX:SharedArchiveFile=" + jsa, "-Xlog:disable"};
        const QStringList aot = speed + QStringList{"-XX:AOTCache=" + jsa, "-Xlog:disable"};
        // Without a known feature not even the base options are given.
        QTest::newRow("unknown") << "" << true << ArchiveForm::None << none << none;
        QTest::newRow("6") << "1.6.0_45" << true << ArchiveForm::None << none << none;
        QTest::newRow("7") << "1.7.0_80" << true << ArchiveForm::None << speed << speed;
        QTest::newRow("8") << "1.8.0_392" << true << ArchiveForm::None << speed << speed;
        QTest::newRow("11") << "11.0.2" << true << ArchiveForm::None << speed << speed;
        // The last feature before archives: the path is passed for the "with" column here too, and
        // must be ignored. From 13 on a JVM can write a class data archive at exit.
        QTest::newRow("12") << "12.0.2" << true << ArchiveForm::None << speed << speed;
        QTest::newRow("13") << "13" << true << ArchiveForm::ClassData << speed << dynamic;
        QTest::newRow("17") << "17.0.21.1" << true << ArchiveForm::ClassData << speed << dynamic;
        QTest::newRow("19") << "19.0.2" << true << ArchiveForm::ClassData << speed << dynamic;
        QTest::newRow("23") << "23.0.1" << true << ArchiveForm::ClassData << speed << dynamic;
        // From 24 on the AOT cache replaces the class data archive, so neither -Xshare nor
        // SharedArchiveFile may appear.
        QTest::newRow("24") << "24" << true << ArchiveForm::AotCache << speed << aot;
        QTest::newRow("25") << "25.0.3" << true << ArchiveForm::AotCache << speed << aot;
        QTest::newRow("26 early access") << "26-ea" << true << ArchiveForm::AotCache << speed << aot;
        // The options are HotSpot's own, so another JVM gets none of them, whatever its version.
        QTest::newRow("OpenJ9 17") << "17.0.9" << false << ArchiveForm::None << none << none;
    }
    void optionsByJdk()
    {
        QFETCH(QString, version);
        QFETCH(bool, hotSpot);
        const JdkRelease r = release(version, hotSpot);
        QTEST(archiveForm(r), "form");
        QTEST(javacJvmOptions(r), "without");
        QTEST(javacJvmOptions(r, "/home/u/.cache/Kelda/j.jsa"), "with");
    }

    void archivePathWithBlanksIsQuoted()
    {
        // The JVM splits JAVA_TOOL_OPTIONS at blanks outside quotes. The quotes go round the path
        // only, after the equals sign, and backslashes stay single.
        QVERIFY(javacJvmOptions(release("17"), "C:\\Users\\Ivan Petrov\\a.jsa")
                    .contains("-XX:SharedArchiveFile=\"C:\\Users\\Ivan Petrov\\a.jsa\""));
        // A path that holds double quotes is wrapped in single ones, since the JVM takes either
        // kind.
        QVERIFY(javacJvmOptions(release("25"), "/home/a \"b\"/a.aot").contains("-XX:AOTCache='/home/a \"b\"/a.aot'"));
    }

    // The existing value stays byte for byte after the options; what it
    // decides already is not added.
    void joinedToToolOptions_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QStringList>("expected");
        const QString english = "-Duser.language=en -Duser.country=US";
        // The options of joinedToToolOptions() joined by single blanks; a change there must be
        // made here as well. They stand before the user's own text because the JVM lets the later
        // of two settings of one option win.
        const QString ours = "-XX:TieredStopAtLevel=1 -XX:+UseSerialGC -Xshare:auto -XX:SharedArchiveFile=/c/a.jsa -Xlog:disable";
        QTest::newRow("language only") << QStringList{"JAVA_TOOL_OPTIONS=" + english}
                                       << QStringList{"JAVA_TOOL_OPTIONS=" + ours + " " + english};
        QTest::newRow("user's options kept as typed")
            << QStringList{"JAVA_TOOL_OPTIONS=-Xmx512m   -Dx=\"a b\" " + english}
            << QStringList{"JAVA_TOOL_OPTIONS=" + ours + " -Xmx512m   -Dx=\"a b\" " + english};
        // With no entry to extend, a new one is added at the end of the environment.
        QTest::newRow("no entry yet") << QStringList{"LANG=C"} << QStringList{"LANG=C", "JAVA_TOOL_OPTIONS=" + ours};
        QTest::newRow("other entries stay in place")
            << QStringList{"A=1", "JAVA_TOOL_OPTIONS=" + english, "B=2"}
            << QStringList{"A=1", "JAVA_TOOL_OPTIONS=" + ours + " " + english, "B=2"};
        // Two collectors chosen at once stop the JVM from starting, so the serial one is dropped
        // while the rest is still added.
        QTest::newRow("user's collector")
            << QStringList{"JAVA_TOOL_OPTIONS=-XX:+UseParallelGC " + english}
            << QStringList{"JAVA_TOOL_OPTIONS=-XX:TieredStopAtLevel=1 -Xshare:auto -XX:SharedArchiveFile=/c/a.jsa "
                           "-Xlog:disable -XX:+UseParallelGC " + english};
        // A sharing choice removes the whole archive group: -Xshare:auto, the archive's path and
        // the -Xlog:disable that goes with them.
        QTest::newRow("user's sharing choice")
            << QStringList{"JAVA_TOOL_OPTIONS=-Xshare:off " + english}
            << QStringList{"JAVA_TOOL_OPTIONS=-XX:TieredStopAtLevel=1 -XX:+UseSerialGC -Xshare:off " + english};
        QTest::newRow("user's AOT cache")
            << QStringList{"JAVA_TOOL_OPTIONS=-XX:AOTCache=/x.aot"}
            << QStringList{"JAVA_TOOL_OPTIONS=-XX:TieredStopAtLevel=1 -XX:+UseSerialGC -XX:AOTCache=/x.aot"};
        // What an options file decides cannot be seen in the value, so nothing at all is added.
        QTest::newRow("options file") << QStringList{"JAVA_TOOL_OPTIONS=-XX:Flags=/etc/jvm.flags " + english}
                                      << QStringList{"JAVA_TOOL_OPTIONS=-XX:Flags=/etc/jvm.flags " + english};
        // Words must be split with quotes in mind: here the collector's name is part of a
        // property's text, and the serial collector is still added.
        QTest::newRow("collector inside quotes is no word of its own")
            << QStringList{"JAVA_TOOL_OPTIONS=-Dnote=\"x -XX:+UseG1GC\""}
            << QStringList{"JAVA_TOOL_OPTIONS=" + ours + " -Dnote=\"x -XX:+UseG1GC\""};
    }
    void joinedToToolOptions()
    {
        QFETCH(QStringList, environment);
        const QStringList options{"-XX:TieredStopAtLevel=1", "-XX:+UseSerialGC", "-Xshare:auto",
                                  "-XX:SharedArchiveFile=/c/a.jsa", "-Xlog:disable"};
        QTEST(withJvmOptions(environment, options), "expected");
    }

    void nothingToAddLeavesTheEnvironment()
    {
        // An empty option list must neither put a blank before the value nor create an empty
        // JAVA_TOOL_OPTIONS entry.
        const QStringList environment{"JAVA_TOOL_OPTIONS=-Duser.language=en"};
        QCOMPARE(withJvmOptions(environment, {}), environment);
        QCOMPARE(withJvmOptions({}, {}), QStringList());
    }

    void archiveWantedWhereItWouldBeUsed()
    {
        const QStringList english{"JAVA_TOOL_OPTIONS=-Duser.language=en -Duser.country=US"};
        // Two conditions must both hold: the JDK has an archive form, and the environment would
        // let the archive option through. Otherwise an archive would be made that no javac run
        // uses.
        QVERIFY(archiveWanted(release("17"), english));
        QVERIFY(archiveWanted(release("25"), {}));
        QVERIFY(!archiveWanted(release("12"), english));
        QVERIFY(!archiveWanted(release("17", false), english));
        QVERIFY(!archiveWanted(release("17"), {"JAVA_TOOL_OPTIONS=-Xshare:off"}));
        // Like -XX:Flags, this names a file of options whose content is not visible here.
        QVERIFY(!archiveWanted(release("25"), {"JAVA_TOOL_OPTIONS=-XX:VMOptionsFile=/x"}));
    }

    // One archive per JDK build: the version shows, the identity decides.
    void archiveNames()
    {
        // The second argument is the JDK's identity. It enters the name only as 16 hex digits, so
        // folders and line breaks in it cannot spoil the file name.
        const QString a = javacArchiveName(release("17.0.21.1"), "/usr/lib/jvm/java-17\nrelease\n13565952 1700000000");
        QVERIFY2(QRegularExpression("^javac-17\\.0\\.21\\.1-[0-9a-f]{16}\\.jsa$").match(a).hasMatch(), qPrintable(a));
        // The same input must give the same name in every call, or an archive already made would
        // not be found again.
        QCOMPARE(javacArchiveName(release("17.0.21.1"), "/usr/lib/jvm/java-17\nrelease\n13565952 1700000000"), a);
        // One changed digit in the identity is enough for a new name, though the version is the
        // same.
        QVERIFY(javacArchiveName(release("17.0.21.1"), "/usr/lib/jvm/java-17\nrelease\n13565952 1700000001") != a);
        QVERIFY(javacArchiveName(release("17.0.21.1"), "/opt/jdk17\nrelease\n13565952 1700000000") != a);
        QVERIFY(javacArchiveName(release("25.0.3"), "x").endsWith(".aot"));
        // Slashes and blanks become underscores while dots stay: "17/../x y" turns into
        // "17_.._x_y". With no slash left, the name cannot lead into another folder.
        const QString odd = javacArchiveName(release("17/../x y"), "x");
        QVERIFY2(odd.startsWith("javac-17_.._x_y-"), qPrintable(odd));
        QVERIFY(javacArchiveName(release(""), "x").startsWith("javac-unknown-"));
    }

    void pathsTheJvmCanTake_data()
    {
        QTest::addColumn<QString>("os");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("usable");
        QTest::newRow("linux plain") << "linux" << "/home/u/.cache/Kelda/a.jsa" << true;
        QTest::newRow("linux Cyrillic and blanks") << "linux" << "/home/Иван Петров/.cache/Kelda/a.jsa" << true;
        // The JVM reads SharedArchiveFile as a list of paths, split at a colon on Linux and at a
        // semicolon on Windows. That is why the drive colon below passes.
        QTest::newRow("linux colon splits") << "linux" << "/home/a:b/a.jsa" << false;
        QTest::newRow("percent") << "linux" << "/home/100%p/a.aot" << false;
        // Either kind of quote can wrap a path only if the path lacks it, so one with both cannot
        // be written as an option.
        QTest::newRow("both quotes") << "linux" << "/home/a\"b'c/a.jsa" << false;
        QTest::newRow("line break") << "linux" << "/home/a\nb/a.jsa" << false;
        QTest::newRow("empty") << "linux" << "" << false;
        QTest::newRow("win plain with blank") << "win" << "C:\\Users\\Ivan Petrov\\AppData\\Local\\Kelda\\cache\\a.jsa" << true;
        QTest::newRow("win drive colon") << "win" << "C:\\K\\a.jsa" << true;
        // Refused for Windows only: the Linux row with Cyrillic letters passes.
        QTest::newRow("win Cyrillic") << "win" << "C:\\Users\\Иван\\a.jsa" << false;
        QTest::newRow("win semicolon splits") << "win" << "C:\\a;b\\a.jsa" << false;
    }
    void pathsTheJvmCanTake()
    {
        QFETCH(QString, os);
        QFETCH(QString, path);
        QTEST(archivePathUsable(Profile::byName(os), path), "usable");
    }

    void runsThatMakeAndCheck()
    {
        const QStringList sample{"-d", "./", "-encoding", "utf8", "-Xlint:divzero", "Sample.java"};
        const QList<ArchiveRun> dynamic = archiveMakingRuns(release("17"), "/c/a.part", "/c/a.conf");
        // The archive is written when the sample's compile ends, and a second run checks it. The
        // configuration path is not used in this form.
        QCOMPARE(dynamic.size(), 2);
        QCOMPARE(dynamic[0], (ArchiveRun{{"-XX:ArchiveClassesAtExit=/c/a.part"}, sample}));
        // Unlike auto, -Xshare:on makes the JVM fail if it cannot use the archive, so the run's
        // result tells whether the archive is good.
        QCOMPARE(dynamic[1], (ArchiveRun{{"-Xshare:on", "-XX:SharedArchiveFile=/c/a.part", "-XX:+VerifySharedSpaces"},
                                         {"-version"}}));
        const QList<ArchiveRun> aot = archiveMakingRuns(release("25"), "/c/a part", "/c/a.conf");
        // Each run needs the one before: record writes the configuration, create builds the cache
        // from it, and on starts with that cache or fails.
        QCOMPARE(aot.size(), 3);
        QCOMPARE(aot[0], (ArchiveRun{{"-XX:AOTMode=record", "-XX:AOTConfiguration=/c/a.conf"}, sample}));
        // The cache path holds a blank and is quoted; the configuration path has none and stays
        // bare.
        QCOMPARE(aot[1], (ArchiveRun{{"-XX:AOTMode=create", "-XX:AOTConfiguration=/c/a.conf", "-XX:AOTCache=\"/c/a part\""},
                                     {"-version"}}));
        QCOMPARE(aot[2], (ArchiveRun{{"-XX:AOTMode=on", "-XX:AOTCache=\"/c/a part\"", "-XX:+VerifySharedSpaces"},
                                     {"-version"}}));
        // A JDK with no archive form gives an empty list, not an error.
        QVERIFY(archiveMakingRuns(release("11"), "/c/a", "/c/b").isEmpty());
    }

    void sampleIsAProgramWithAWarning()
    {
        const QByteArray text = QByteArrayList(archiveSampleLines()).join('\n');
        QVERIFY(text.startsWith("package kelda.sample;"));
        QVERIFY(text.contains("public class Sample {"));
        // The division by a constant zero is what -Xlint:divzero in the sample's compile run warns
        // about.
        QVERIFY(text.contains("/ 0)"));
        QVERIFY(!archiveSampleLines().last().isEmpty());
    }

    void recordOfTheSizeAndTheJdk()
    {
        // The size comes first and the JDK's folder after it; CR LF breaks must be read as well.
        const QByteArray record = QByteArrayList(archiveRecordLines(11276288, "C:\\Program Files\\Java\\jdk-17")).join("\r\n") + "\r\n";
        QVERIFY(recordMatches(record, 11276288));
        QCOMPARE(recordedJdkFolder(record), QString("C:\\Program Files\\Java\\jdk-17"));
        QVERIFY(!recordMatches(record, 100000)); // cut short
        // A record of the size alone still matches, and its folder is then empty.
        QVERIFY(recordMatches("11276288", 11276288));
        QCOMPARE(recordedJdkFolder("11276288"), QString());
        // An empty record must not be read as size 0, or it would match an empty archive.
        QVERIFY(!recordMatches("", 0));
        QVERIFY(!recordMatches("abc", 3));
    }

    void crashesTold()
    {
        ChildEnd end;
        end.exitCode = 134;
        // The kind is left at its default here, so the crash has to be told from the exit code and
        // the JVM's report.
        end.output = "#\n# A fatal error has been detected by the Java Runtime Environment:\n#\n#  SIGBUS (0x7)";
        QVERIFY(jvmCrashed(end));
        end.output = "Hello.java:3: error: ';' expected\n";
        end.exitCode = 1;
        QVERIFY(!jvmCrashed(end));
        // The output and exit code are still those of a plain compile error; the kind alone must
        // be enough.
        end.kind = ChildEnd::Kind::Crashed;
        QVERIFY(jvmCrashed(end));
    }
};

QTEST_GUILESS_MAIN(JavacSpeedupTest)
#include "test_javac_speedup.moc"
