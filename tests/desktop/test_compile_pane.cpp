// The output pane after a failed compile, as a pupil sees it: a strip two
// lines high in the desktop's own font, which after the scroll shows the
// count and, below it, the first line that leads to the mistake; a
// double-click on that second line puts the caret on the block that lacks
// its }. The real javac compiles.
#include "accessibility_bus.h"
#include "desktop_harness.h"
#include "needed_tools.h"

#include <QDir>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>

#include <utility>

using namespace kelda::desktop;

namespace {

// The rows of text drawn inside the area of the screen, top to bottom, each
// as its first and last pixel row; the area's right edge (the scroll bar)
// is left out.
QList<std::pair<int, int>> textRows(const QImage &screen, const QRect &area)
{
    QList<std::pair<int, int>> rows;
    int start = -1;
    for (int y = area.top() + 1; y < area.bottom(); ++y) {
        bool ink = false;
        for (int x = area.left() + 4; x < area.right() - 24 && !ink; ++x)
            ink = qGray(screen.pixel(x, y)) < 128;
        if (ink && start < 0)
            start = y;
        if (!ink && start >= 0) {
            rows.append({start, y - 1});
            start = -1;
        }
    }
    if (start >= 0)
        rows.append({start, area.bottom() - 1});
    return rows;
}

} // namespace

class CompilePaneTest : public QObject {
    Q_OBJECT

    Desktop m_desktop;
    AccessibilityBus m_bus{m_desktop};

private slots:
    void initTestCase()
    {
        KELDA_NEEDS_TOOL(!QStandardPaths::findExecutable("javac").isEmpty(), "no JDK on the search path");
        QVERIFY2(m_desktop.start(), qPrintable(m_desktop.error()));
        QVERIFY2(m_bus.start(), qPrintable(m_bus.error()));
    }

    void cleanupTestCase()
    {
        m_bus.stop();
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

        // Where the pane is comes from its accessible name; which rows of it
        // show text, from what is drawn there (the pane's accessible text
        // gives every character the first row's place).
        const QString pane = QStringLiteral("Окно вывода");
        const QRect shown = m_bus.extents(kelda.pid(), pane, "text");
        QVERIFY2(!shown.isEmpty(), qPrintable(m_bus.error()));
        QList<std::pair<int, int>> rows;
        QVERIFY2(waitFor([&] { return (rows = textRows(m_desktop.grab("root"), shown)).size() >= 2; }),
                 qPrintable(QString("%1 rows of text in the pane").arg(rows.size())));

        // A double-click on the second row: the finding, not the count.
        QVERIFY(m_desktop.clickOnScreen(QPoint(shown.left() + 40, (rows[1].first + rows[1].second) / 2), 2));
        QVERIFY(m_desktop.type("Q"));
        QVERIFY(m_desktop.keys({"ctrl+s"}));
        const QByteArray marked = "System.out.println(\"Больше двадцати\");Q\n";
        QVERIFY2(waitFor([&] { return readFile(source).contains(marked); }), readFile(source).constData());
    }
};

QTEST_GUILESS_MAIN(CompilePaneTest)
#include "test_compile_pane.moc"
