// How Kelda finds out whether the program folder and its files may be
// written: by trying, so a read-only mount (which root cannot write either)
// and an ACL count as what they are, and the test leaves nothing behind.
#include "base/rules/errors.h"
#include "workspace/user_files.h"

#include "doubles.h"
#include "read_only_mounts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace kelda;
using namespace kelda::test;

namespace {
QString g_namespace;
}

class UserFilesEffects : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!g_namespace.isEmpty())
            QSKIP(qPrintable("no read-only folder can be made here: " + g_namespace));
    }

    void foldersAndFilesAreTried()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("Kelda программа");
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + "/jdk.ini";
        writeBytes(file, "/opt/jdk\n");
        const QDateTime modified = QFileInfo(file).lastModified();

        QVERIFY(folderTakesNewFiles(folder));
        QVERIFY(fileTakesWrites(file));
        QVERIFY(!folderTakesNewFiles(dir.filePath("missing")));
        QVERIFY(!fileTakesWrites(folder + "/missing.ini"));
        // Trying changed nothing and left nothing.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"jdk.ini"});
        QCOMPARE(readBytes(file), QByteArray("/opt/jdk\n"));
        QCOMPARE(QFileInfo(file).lastModified(), modified);

        ReadOnlyMounts mounts;
        QVERIFY(mounts.add(file).isEmpty());
        QVERIFY(folderTakesNewFiles(folder));
        QVERIFY(!fileTakesWrites(file));
        QVERIFY(mounts.add(folder).isEmpty());
        QVERIFY(!folderTakesNewFiles(folder));
        mounts.clear();
        QVERIFY(fileTakesWrites(file));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"jdk.ini"});
    }

    // The pupil's own folder is made on the first save, nested folders and
    // all; where it cannot be, the error names the file and the reason.
    void ownFolderIsMadeOrRefused()
    {
        QTemporaryDir dir;
        UserFilePlace place;
        place.own = true;
        place.write = dir.filePath("home/.config/Kelda/jdk.ini");
        makeOwnFolder(place);
        QVERIFY(QFileInfo(dir.filePath("home/.config/Kelda")).isDir());
        makeOwnFolder(place); // there already: nothing to do

        // Beside the program nothing is made.
        UserFilePlace beside;
        beside.write = dir.filePath("program/jdk.ini");
        makeOwnFolder(beside);
        QVERIFY(!QFileInfo::exists(dir.filePath("program")));

        ReadOnlyMounts mounts;
        QVERIFY(mounts.add(dir.path()).isEmpty());
        place.write = dir.filePath("other/Kelda/first.java");
        QString error;
        try {
            makeOwnFolder(place);
        } catch (const KeldaError &e) {
            error = e.text();
        }
        QVERIFY2(error.contains(place.write) && error.contains("только для чтения"), qPrintable(error));
    }
};

int main(int argc, char **argv)
{
    g_namespace = enterOwnMountNamespace();
    QCoreApplication app(argc, argv);
    UserFilesEffects test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_user_files.moc"
