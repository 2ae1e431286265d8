// The editor as a screen reader reads it over the desktop's accessibility
// bus (AT-SPI): its text, its caret and what a typed key changed, with
// offsets in characters over Cyrillic text, whose characters take two bytes
// each in the editor.
#include "accessibility_bus.h"
#include "desktop_harness.h"

#include <QTest>

using namespace kelda::desktop;

namespace {

// The editor's accessible name.
const QString kEditor = QStringLiteral("Редактор");

struct Seen {
    QString text;
    int caret = -1;
    int characters = -1;
};

} // namespace

class AccessibleTextTest : public QObject {
    Q_OBJECT

    Desktop m_desktop;
    AccessibilityBus m_bus{m_desktop};

    // What the bus reads of the editor now; false with the reason in why.
    bool read(const Kelda &kelda, Seen *seen, QString *why)
    {
        const QJsonObject answer = m_bus.read(kelda.pid(), kEditor);
        if (answer.isEmpty()) {
            *why = m_bus.error();
            return false;
        }
        *seen = {answer.value("text").toString(), answer.value("caret").toInt(-1),
                 answer.value("characters").toInt(-1)};
        return true;
    }

    static QString describe(const Seen &seen, const QString &why)
    {
        return QString("text \"%1\", caret %2, %3 characters; %4").arg(seen.text).arg(seen.caret).arg(seen.characters).arg(why);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_desktop.start(), qPrintable(m_desktop.error()));
        // A keyboard with a Russian layout, as a pupil's has. Without one,
        // xdotool maps the Cyrillic key onto a spare key code for the one
        // stroke and takes it back at once: a busy program reads the
        // keyboard map after it was taken back and types nothing.
        QVERIFY(m_desktop.run("setxkbmap", {"-layout", "us,ru"}));
        QVERIFY2(m_bus.start(), qPrintable(m_bus.error()));
    }

    void cleanupTestCase()
    {
        m_bus.stop();
    }

    void textCaretAndTypedKey()
    {
        // The editor holds the file's lines; the last one's line break is
        // not part of its text.
        const QString firstLine = QStringLiteral("// Привет, мир");
        const QString rest = QStringLiteral("\nclass Мир {\n    int число = 1;\n}");
        const QString source = m_desktop.programFolder() + "Mir.java";
        QVERIFY(writeFile(source, (firstLine + rest + "\n").toUtf8()));
        Kelda kelda(m_desktop);
        QVERIFY2(kelda.start({source}), qPrintable(kelda.error()));

        // The program registers on the bus once it runs; the caret starts at
        // the beginning of the text.
        Seen seen;
        QString why;
        QVERIFY2(waitFor([&] { return read(kelda, &seen, &why); }), qPrintable(why));
        QCOMPARE(seen.text, firstLine + rest);
        QCOMPARE(seen.characters, int((firstLine + rest).size()));
        QCOMPARE(seen.caret, 0);

        // Keys go to the editor of the focused main window.
        QVERIFY(m_desktop.run("xdotool", {"windowactivate", "--sync", kelda.mainWindow()}));
        QVERIFY(m_desktop.run("xdotool", {"windowfocus", "--sync", kelda.mainWindow()}));

        // A client listening for insertions: the program learns of it from
        // the registry before it answers the reads below, so the key typed
        // after them is announced.
        QVERIFY2(m_bus.watch(kelda.pid(), kEditor, "object:text-changed:insert"), qPrintable(m_bus.error()));

        // End of the first line: its length in characters, not in bytes.
        QVERIFY(m_desktop.keys({"End"}));
        const int lineEnd = int(firstLine.size());
        QVERIFY2(waitFor([&] { return read(kelda, &seen, &why) && seen.caret == lineEnd; }),
                 qPrintable(describe(seen, why)));
        QCOMPARE(seen.text, firstLine + rest);

        // A typed character: in the text at the caret, the caret one further
        // on, and announced at that character offset.
        QVERIFY(m_desktop.keys({"Cyrillic_zhe"}));
        const QString typed = firstLine + "ж" + rest;
        QVERIFY2(waitFor([&] { return read(kelda, &seen, &why) && seen.text == typed && seen.caret == lineEnd + 1; }),
                 qPrintable(describe(seen, why)));
        QCOMPARE(seen.characters, int(typed.size()));

        const QJsonObject inserted = m_bus.watched();
        QVERIFY2(!inserted.isEmpty(), qPrintable(m_bus.error()));
        QCOMPARE(inserted.value("offset").toInt(-1), lineEnd);
        QCOMPARE(inserted.value("length").toInt(-1), 1);
        QCOMPARE(inserted.value("text").toString(), QString("ж"));
    }
};

QTEST_GUILESS_MAIN(AccessibleTextTest)
#include "test_accessible_text.moc"
