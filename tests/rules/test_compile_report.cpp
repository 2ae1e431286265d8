// What a failed compile tells the pupil, and the bounded head of javac's output.
#include "process/rules/child_end.h"
#include "compile_run/rules/compile_report.h"

#include <QTest>

using namespace kelda;

class CompileReportTest : public QObject {
    Q_OBJECT

private slots:
    void outputHeadKeepsTheStartAndCountsTheRest_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<qint64>("dropped");
        QTest::newRow("under the limit") << QList<QByteArray>{"ab", "cd"} << QByteArray("abcd") << qint64(0);
        QTest::newRow("exactly the limit") << QList<QByteArray>{"abcdefgh"} << QByteArray("abcdefgh") << qint64(0);
        QTest::newRow("a chunk across the limit")
            << QList<QByteArray>{"abcde", "fghij"} << QByteArray("abcdefgh") << qint64(2);
        QTest::newRow("chunks after it only counted")
            << QList<QByteArray>{"abcdefgh", "ij", "", "klm"} << QByteArray("abcdefgh") << qint64(5);
    }
    void outputHeadKeepsTheStartAndCountsTheRest()
    {
        QFETCH(QList<QByteArray>, chunks);
        OutputHead head(8);
        for (const QByteArray &chunk : chunks)
            head.append(chunk);
        QTEST(head.bytes(), "head");
        QTEST(head.dropped(), "dropped");
    }

    void firstErrorLine_data()
    {
        QTest::addColumn<QString>("os");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("diagnostics");
        QTest::addColumn<int>("line");
        QTest::newRow("linux, the source's error")
            << "linux" << "/w/my work/Hello.java"
            << "/w/my work/Hello.java:3: error: ';' expected\n        int x = 1\n                 ^\n1 error" << 3;
        QTest::newRow("a warning first is passed over")
            << "linux" << "/w/A.java"
            << "/w/A.java:2: warning: [removal] Thread.stop\n  x\n/w/A.java:14: error: cannot find symbol\n" << 14;
        QTest::newRow("first error in another file")
            << "linux" << "/w/A.java" << "./B.java:5: error: x\n/w/A.java:7: error: y\n" << 0;
        QTest::newRow("win, drive letter, case and separators differ")
            << "win" << "D:\\Work\\Hello.java" << "d:/work/hello.java:12: error: class expected\r\n" << 12;
        QTest::newRow("linux keeps case") << "linux" << "/w/A.java" << "/w/a.java:3: error: x" << 0;
        QTest::newRow("no diagnostic line") << "linux" << "/w/A.java"
                                            << "error: file not found: /w/A.java\nUsage: javac" << 0;
    }
    void firstErrorLine()
    {
        QFETCH(QString, os);
        QFETCH(QString, source);
        QFETCH(QString, diagnostics);
        QTEST(kelda::firstErrorLine(Profile::byName(os), source, diagnostics), "line");
    }

    void report_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<qint64>("dropped");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<int>("errorLine");
        const QString src = "/w/Hello.java";
        QTest::newRow("exit code, CR LF made plain")
            << int(ChildEnd::Kind::Exited) << 1
            << QByteArray("/w/Hello.java:2: error: ';' expected\r\n  int x\r\n       ^\r\n1 error\r\n") << qint64(0)
            << "Компиляция не удалась: javac завершился с кодом 1.\nФайл: " + src
            << "/w/Hello.java:2: error: ';' expected\n  int x\n       ^\n1 error" << 2;
        QTest::newRow("cut short: ends at a whole line, says how much is missing")
            << int(ChildEnd::Kind::Exited) << 2 << QByteArray("/w/Hello.java:4: error: x\npartial li") << qint64(90)
            << "Компиляция не удалась: javac завершился с кодом 2.\nФайл: " + src
            << "/w/Hello.java:4: error: x\n[… вывод javac длиннее: ещё 100 байт не показано]" << 4;
        QTest::newRow("stopped, nothing written")
            << int(ChildEnd::Kind::Stopped) << 9 << QByteArray() << qint64(0)
            << "Компиляция не удалась: javac остановлен по вашей просьбе.\nФайл: " + src << "" << 0;
        QTest::newRow("crashed") << int(ChildEnd::Kind::Crashed) << 134 << QByteArray("# fatal error\n") << qint64(0)
                                 << "Компиляция не удалась: javac завершился аварийно.\nФайл: " + src
                                 << "# fatal error" << 0;
    }
    void report()
    {
        QFETCH(int, kind);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, output);
        QFETCH(qint64, dropped);
        ChildEnd end;
        end.kind = ChildEnd::Kind(kind);
        end.exitCode = exitCode;
        end.output = output;
        end.outputDropped = dropped;
        const CompileReport r = compileFailureReport(Profile::byName("linux"), "/w/Hello.java", end);
        QTEST(r.text, "text");
        QTEST(r.detail, "detail");
        QTEST(r.errorLine, "errorLine");
    }
};

QTEST_APPLESS_MAIN(CompileReportTest)
#include "test_compile_report.moc"
