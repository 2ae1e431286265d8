// Keys as an X keyboard delivers them: the font keys on the numeric keypad
// and their twins on a laptop's main keys, and Ctrl chords that must not type their character into the source.
#include "desktop_harness.h"

#include <QTest>

using namespace kelda::desktop;

namespace {

// The right edge of the source text drawn in the main window: the rightmost
// dark pixel below the toolbar, left of the scroll bar and above the output
// pane. The caret stands at the start of the text and does not count.
int textRightEdge(const QImage &window)
{
    int right = -1;
    for (int y = 64; y < window.height() - 100; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(window.constScanLine(y));
        for (int x = window.width() - 40; x > right; --x) {
            if (qGray(row[x]) < 110) {
                right = x;
                break;
            }
        }
    }
    return right;
}

} // namespace

class KeysTest : public QObject {
    Q_OBJECT

    Desktop m_desktop;

private slots:
    void initTestCase()
    {
        QVERIFY2(m_desktop.start(), qPrintable(m_desktop.error()));
    }

    // Ctrl+Num+ and Ctrl+Num- change the drawn size, with NumLock off and on.
    void keypadFontKeys()
    {
        const QString source = m_desktop.programFolder() + "Wide.java";
        QVERIFY(writeFile(source, "\n\nWWWWWWWWWWWWWWWWWWWW\n"));
        Kelda kelda(m_desktop);
        QVERIFY2(kelda.start({source}), qPrintable(kelda.error()));

        int before = -1;
        QVERIFY(waitFor([&] { return (before = textRightEdge(m_desktop.grab(kelda.mainWindow()))) > 0; }));

        QVERIFY(m_desktop.keys({"ctrl+KP_Add", "ctrl+KP_Add", "ctrl+KP_Add"}));
        int larger = -1;
        QVERIFY2(waitFor([&] { return (larger = textRightEdge(m_desktop.grab(kelda.mainWindow()))) > before + 20; }),
                 qPrintable(QString("text right edge %1, before %2").arg(larger).arg(before)));

        QVERIFY(m_desktop.keys({"Num_Lock", "ctrl+KP_Subtract", "ctrl+KP_Subtract", "ctrl+KP_Subtract", "Num_Lock"}));
        int back = -1;
        QVERIFY2(waitFor([&] { return (back = textRightEdge(m_desktop.grab(kelda.mainWindow()))) == before; }),
                 qPrintable(QString("text right edge %1, at first %2").arg(back).arg(before)));
    }

    // A laptop's keys: Ctrl+= and Ctrl++ enlarge, Ctrl+- shrinks, Ctrl+0
    // brings the first size back, after the keys and after the wheel.
    void laptopZoomKeys()
    {
        const QString source = m_desktop.programFolder() + "Zoom.java";
        QVERIFY(writeFile(source, "\n\nWWWWWWWWWWWWWWWWWWWW\n"));
        Kelda kelda(m_desktop);
        QVERIFY2(kelda.start({source}), qPrintable(kelda.error()));
        auto edge = [&] { return textRightEdge(m_desktop.grab(kelda.mainWindow())); };
        int before = -1;
        QVERIFY(waitFor([&] { return (before = edge()) > 0; }));

        int now = -1;
        QVERIFY(m_desktop.keys({"ctrl+equal", "ctrl+equal"}));
        QVERIFY2(waitFor([&] { return (now = edge()) > before + 15; }),
                 qPrintable(QString("Ctrl+=: right edge %1, before %2").arg(now).arg(before)));
        const int afterEquals = now;
        QVERIFY(m_desktop.keys({"ctrl+plus"}));
        QVERIFY2(waitFor([&] { return (now = edge()) > afterEquals; }),
                 qPrintable(QString("Ctrl++: right edge %1, before %2").arg(now).arg(afterEquals)));
        QVERIFY(m_desktop.keys({"ctrl+minus"}));
        QVERIFY2(waitFor([&] { return (now = edge()) == afterEquals; }),
                 qPrintable(QString("Ctrl+-: right edge %1, expected %2").arg(now).arg(afterEquals)));
        QVERIFY(m_desktop.keys({"ctrl+0"}));
        QVERIFY2(waitFor([&] { return (now = edge()) == before; }),
                 qPrintable(QString("Ctrl+0: right edge %1, at first %2").arg(now).arg(before)));

        QVERIFY(m_desktop.run("xdotool", {"mousemove", "--window", kelda.mainWindow(), "400", "300"}));
        QVERIFY(m_desktop.run("xdotool", {"keydown", "ctrl", "click", "4", "click", "4", "keyup", "ctrl"}));
        QVERIFY2(waitFor([&] { return (now = edge()) > before; }),
                 qPrintable(QString("Ctrl+wheel: right edge %1, before %2").arg(now).arg(before)));
        QVERIFY(m_desktop.keys({"ctrl+0"}));
        QVERIFY2(waitFor([&] { return (now = edge()) == before; }),
                 qPrintable(QString("Ctrl+0 after the wheel: right edge %1, at first %2").arg(now).arg(before)));
    }

    // Chords with Ctrl type no character: the text stays as it was; the
    // text is read back through a save.
    void ctrlChordsTypeNothing()
    {
        const QString source = m_desktop.programFolder() + "Chords.java";
        QVERIFY(writeFile(source, "int a;\n"));
        Kelda kelda(m_desktop);
        QVERIFY2(kelda.start({source}), qPrintable(kelda.error()));

        QVERIFY(m_desktop.keys({"ctrl+equal", "ctrl+plus", "ctrl+shift+KP_Add", "ctrl+minus", "ctrl+shift+equal"}));
        QVERIFY(m_desktop.type("Z"));
        QVERIFY(m_desktop.keys({"ctrl+s"}));
        QByteArray saved;
        QVERIFY2(waitFor([&] { return (saved = readFile(source)).contains('Z'); }), saved.constData());
        QCOMPARE(saved, QByteArray("Zint a;\n"));
    }
};

QTEST_GUILESS_MAIN(KeysTest)
#include "test_keys.moc"
