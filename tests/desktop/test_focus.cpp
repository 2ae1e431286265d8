// Where typing goes after the pointer was on the menu bar, the toolbar or the
// output pane: into the editor, read back through a save. What is clicked is
// found by its accessible name, where a screen reader finds it.
#include "accessibility_bus.h"
#include "desktop_harness.h"

#include <QTest>

using namespace kelda::desktop;

class FocusTest : public QObject {
    Q_OBJECT

    Desktop m_desktop;
    AccessibilityBus m_bus{m_desktop};

    // Clicks the middle of the accessible named name, of the role.
    bool clickOn(const Kelda &kelda, const QString &name, const QString &role)
    {
        const QRect where = m_bus.extents(kelda.pid(), name, role);
        return !where.isEmpty() && m_desktop.clickOnScreen(where.center());
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_desktop.start(), qPrintable(m_desktop.error()));
        QVERIFY2(m_bus.start(), qPrintable(m_bus.error()));
    }

    void cleanupTestCase()
    {
        m_bus.stop();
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

        if (menuClosedWithEsc) {
            QVERIFY2(clickOn(kelda, "Файл", "menu item"), qPrintable(m_bus.error()));
            QVERIFY2(waitFor([&] { return kelda.visibleWindows().size() == 2; }), "the menu did not open");
            QVERIFY(m_desktop.keys({"Escape"}));
            QVERIFY2(waitFor([&] { return kelda.visibleWindows().size() == 1; }), "the menu did not close");
        }
        if (outputPaneClicked)
            QVERIFY2(clickOn(kelda, "Окно вывода", "text"), qPrintable(m_bus.error()));
        if (toolbarClicked)
            QVERIFY2(clickOn(kelda, "Запуск", "push button"), qPrintable(m_bus.error()));

        QVERIFY(m_desktop.type("abc"));
        QVERIFY(m_desktop.keys({"ctrl+s"}));
        QByteArray saved;
        QVERIFY2(waitFor([&] { return (saved = readFile(source)) == "abc\n"; }),
                 qPrintable("saved: \"" + QString::fromUtf8(saved) + '"'));
    }
};

QTEST_GUILESS_MAIN(FocusTest)
#include "test_focus.moc"
