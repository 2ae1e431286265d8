// Saves that keep a file what it was, as Windows has it: a file with more
// than one name (hard links) is written in place; any other is replaced by a
// new file, which a failed write never reaches.
#include "base/text_file.h"

#include "doubles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <windows.h>

using namespace kelda;

namespace {

struct Identity {
    DWORD links = 0;
    quint64 index = 0; // the file's number on its volume
};

Identity identityOf(const QString &path)
{
    Identity identity;
    HANDLE file = CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()),
                              FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return identity;
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(file, &info)) {
        identity.links = info.nNumberOfLinks;
        identity.index = (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    }
    CloseHandle(file);
    return identity;
}

bool hardLink(const QString &existing, const QString &link)
{
    return CreateHardLinkW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(link).utf16()),
                           reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(existing).utf16()), nullptr);
}

} // namespace

class FileIdentityWindows : public QObject {
    Q_OBJECT

private slots:
    void saveKeepsHardLinks()
    {
        QTemporaryDir dir;
        const QString real = dir.filePath("src/Main.java");
        const QString second = dir.filePath("Copy.java");
        test::writeBytes(real, "old\r\n");
        QVERIFY(hardLink(real, second));
        const Identity before = identityOf(real);
        QCOMPARE(before.links, DWORD(2));

        writeTextLines(second, QStringList{"linked", "text"}, "\r\n");
        QCOMPARE(test::readBytes(real), QByteArray("linked\r\ntext\r\n"));
        writeTextLines(real, QStringList{"short"}, "\r\n");
        QCOMPARE(test::readBytes(second), QByteArray("short\r\n"));
        QCOMPARE(identityOf(real).links, DWORD(2));
        QCOMPARE(identityOf(real).index, before.index);
        QCOMPARE(identityOf(second).index, before.index);
        QCOMPARE(QDir(dir.filePath("src")).entryList(QDir::Files | QDir::Hidden), QStringList{"Main.java"});
    }

    // A file of one name is replaced by a new one, as the safe save does.
    void fileOfOneNameIsReplaced()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Main.java");
        test::writeBytes(path, "old\r\n");
        const Identity before = identityOf(path);
        QCOMPARE(before.links, DWORD(1));
        writeTextLines(path, QStringList{"new"}, "\r\n");
        QCOMPARE(test::readBytes(path), QByteArray("new\r\n"));
        QVERIFY(identityOf(path).index != before.index);
    }
};

QTEST_GUILESS_MAIN(FileIdentityWindows)
#include "test_file_identity_windows.moc"
