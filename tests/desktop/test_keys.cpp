// Keys as an X keyboard delivers them: the font keys on the numeric keypad
// and their twins on a laptop's main keys, Ctrl chords that must not type
// their character into the source, and every key of the menus running the
// command its entry names, beside the keys of Kelda's own entries.
#include "desktop_harness.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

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

// The file once a Ctrl+S has written something other than `before`.
QByteArray savedOver(Desktop &desktop, const QString &path, const QByteArray &before)
{
    if (!desktop.keys({"ctrl+s"}))
        return "no key";
    QByteArray saved;
    waitFor([&] { return (saved = readFile(path)) != before; });
    return saved;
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

    // The keys that change the text, one after the other on one text: each
    // leaves the words of its command once more in the saved file (undo
    // once less).
    void textKeysRunTheirCommands()
    {
        const QString source = m_desktop.programFolder() + "Keys.java";
        QByteArray saved = "class Keys {\n}\n";
        QVERIFY(writeFile(source, saved));
        Kelda kelda(m_desktop);
        QVERIFY2(kelda.start({source}), qPrintable(kelda.error()));
        struct Row {
            const char *chord;
            const char *words;
            int more;
        };
        const Row rows[] = {
            {"ctrl+shift+F1", "public class MyClass {", 1},
            {"ctrl+shift+F3", "public interface MyInterface {", 1}, // Interface, not "()"
            {"ctrl+shift+F2", "public static void main(String args[]){", 1},
            {"shift+F1", "if (x > y) {", 1},
            {"shift+F2", "if (time < 18) {", 1},
            {"shift+F3", "switch (day) {", 1},
            {"shift+F4", "for (int i = 0; i < 5; i++) {", 1},
            {"shift+F5", "while (i < 5) {", 1},
            {"shift+F7", " do {", 1},
            {"shift+F8", "for (String i : cars) {", 1},
            {"shift+F9", "catch (Exception exc) {", 1},
            {"ctrl+shift+F4", "{}", 1},
            {"ctrl+shift+F5", "[]", 1},
            {"ctrl+shift+F11", "System.out.println();", 1},
            {"ctrl+alt+p", "import java.util.Scanner;", 1},
            {"ctrl+slash", "//", 1},
            {"ctrl+z", "//", -1},
            {"ctrl+y", "//", 1},
        };
        for (const Row &row : rows) {
            const int before = saved.count(row.words);
            QVERIFY(m_desktop.keys({row.chord}));
            saved = savedOver(m_desktop, source, saved);
            QVERIFY2(saved.count(row.words) == before + row.more, qPrintable(QString(row.chord) + ":\n" + saved));
        }
    }

    // Select all, copy, paste, cut, delete, undo; and the conversion from
    // Windows-1251.
    void editKeysRunTheirCommands()
    {
        const QString source = m_desktop.programFolder() + "Edit.java";
        QVERIFY(writeFile(source, "int a; // \xcf\xf0\xe8\xe2\xe5\xf2\n"));
        Kelda kelda(m_desktop);
        QVERIFY2(kelda.start({source}), qPrintable(kelda.error()));
        QVERIFY(m_desktop.keys({"ctrl+alt+k"}));
        QCOMPARE(savedOver(m_desktop, source, readFile(source)), QByteArray("int a; // Привет\n"));
        QVERIFY(m_desktop.keys({"ctrl+a", "ctrl+c", "End", "ctrl+v"}));
        QCOMPARE(savedOver(m_desktop, source, readFile(source)), QByteArray("int a; // Приветint a; // Привет\n"));
        QVERIFY(m_desktop.keys({"ctrl+a", "ctrl+x"}));
        QCOMPARE(savedOver(m_desktop, source, readFile(source)), QByteArray("\n"));
        QVERIFY(m_desktop.keys({"ctrl+v", "Home", "shift+End", "ctrl+h", "x"}));
        QCOMPARE(savedOver(m_desktop, source, readFile(source)), QByteArray("x\n"));
        QVERIFY(m_desktop.keys({"ctrl+z", "ctrl+z"}));
        QCOMPARE(savedOver(m_desktop, source, readFile(source)), QByteArray("int a; // Приветint a; // Привет\n"));
    }

    void windowKeysOpenTheirWindows_data()
    {
        QTest::addColumn<QString>("chord");
        QTest::addColumn<QString>("title"); // empty: the platform's dialog
        QTest::newRow("keyword list") << "ctrl+F12" << "Список ключевых слов";
        QTest::newRow("settings") << "F12" << "Параметры";
        QTest::newRow("Jar+") << "ctrl+shift+j" << "Jar+";
        QTest::newRow("about") << "F11" << "О проекте Kelda";
        QTest::newRow("participants") << "ctrl+F11" << "Автор";
        QTest::newRow("project templates") << "ctrl+alt+t" << "Шаблоны проектов";
        QTest::newRow("open") << "ctrl+o" << "";
        QTest::newRow("save as") << "ctrl+alt+s" << "";
        QTest::newRow("HTML export") << "ctrl+shift+e" << "";
    }
    // Each window's key opens it, and Esc closes it again.
    void windowKeysOpenTheirWindows()
    {
        QFETCH(QString, chord);
        QFETCH(QString, title);
        if (!m_windowsKelda) {
            m_windowsKelda = std::make_unique<Kelda>(m_desktop);
            QVERIFY2(m_windowsKelda->start(), qPrintable(m_windowsKelda->error()));
        }
        QVERIFY(m_windowsKelda->waitForMainWindowActive());
        QVERIFY(m_desktop.keys({chord}));
        const QString window = m_windowsKelda->waitForOtherWindow();
        QVERIFY2(!window.isEmpty(), "no window opened");
        const QString name = m_desktop.property(window, "WM_NAME");
        if (!title.isEmpty())
            QVERIFY2(name.contains("\"" + title + "\""), qPrintable(name));
        QVERIFY(m_desktop.keys({"Escape"}));
        QVERIFY2(m_windowsKelda->waitForMainWindowActive(), "the window did not close");
    }

    // The quick start, the compile (javac a stand-in that notes what it was
    // given) and closing the window.
    void fileKeysRunTheirCommands()
    {
        QTemporaryDir jdk;
        const QString log = jdk.filePath("javac.log");
        const QString javac = jdk.filePath("bin/javac");
        QVERIFY(QDir().mkpath(QFileInfo(javac).absolutePath()));
        QVERIFY(writeFile(javac, "#!/bin/sh\necho \"$@\" > '" + log.toUtf8() + "'\n"));
        QVERIFY(QFile::setPermissions(javac, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(writeFile(m_desktop.programFolder() + "jdk.ini", jdk.path().toUtf8() + "\n"));
        const QString first = m_desktop.programFolder() + "first.java";
        QFile::remove(first);

        Kelda kelda(m_desktop);
        QVERIFY2(kelda.start(), qPrintable(kelda.error()));
        QVERIFY(m_desktop.keys({"ctrl+f"}));
        QVERIFY2(waitFor([&] { return QFileInfo::exists(first); }), "the quick start made no first.java");
        QVERIFY(m_desktop.keys({"F7"}));
        QByteArray given;
        QVERIFY2(waitFor([&] { return (given = readFile(log)).contains("first.java"); }), given.constData());
        QVERIFY(m_desktop.keys({"ctrl+shift+q"}));
        const bool ended = waitFor([&] { return kelda.visibleWindows().isEmpty(); });
        QFile::remove(m_desktop.programFolder() + "jdk.ini");
        QVERIFY2(ended, "the window stayed");
    }

    void cleanupTestCase() { m_windowsKelda.reset(); }

private:
    std::unique_ptr<Kelda> m_windowsKelda;
};

QTEST_GUILESS_MAIN(KeysTest)
#include "test_keys.moc"
