// Line splitting and joining, the path rules and the command-line rules.
#include "process/rules/command_line.h"
#include "workspace/rules/dialog_filters.h"
#include "base/rules/errors.h"
#include "base/rules/lines.h"
#include "base/rules/paths.h"

#include <QTest>

using namespace kelda;

using Lines = QList<QByteArray>;

// Checks small text rules that the rest of the program builds on: cutting text into lines and
// joining it again, taking paths apart and making them absolute, building a Windows command line,
// converting dialog filters, carrying file names as bytes, and shortening long texts in messages.
// Most are tables of input and expected output. Rules that differ by system get a Profile by name,
// so Windows paths are tested on Linux and the other way round. The tests share no state and can
// run in any order.
class TextAndPaths : public QObject {
    Q_OBJECT

private slots:
    void splitLines_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<Lines>("lines");
        // A break ends a line and does not separate two, so empty text has no lines and a single
        // break makes one empty line.
        QTest::newRow("empty file has no lines") << QByteArray() << Lines{};
        QTest::newRow("a lone break is one empty line") << QByteArray("\n") << Lines{""};
        QTest::newRow("final break adds no line") << QByteArray("a\nb\n") << Lines{"a", "b"};
        QTest::newRow("no final break") << QByteArray("a\nb") << Lines{"a", "b"};
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << Lines{"a", "b"};
        QTest::newRow("CR alone") << QByteArray("a\rb\r") << Lines{"a", "b"};
        // CR LF ends "a", the LF ends an empty line, the CR ends another, and "b" is left without
        // a break: four lines.
        QTest::newRow("mixed, empty lines kept") << QByteArray("a\r\n\n\rb") << Lines{"a", "", "", "b"};
        // LF followed by CR is two breaks, unlike CR followed by LF, so an empty line lies between
        // "a" and "b".
        QTest::newRow("CR LF split from LF CR") << QByteArray("a\n\rb") << Lines{"a", "", "b"};
        // The lengths 5 and 4 are given because the text holds a NUL, at which a plain C string
        // would stop.
        QTest::newRow("bytes untouched") << QByteArray("\xcf\xf0\x00\xff\n", 5) << Lines{QByteArray("\xcf\xf0\x00\xff", 4)};
    }
    void splitLines()
    {
        QFETCH(QByteArray, text);
        QFETCH(Lines, lines);
        // Needs kelda:: because the slot of the same name hides the function.
        QCOMPARE(kelda::splitLines(text), lines);
    }

    // Every line gets a break, the last one too. Splitting "a\nb" and joining it again gives
    // "a\nb\n", so a caller who must keep a missing final break has to remember it separately.
    void joinLinesEndsEveryLine()
    {
        QCOMPARE(joinLines({}, "\r\n"), QByteArray());
        QCOMPARE(joinLines({""}, "\r\n"), QByteArray("\r\n"));
        QCOMPARE(joinLines({"a", "b"}, "\n"), QByteArray("a\nb\n"));
    }

    void pathRules_data()
    {
        QTest::addColumn<QString>("os");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folderWithSep");
        QTest::newRow("win") << "win" << "D:\\work\\Hello.java" << "D:\\work" << "Hello.java" << "D:\\work\\";
        // The slashes already in the path stay as they are; the separator added at the end is the
        // profile's own.
        QTest::newRow("win accepts /") << "win" << "/tmp/x/Hello.java" << "/tmp/x" << "Hello.java" << "/tmp/x\\";
        QTest::newRow("linux") << "linux" << "/home/p/Hello.java" << "/home/p" << "Hello.java" << "/home/p/";
        // On Linux a backslash is an ordinary character of a name, so the whole text is the name
        // and there is no folder.
        QTest::newRow("linux keeps backslash") << "linux" << "a\\b.java" << "" << "a\\b.java" << "/";
        // With no folder the result is a bare separator, which on Linux means the root and not the
        // current folder. Callers have to check for an empty folder first.
        QTest::newRow("no folder") << "linux" << "Hello.java" << "" << "Hello.java" << "/";
        QTest::newRow("empty") << "win" << "" << "" << "" << "\\";
        // The root keeps its slash as a folder and doesn't get a second one.
        QTest::newRow("root") << "linux" << "/kelda" << "/" << "kelda" << "/";
        QTest::newRow("relative") << "linux" << "src/Hello.java" << "src" << "Hello.java" << "src/";
    }
    void pathRules()
    {
        QFETCH(QString, os);
        QFETCH(QString, path);
        const Profile p = Profile::byName(os);
        // QTEST compares the result with the row's column of that name, so the expected values
        // need no QFETCH.
        QTEST(folderPart(path, p), "folder");
        QTEST(fileNamePart(path, p), "name");
        QTEST(folderWithSeparator(path, p), "folderWithSep");
    }

    // A relative path from the command line names the same file after the
    // current folder changed.
    void commandLinePathMadeAbsolute_data()
    {
        QTest::addColumn<QString>("os");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("absolute");
        QTest::newRow("linux relative") << "linux" << "/home/p" << "src/Hello.java" << "/home/p/src/Hello.java";
        QTest::newRow("linux dot") << "linux" << "/home/p" << "./Hello.java" << "/home/p/Hello.java";
        // A leading "./" is dropped but ".." stays: the path is joined as text and not resolved.
        QTest::newRow("linux dot-dot kept") << "linux" << "/home/p" << "../q/A.java" << "/home/p/../q/A.java";
        QTest::newRow("linux absolute") << "linux" << "/home/p" << "/tmp/A.java" << "/tmp/A.java";
        QTest::newRow("linux root start") << "linux" << "/" << "A.java" << "/A.java";
        QTest::newRow("linux backslash is a name") << "linux" << "/w" << "\\A.java" << "/w/\\A.java";
        // A dot alone is not the prefix "./", so it is joined like a name.
        QTest::newRow("linux name only a dot") << "linux" << "/w" << "." << "/w/.";
        // An empty path stays empty and doesn't turn into the start folder.
        QTest::newRow("empty") << "linux" << "/w" << "" << "";
        // The start folder comes with forward slashes, and the joined path has backslashes
        // throughout. An absolute path, as in the rows below, is returned as given.
        QTest::newRow("win relative") << "win" << "C:/Users/p" << "src\\Hello.java" << "C:\\Users\\p\\src\\Hello.java";
        QTest::newRow("win dot") << "win" << "C:/Users/p" << ".\\Hello.java" << "C:\\Users\\p\\Hello.java";
        QTest::newRow("win drive root start") << "win" << "C:/" << "A.java" << "C:\\A.java";
        QTest::newRow("win absolute") << "win" << "C:/Users/p" << "D:\\w\\A.java" << "D:\\w\\A.java";
        QTest::newRow("win absolute slash") << "win" << "C:/Users/p" << "D:/w/A.java" << "D:/w/A.java";
        QTest::newRow("win share") << "win" << "C:/Users/p" << "\\\\srv\\s\\A.java" << "\\\\srv\\s\\A.java";
        // A path from the root of the drive takes the drive of the start folder: "C:" and
        // "\\w\\A.java".
        QTest::newRow("win drive root") << "win" << "C:/Users/p" << "\\w\\A.java" << "C:\\w\\A.java";
        // The drive letters c and C count as the same, so the rest is joined to the start folder.
        QTest::newRow("win same drive relative") << "win" << "C:/Users/p" << "c:A.java" << "C:\\Users\\p\\A.java";
        // This path depends on the current folder of drive D, which a start folder on C doesn't
        // tell, so it is left unchanged.
        QTest::newRow("win other drive relative") << "win" << "C:/Users/p" << "D:A.java" << "D:A.java";
    }
    void commandLinePathMadeAbsolute()
    {
        QFETCH(QString, os);
        QFETCH(QString, start);
        QFETCH(QString, path);
        QTEST(absolutePathFrom(start, path, Profile::byName(os)), "absolute");
    }

    void classNames()
    {
        QCOMPARE(classBaseName("Hello.java"), QString("Hello"));
        // Five characters are cut off, the length of ".java", without looking at what they are:
        // "Hello.txt" has nine and leaves "Hell". Callers must pass a name that ends in .java. A
        // name of five characters or fewer gives an empty text.
        QCOMPARE(classBaseName("Hello.txt"), QString("Hell"));
        QCOMPARE(classBaseName("X.jav"), QString());
        QCOMPARE(classBaseName(""), QString());
        QCOMPARE(qualifiedClassName("demo.app", "Hello"), QString("demo.app.Hello"));
        QCOMPARE(qualifiedClassName("", "Hello"), QString("Hello"));
    }

    void windowsCommandLine_data()
    {
        QTest::addColumn<QString>("exe");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("line");
        QTest::newRow("plain") << "javac" << QStringList{"-encoding", "utf8", "D:\\w\\A.java"}
                               << "javac -encoding utf8 D:\\w\\A.java";
        // Quotes are put around the parts that contain a blank; -cp and A stay bare.
        QTest::newRow("blanks quoted") << "C:\\Program Files\\jdk\\bin\\java"
                                       << QStringList{"-cp", "D:\\my work", "A"}
                                       << "\"C:\\Program Files\\jdk\\bin\\java\" -cp \"D:\\my work\" A";
        // The blank causes the outer quotes, and each quote inside gets a backslash, so the
        // program receives say "hi" as one argument.
        QTest::newRow("a quote is escaped") << "x" << QStringList{"say \"hi\""} << "x \"say \\\"hi\\\"\"";
        // An empty argument must be written as "". If it vanished, the program would take the next
        // argument as the value of -cp.
        QTest::newRow("empty arguments stay") << "java" << QStringList{"-cp", "", ""} << "java -cp \"\" \"\"";
    }
    void windowsCommandLine()
    {
        QFETCH(QString, exe);
        QFETCH(QStringList, args);
        QTEST(kelda::windowsCommandLine(exe, args), "line");
    }

    void dialogFilters()
    {
        QCOMPARE(qtNameFilters("Файлы Java (*.java)|*.java"), QStringList{"Файлы Java (*.java)"});
        // Qt separates the patterns in the brackets by blanks, so the comma becomes one. The part
        // after the bar repeats the patterns and is dropped.
        QCOMPARE(qtNameFilters("Документ HTML (*.htm,*.html)|*.htm;*.html"),
                 QStringList{"Документ HTML (*.htm *.html)"});
        QCOMPARE(qtNameFilters("Файлы (*.*)|*.*"), QStringList{"Файлы (*.*)"});
    }

    // A Unix file name's bytes, any bytes, come back from the program's text
    // as they were; a name of valid UTF-8 is that UTF-8.
    void fileNameBytesRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("foreign");
        QTest::newRow("ascii") << QByteArray("/home/pupil/Hello.java") << false;
        QTest::newRow("cyrillic") << QByteArray("/home/ученик/Привет.java") << false;
        QTest::newRow("emoji") << QByteArray("/w/\xf0\x9f\x98\x80.java") << false;
        QTest::newRow("latin-1 byte") << QByteArray("/w/caf\xe9.java") << true;
        QTest::newRow("windows-1251") << QByteArray("/w/\xcf\xf0\xe8\xe2\xe5\xf2.java") << true;
        // \xd0 begins a character of two bytes and the second is missing.
        QTest::newRow("cut sequence") << QByteArray("/w/\xd0") << true;
        // A two-byte spelling of "/", which UTF-8 forbids because the character fits in one byte.
        // Decoded loosely, it would add a folder separator to the name.
        QTest::newRow("overlong") << QByteArray("/w/\xc0\xaf") << true;
        // These bytes would spell U+DC80, half of a surrogate pair, which valid UTF-8 can't
        // contain.
        QTest::newRow("encoded surrogate") << QByteArray("/w/\xed\xb2\x80.java") << true;
        // The bytes work out to U+110000, one past the last character.
        QTest::newRow("past U+10FFFF") << QByteArray("/w/\xf4\x90\x80\x80") << true;
        // The lambda is called on the spot and gives the 128 bytes from 0x80 to 0xff in one name.
        QTest::newRow("every high byte") << [] {
            QByteArray all;
            for (int b = 0x80; b <= 0xff; ++b)
                all += char(b);
            return all;
        }() << true;
    }
    void fileNameBytesRoundTrip()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, foreign);
        const QString name = fileNameFromBytes(bytes);
        // The way back must give the same bytes whether or not they were valid, otherwise the
        // program could not open a file it has just listed.
        QCOMPARE(fileNameBytes(name), bytes);
        QCOMPARE(holdsForeignBytes(name), foreign);
        if (!foreign)
            QCOMPARE(name, QString::fromUtf8(bytes));
        // A real pair of surrogates is a character, not two bytes.
        QCOMPARE(fileNameBytes(QString::fromUtf8("\xf0\x9f\xb2\x80")), QByteArray("\xf0\x9f\xb2\x80"));
    }

    // A message shows a path or command line of any length cut in its
    // middle, whole characters on both sides.
    void messagesAreBounded()
    {
        QCOMPARE(shownInMessage("/short/path"), QString("/short/path"));
        // About a million letters, so that the start and the end must both survive a very large
        // cut.
        const QString huge = "/opt/" + QString(1 << 20, 'j') + "/bin/javac";
        const QString shown = shownInMessage(huge);
        // The limit is met exactly and includes the "…" itself.
        QCOMPARE(shown.size(), kShownInMessage);
        QVERIFY(shown.startsWith("/opt/jjj") && shown.endsWith("jjj/bin/javac") && shown.contains("…"));
        const QString pairs = QString::fromUtf8("\xf0\x9f\x98\x80").repeated(1000);
        // Each emoji takes two UTF-16 units. Of 11 units the "…" uses one, and an even split of
        // the other ten would leave five on each side, cutting a pair in half.
        const QString cut = shownInMessage(pairs, 11);
        // Half a pair can't be written as UTF-8 and would come back as another character, so the
        // comparison would fail.
        QCOMPARE(QString::fromUtf8(cut.toUtf8()), cut); // no half of a pair
        try {
            // cannotStart reports by throwing, so reaching the next line is the failure.
            errors::cannotStart(huge + " -encoding utf8 /w/Hello.java", 2, "No such file or directory");
            QFAIL("no error");
        } catch (const KeldaError &e) {
            // The command line is shortened to kShownInMessage, while the words around it and the
            // system's own text come on top; hence the wider bound of twice that.
            QVERIFY(e.text().size() < 2 * kShownInMessage);
            QVERIFY(e.text().startsWith("Failed to execute /opt/jjj"));
            QVERIFY(e.text().endsWith(" : 2\nNo such file or directory"));
        }
    }
};

QTEST_GUILESS_MAIN(TextAndPaths)
#include "test_text_and_paths.moc"
