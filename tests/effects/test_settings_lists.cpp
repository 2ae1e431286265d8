// The lists kept in key_java.ini and file_dir.ini keep their bytes: loading
// and saving a list writes every entry back as it was read, whatever its
// encoding, with the list's own line breaks.
#include "completion/completion.h"
#include "completion/keyword_window.h"
#include "packaging/extra_entries.h"
#include "base/rules/errors.h"
#include "base/rules/list_entries.h"
#include "workspace/workspace.h"

#include "doubles.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace kelda;
using namespace kelda::test;

namespace {

const QByteArray cp1251Hello("\xcf\xf0\xe8\xe2\xe5\xf2"); // "Привет" in Windows-1251

// Every byte but NUL and the line breaks.
QByteArray binaryLine()
{
    QByteArray bytes;
    for (int b = 1; b < 256; ++b) {
        if (b != '\r' && b != '\n')
            bytes.append(char(b));
    }
    return bytes;
}

QByteArray withLf(QByteArray crLf)
{
    return crLf.replace("\r\n", "\n");
}

} // namespace

class SettingsLists : public QObject {
    Q_OBJECT

private slots:
    void loadThenSaveKeepsTheBytes_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("count");
        QTest::addColumn<QByteArray>("savedWithCrLf");
        QTest::newRow("CR LF") << QByteArray("int\r\n\r\nSystem.out\r\n") << 3 << QByteArray("int\r\n\r\nSystem.out\r\n");
        QTest::newRow("LF") << QByteArray("int\n\nSystem.out\n") << 3 << QByteArray("int\r\n\r\nSystem.out\r\n");
        QTest::newRow("CR") << QByteArray("int\r\rSystem.out\r") << 3 << QByteArray("int\r\n\r\nSystem.out\r\n");
        QTest::newRow("mixed, no final break") << QByteArray(" a b \n\r\nc\rd") << 4 << QByteArray(" a b \r\n\r\nc\r\nd\r\n");
        QTest::newRow("empty file") << QByteArray() << 0 << QByteArray();
        QTest::newRow("NUL-free binary") << binaryLine() + "\r\n" + binaryLine() << 2
                                         << binaryLine() + "\r\n" + binaryLine() + "\r\n";
        QTest::newRow("Windows-1251") << cp1251Hello + "\r\nString\r\n" << 2 << cp1251Hello + "\r\nString\r\n";
        QTest::newRow("invalid UTF-8") << QByteArray("\xff\r\nok\xc3(\nПривет\xd0\n") << 3
                                       << QByteArray("\xff\r\nok\xc3(\r\nПривет\xd0\r\n");
        QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbfint\n") << 1 << QByteArray("\xef\xbb\xbfint\r\n");
    }
    void loadThenSaveKeepsTheBytes()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, count);
        QFETCH(QByteArray, savedWithCrLf);

        // file_dir.ini: CR LF in every profile.
        QTemporaryDir dir;
        const QString extras = dir.filePath("file_dir.ini");
        writeBytes(extras, file);
        ExtraEntries list;
        list.load(extras);
        QCOMPARE(list.count(), count);
        list.save(extras);
        QCOMPARE(readBytes(extras), savedWithCrLf);

        // key_java.ini: the profile's line break.
        for (const char *os : {"win", "linux"}) {
            Harness h(QString::fromLatin1(os));
            h.ws().programDir = h.programDir(); // a Linux path has no folder under the "win" rules
            const QString keywords = h.programDir() + "key_java.ini";
            writeBytes(keywords, file);
            KeywordWindow window(h.ws());
            window.reloadList();
            QCOMPARE(window.entries().size(), count);
            window.saveList();
            QCOMPARE(readBytes(keywords), QByteArray(os) == "win" ? savedWithCrLf : withLf(savedWithCrLf));
            QCOMPARE(h.dialogs.errors, QStringList());
        }
    }

    // A Windows-1251 entry is shown and found by its text, sorted by it, and
    // still written back as it was; what the user adds is UTF-8.
    void foreignEntriesAreShownSortedAndKept()
    {
        Harness h("linux");
        const QString keywords = h.programDir() + "key_java.ini";
        writeBytes(keywords, "while\n" + cp1251Hello + "\nabstract\n\xff\n");
        KeywordWindow window(h.ws());
        window.reloadList();
        QCOMPARE(window.entries(), (QStringList{"while", "Привет", "abstract", "я"}));
        window.entryField()->setText("привет");
        QCOMPARE(window.list()->currentRow(), 1);

        window.sortEntries();
        window.entryField()->setText("Пока");
        window.addEntry();
        QCOMPARE(window.entries(), (QStringList{"abstract", "while", "Пока", "Привет", "я"}));
        window.saveList();
        QCOMPARE(readBytes(keywords), "abstract\nwhile\nПока\n" + cp1251Hello + "\n\xff\n");

        // The completion pop-up shows such an entry the same way.
        CompletionModel model;
        model.setEntries({cp1251Hello});
        QCOMPARE(model.data(model.index(0)).toString(), QString("Привет"));

        // The Jar+ list keeps an added name beside a loaded one.
        const QString extras = h.programDir() + "file_dir.ini";
        writeBytes(extras, cp1251Hello + ".txt\r\n");
        ExtraEntries list;
        list.load(extras);
        list.append("картинка.png");
        QCOMPARE(list.entries(), (QStringList{"Привет.txt", "картинка.png"}));
        list.save(extras);
        QCOMPARE(readBytes(extras), cp1251Hello + ".txt\r\nкартинка.png\r\n");
    }

    // file_dir.ini past its bounds: the entries within them, and the caller
    // is told that the rest was left out; a FIFO in its place is refused
    // at once instead of waiting for a writer.
    void extraEntriesWithinBounds()
    {
        QTemporaryDir dir;
        const QString extras = dir.filePath("file_dir.ini");
        QByteArray file = "lib\r\n" + QByteArray(kListLineLimit + 1, 'x') + "\r\nreadme.txt\r\n";
        ExtraEntries list;
        writeBytes(extras, file);
        QVERIFY(list.load(extras));
        QCOMPARE(list.entries(), (QStringList{"lib", "readme.txt"}));
        // A save keeps the entry it did not show.
        list.removeAt(1);
        list.save(extras);
        QCOMPARE(readBytes(extras), "lib\r\n" + QByteArray(kListLineLimit + 1, 'x') + "\r\n");

        while (file.size() <= kListFileLimit)
            file += "data\r\n";
        writeBytes(extras, file + "beyond\r\n");
        QVERIFY(list.loadIfExists(extras));
        QVERIFY(!list.entries().contains("beyond"));
        QCOMPARE(list.entries().constLast(), QString("data"));
        // A file read only in part is not saved: it would lose the rest.
        QVERIFY_THROWS_EXCEPTION(KeldaError, list.save(extras));
        QCOMPARE(readBytes(extras), file + "beyond\r\n");

        writeBytes(extras, "lib\r\n");
        QVERIFY(!list.load(extras));
        QCOMPARE(list.entries(), QStringList{"lib"});
#ifdef Q_OS_UNIX
        QFile::remove(extras);
        QCOMPARE(::mkfifo(QFile::encodeName(extras).constData(), 0600), 0);
        QVERIFY_THROWS_EXCEPTION(KeldaError, list.load(extras));
        QCOMPARE(list.entries(), QStringList{"lib"});
#endif
    }
};

QTEST_MAIN(SettingsLists)
#include "test_settings_lists.moc"
