// Where typing goes after the pointer was on the menu bar, the toolbar or the
// output pane: into the editor, read back through a save.
#include "desktop_harness.h"

#include <QTest>

using namespace kelda::desktop;

namespace {

// The centre of the "Запуск" toolbar button, found by the green of its icon
// near where the toolbar lays it out; a null point when it is not there.
QPoint runButton(const QImage &window)
{
    QRect found;
    for (int y = 0; y < std::min(window.height(), 120); ++y) {
        for (int x = 205; x < 235; ++x) {
            const QColor c = QColor::fromRgb(window.pixel(x, y));
            if (c.green() > 120 && c.red() < 90 && c.blue() < 110)
                found |= QRect(x, y, 1, 1);
        }
    }
    return found.isNull() ? QPoint() : found.center();
}

} // namespace

class FocusTest : public QObject {
    Q_OBJECT

    Desktop m_desktop;

private slots:
    void initTestCase()
    {
        QVERIFY2(m_desktop.start(), qPrintable(m_desktop.error()));
    }

    void typingReachesTheEditor_data()
    {
        QTest::addColumn<bool>("menuClosedWithEsc");
        QTest::addColumn<bool>("outputPaneClicked");
        QTest::addColumn<bool>("toolbarClicked");
        QTest::newRow("menu closed with Esc") << true << false << false;
        QTest::newRow("menu closed with Esc, then a toolbar click") << true << false << true;
        QTest::newRow("output pane, then a toolbar click") << false << true << true;
    }
    void typingReachesTheEditor()
    {
        QFETCH(bool, menuClosedWithEsc);
        QFETCH(bool, outputPaneClicked);
        QFETCH(bool, toolbarClicked);

        // An empty document: "Запуск" then has nothing to run and starts nothing.
        const QString source = m_desktop.programFolder() + "Typed.java";
        QVERIFY(writeFile(source, ""));
        Kelda kelda(m_desktop);
        QVERIFY2(kelda.start({source}), qPrintable(kelda.error()));
        const QString window = kelda.mainWindow();

        if (menuClosedWithEsc) {
            QVERIFY(m_desktop.click(window, 20, 8)); // "Файл"
            QVERIFY2(waitFor([&] { return kelda.visibleWindows().size() == 2; }), "the menu did not open");
            QVERIFY(m_desktop.keys({"Escape"}));
            QVERIFY2(waitFor([&] { return kelda.visibleWindows().size() == 1; }), "the menu did not close");
        }
        if (outputPaneClicked) {
            const QImage shot = m_desktop.grab(window);
            QVERIFY(m_desktop.click(window, shot.width() / 2, shot.height() - 15));
        }
        if (toolbarClicked) {
            const QPoint button = runButton(m_desktop.grab(window));
            QVERIFY2(!button.isNull(), "the toolbar button \"Запуск\" was not found");
            QVERIFY(m_desktop.click(window, button.x(), button.y()));
        }

        QVERIFY(m_desktop.type("abc"));
        QVERIFY(m_desktop.keys({"ctrl+s"}));
        QByteArray saved;
        QVERIFY2(waitFor([&] { return (saved = readFile(source)) == "abc\n"; }),
                 qPrintable("saved: \"" + QString::fromUtf8(saved) + '"'));
    }
};

QTEST_GUILESS_MAIN(FocusTest)
#include "test_focus.moc"
