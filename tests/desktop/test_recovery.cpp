// Kelda killed, not closed: what was typed a moment before is in the
// recovery store, and the next start names the copy in the output pane.
#include "desktop_harness.h"

#include <QDirIterator>
#include <QTest>

#include <csignal>

using namespace kelda::desktop;

namespace {

// The copies in the user's data folder, wherever the store lies in it.
QStringList copiesIn(const QString &dataHome)
{
    QStringList found;
    QDirIterator it(dataHome, {"*.java"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(it.next());
    return found;
}

// The middle of the lowest row of text in the window: the output pane's line.
int textRowNearBottom(const QImage &window)
{
    for (int y = window.height() - 4; y > window.height() - 80 && y > 0; --y) {
        const auto *row = reinterpret_cast<const QRgb *>(window.constScanLine(y));
        for (int x = 4; x < 300 && x < window.width(); ++x) {
            if (qGray(row[x]) < 110)
                return y - 4;
        }
    }
    return -1;
}

} // namespace

class RecoveryDesktopTest : public QObject {
    Q_OBJECT

    Desktop m_desktop;

private slots:
    void initTestCase()
    {
        QVERIFY2(m_desktop.start(), qPrintable(m_desktop.error()));
    }

    void killedKeldaLeavesTheTypedTextAndTheNextStartNamesIt()
    {
        const QString source = m_desktop.programFolder() + "Typed.java";
        QVERIFY(writeFile(source, "class Typed {}\n"));
        QString copy;
        {
            Kelda kelda(m_desktop);
            QVERIFY2(kelda.start({source}), qPrintable(kelda.error()));
            QVERIFY(m_desktop.type("int pupilsWork = 42;"));
            QVERIFY(waitFor([&] {
                const QStringList copies = copiesIn(m_desktop.dataHome());
                if (copies.size() != 1 || !readFile(copies[0]).contains("int pupilsWork = 42;"))
                    return false;
                copy = copies[0];
                return true;
            }));
            QVERIFY(::kill(pid_t(kelda.pid()), SIGKILL) == 0);
            kelda.stop();
        }
        QCOMPARE(readFile(copy), QByteArray("int pupilsWork = 42;class Typed {}"));
        QCOMPARE(readFile(source), QByteArray("class Typed {}\n"));

        // The next start names the copy in the output pane: the pupil selects
        // the line there and pastes it into the editor, which saves it.
        const QString pasted = m_desktop.programFolder() + "Pasted.java";
        QVERIFY(writeFile(pasted, ""));
        Kelda again(m_desktop);
        QVERIFY2(again.start({pasted}), qPrintable(again.error()));
        const QString window = again.mainWindow();
        int lineY = -1;
        QVERIFY(waitFor([&] { return (lineY = textRowNearBottom(m_desktop.grab(window))) > 0; }));
        QVERIFY(m_desktop.run("xdotool", {"mousemove", "--window", window, "60", QString::number(lineY), "click",
                                          "--repeat", "3", "1"}));
        QVERIFY(m_desktop.run("xdotool", {"mousemove", "--window", window, "400", "200", "click", "2"}));
        QVERIFY(m_desktop.keys({"ctrl+s"}));
        QByteArray line;
        QVERIFY2(waitFor([&] { return (line = readFile(pasted)).contains("(копий в хранилище: 1)"); }),
                 line.constData());
        QCOMPARE(QString::fromUtf8(line.trimmed()),
                 "Несохранённый текст сохранён в копии: " + copy + " (копий в хранилище: 1)");
    }
};

QTEST_MAIN(RecoveryDesktopTest)
#include "test_recovery.moc"
