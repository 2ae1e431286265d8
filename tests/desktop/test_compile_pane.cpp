// The output pane after a failed compile, as a pupil sees it: a strip two
// lines high in the desktop's own font, which after the scroll shows the
// count and, below it, the first line that leads to the mistake; a
// double-click on that second line puts the caret on the block that lacks
// its }. The real javac compiles.
#include "desktop_harness.h"

#include <QDir>
#include <QStandardPaths>
#include <QTest>

#include <utility>

using namespace kelda::desktop;

namespace {

// The rows of text drawn in the output pane, top to bottom, each as its
// first and last pixel row in the window. The pane is the bottom strip below
// the last line drawn across the whole window (its frame); the frame's
// sides and the scroll bar are left out.
QList<std::pair<int, int>> paneTextRows(const QImage &window)
{
    const auto dark = [&](int y, int x) { return qGray(window.pixel(x, y)) < 128; };
    int top = -1;
    for (int y = window.height() - 2; y > window.height() / 2 && top < 0; --y) {
        int count = 0;
        for (int x = 0; x < window.width(); ++x)
            count += dark(y, x) ? 1 : 0;
        if (count > window.width() * 9 / 10)
            top = y;
    }
    QList<std::pair<int, int>> rows;
    if (top < 0)
        return rows;
    int start = -1;
    for (int y = top + 2; y < window.height() - 1; ++y) {
        bool ink = false;
        for (int x = 4; x < window.width() - 24 && !ink; ++x)
            ink = dark(y, x);
        if (ink && start < 0)
            start = y;
        if (!ink && start >= 0) {
            rows.append({start, y - 1});
            start = -1;
        }
    }
    if (start >= 0)
        rows.append({start, window.height() - 2});
    return rows;
}

} // namespace

class CompilePaneTest : public QObject {
    Q_OBJECT

    Desktop m_desktop;

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable("javac").isEmpty())
            QSKIP("no JDK on the search path");
        QVERIFY2(m_desktop.start(), qPrintable(m_desktop.error()));
    }

    void secondLineLeadsToTheMistake()
    {
        const QString folder = m_desktop.programFolder() + "my work";
        QVERIFY(QDir().mkpath(folder));
        const QString source = folder + "/Sum.java";
        QVERIFY(writeFile(source, "public class Sum {\n"
                                  "    public static void main(String[] args) {\n"
                                  "        int sum = 0;\n"
                                  "        for (int i = 1; i <= 10; i++) {\n"
                                  "            sum += i;\n"
                                  "            if (sum > 20) {\n"
                                  "                System.out.println(\"Больше двадцати\");\n"
                                  "        }\n"
                                  "        System.out.println(\"Сумма: \" + sum);\n"
                                  "    }\n"
                                  "\n"
                                  "    static int twice(int x) {\n"
                                  "        return 2 * x;\n"
                                  "    }\n"
                                  "}\n"));
        Kelda kelda(m_desktop);
        QVERIFY2(kelda.start({source}), qPrintable(kelda.error()));

        // F7: javac fails and its report comes up; closed, the caret is at
        // the mistake. Ctrl+Home takes it away again.
        QVERIFY(m_desktop.keys({"F7"}));
        QVERIFY2(!kelda.waitForOtherWindow().isEmpty(), "no compile report came up");
        QVERIFY(m_desktop.keys({"Escape"}));
        QVERIFY(kelda.waitForMainWindowActive());
        QVERIFY(m_desktop.keys({"ctrl+Home"}));

        // The pane shows two rows of text.
        QList<std::pair<int, int>> rows;
        QVERIFY2(waitFor([&] { return (rows = paneTextRows(m_desktop.grab(kelda.mainWindow()))).size() >= 2; }),
                 qPrintable(QString("%1 rows of text in the pane").arg(rows.size())));

        // A double-click on the second row: the finding, not the count.
        const int y = (rows[1].first + rows[1].second) / 2;
        QVERIFY(m_desktop.run("xdotool", {"mousemove", "--window", kelda.mainWindow(), "40", QString::number(y),
                                          "click", "--repeat", "2", "--delay", "80", "1"}));
        QVERIFY(m_desktop.type("Q"));
        QVERIFY(m_desktop.keys({"ctrl+s"}));
        const QByteArray marked = "System.out.println(\"Больше двадцати\");Q\n";
        QVERIFY2(waitFor([&] { return readFile(source).contains(marked); }), readFile(source).constData());
    }
};

QTEST_GUILESS_MAIN(CompilePaneTest)
#include "test_compile_pane.moc"
