// The one writer of text files and the reader: what reaches the disk, and
// what stays when a write fails.
#include "base/rules/errors.h"
#include "base/text_file.h"

#include "doubles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kelda;

class TextFiles : public QObject {
    Q_OBJECT

private slots:
    void writerReplacesAndFailsSafely()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("out.txt");
        writeTextLines(path, QStringList{"Привет", ""}, "\r\n");
        const QByteArray old("\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82\r\n\r\n");
        QCOMPARE(test::readBytes(path), old);

        // A full disk (a file size limit stands in for it, root included):
        // the write fails with the system's reason and the old file stays.
        QString failure;
        const bool limited = test::withFileSizeLimit(64, [&] {
            try {
                writeTextLines(path, QStringList{QString(1000, 'x')}, "\n");
            } catch (const KeldaError &e) {
                failure = e.text();
            }
        });
        if (!limited)
            QSKIP("no per-process file size limit to stand for a full disk here");
        QVERIFY(failure.contains(path));
        QCOMPARE(test::readBytes(path), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.txt"}); // no temporary left
    }

    void writerRefusesReadOnlyFileAndMissingFolder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("ro.txt");
        test::writeBytes(path, "old");
        QFile::setPermissions(path, QFileDevice::ReadOwner);
        QVERIFY_THROWS_EXCEPTION(KeldaError, writeTextLines(path, QStringList{"x"}, "\n"));
        QCOMPARE(test::readBytes(path), QByteArray("old"));
        QVERIFY_THROWS_EXCEPTION(KeldaError, writeTextLines(dir.filePath("gone/x.txt"), QStringList{"x"}, "\n"));
        QVERIFY_THROWS_EXCEPTION(KeldaError, writeTextLines(QString(), QStringList{"x"}, "\n"));
        QVERIFY_THROWS_EXCEPTION(KeldaError, readFileBytes(dir.filePath("missing.txt")));
        QVERIFY_THROWS_EXCEPTION(KeldaError, readFileBytes(dir.path()));
    }

    // file_dir.ini, the scripts and the registry file are written by a name
    // relative to the current folder; a refusal names that folder too.
    void refusalNamesTheFolderOfARelativeName()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("file_dir.ini")); // its place taken, root included
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        QString failure;
        try {
            writeTextLines(QStringLiteral("file_dir.ini"), QStringList{"x"}, "\r\n");
        } catch (const KeldaError &e) {
            failure = e.text();
        }
        QDir::setCurrent(before);
        QVERIFY2(failure.startsWith("Не удалось записать файл " + QDir::toNativeSeparators(QDir(dir.path()).absoluteFilePath("file_dir.ini")) + "\n"),
                 qPrintable(failure));
    }
};

QTEST_GUILESS_MAIN(TextFiles)
#include "test_text_files.moc"
