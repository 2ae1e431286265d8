// Finding, going to a line, a new text and the indent after "{", as a pupil
// meets them at a real display: keys through the X keyboard, the text read
// back through a save, the status line as a screen reader reads it.
#include "accessibility_bus.h"
#include "desktop_harness.h"

#include <QDir>
#include <QTest>

using namespace kelda::desktop;

class EditingTest : public QObject {
    Q_OBJECT

    Desktop m_desktop;
    AccessibilityBus m_bus{m_desktop};

    // The file once a Ctrl+S has written something other than `before`.
    QByteArray savedOver(const QString &path, const QByteArray &before)
    {
        if (!m_desktop.keys({"ctrl+s"}))
            return "no key";
        QByteArray saved;
        waitFor([&] { return (saved = readFile(path)) != before; });
        return saved;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_desktop.start(), qPrintable(m_desktop.error()));
        QVERIFY2(m_bus.start(), qPrintable(m_bus.error()));
    }

    void cleanupTestCase() { m_bus.stop(); }

    // F3 opens the find bar with the keys in its field; Enter lands on the
    // word; Esc gives the keys back to the editor, where typing replaces
    // the word found.
    void findTypeEnterEscape()
    {
        const QString source = m_desktop.programFolder() + "Find.java";
        const QByteArray text = "class Find {\n    int count;\n    // the target is here\n}\n";
        QVERIFY(writeFile(source, text));
        Kelda kelda(m_desktop);
        QVERIFY2(kelda.start({source}), qPrintable(kelda.error()));
        QVERIFY(m_desktop.keys({"F3"}));
        QVERIFY(m_desktop.type("TARGET"));
        QVERIFY(m_desktop.keys({"Return", "Escape"}));
        QVERIFY(m_desktop.type("goal"));
        QCOMPARE(savedOver(source, text), QByteArray("class Find {\n    int count;\n    // the goal is here\n}\n"));
    }

    // Ctrl+G 42: the caret on line 42, and the status line says so.
    void goToLineAndTheStatusLine()
    {
        const QString source = m_desktop.programFolder() + "Lines.java";
        QByteArray text;
        for (int i = 1; i <= 60; ++i)
            text += "line " + QByteArray::number(i) + "\n";
        QVERIFY(writeFile(source, text));
        Kelda kelda(m_desktop);
        QVERIFY2(kelda.start({source}), qPrintable(kelda.error()));
        QStringList status;
        QVERIFY2(waitFor([&] { return (status = m_bus.names(kelda.pid(), "Строка ")).contains("Строка 1, столбец 1"); }),
                 qPrintable(status.join(", ") + m_bus.error()));

        QVERIFY(m_desktop.keys({"ctrl+g"}));
        QVERIFY(m_desktop.type("42"));
        QVERIFY(m_desktop.keys({"Return"}));
        QVERIFY2(waitFor([&] { return (status = m_bus.names(kelda.pid(), "Строка ")).contains("Строка 42, столбец 1"); }),
                 qPrintable(status.join(", ") + m_bus.error()));
        QVERIFY(m_desktop.keys({"End"}));
        QVERIFY2(waitFor([&] { return (status = m_bus.names(kelda.pid(), "Строка ")).contains("Строка 42, столбец 8"); }),
                 qPrintable(status.join(", ") + m_bus.error()));
        QVERIFY(m_desktop.type("!"));
        QVERIFY(savedOver(source, text).contains("\nline 41\nline 42!\nline 43\n"));
    }

    // Ctrl+N: an empty text without a name, the old one kept in the store;
    // after "{" and Enter the next line is one step in, "}" steps back; the
    // first save asks where.
    void newTextAndTheIndentAfterABrace()
    {
        const QString source = m_desktop.programFolder() + "Old.java";
        QVERIFY(writeFile(source, "class Old {\n}\n"));
        Kelda kelda(m_desktop);
        QVERIFY2(kelda.start({source}), qPrintable(kelda.error()));
        QVERIFY(m_desktop.type("typed "));
        QVERIFY(m_desktop.keys({"ctrl+n"}));
        QVERIFY(m_desktop.type("class Nov {"));
        QVERIFY(m_desktop.keys({"Return"}));
        QVERIFY(m_desktop.type("int x;"));
        QVERIFY(m_desktop.keys({"Return"}));
        QVERIFY(m_desktop.type("}"));
        QVERIFY(m_desktop.keys({"ctrl+s"}));
        QVERIFY2(!kelda.waitForOtherWindow().isEmpty(), "no dialog asked where to save");
        const QString saved = m_desktop.programFolder() + "Nov.java";
        QVERIFY(m_desktop.keys({"ctrl+a"}));
        QVERIFY(m_desktop.type(saved));
        QVERIFY(m_desktop.keys({"Return"}));
        QByteArray written;
        QVERIFY(waitFor([&] { return !(written = readFile(saved)).isEmpty(); }));
        QCOMPARE(written, QByteArray("class Nov {\n    int x;\n}\n"));
        QCOMPARE(readFile(source), QByteArray("class Old {\n}\n"));

        const QDir store(m_desktop.dataHome() + "/Kelda/recovery");
        const QStringList copies = store.entryList({"*.java"}, QDir::Files);
        QCOMPARE(copies.size(), 1);
        QCOMPARE(readFile(store.filePath(copies[0])), QByteArray("typed class Old {\n}"));
    }
};

QTEST_GUILESS_MAIN(EditingTest)
#include "test_editing.moc"
