// Where the pupil's jdk.ini, key_java.ini and first.java are read and
// written, and where the pupil's own folders are.
#include "workspace/rules/user_file_places.h"

#include <QTest>

using namespace kelda;

// Makes BesideProgram storable in a QVariant, which addColumn and QFETCH need to carry it as a
// test data column. The macro has to stand outside any namespace, hence the full name.
Q_DECLARE_METATYPE(kelda::BesideProgram)

class UserFilePlacesTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this first and then calls places() once for each row. The values of a row
    // follow the order of the addColumn calls. As the row names show, the three flags of
    // BesideProgram are whether the folder takes files, whether the file is there and whether the
    // file may be written.
    void places_data()
    {
        QTest::addColumn<BesideProgram>("found");
        QTest::addColumn<bool>("ownExists");
        QTest::addColumn<QString>("own");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("seed");

        // Has to stay the same path as the literals in places(), which passes it to userFilePlace
        // and compares against it.
        const QString beside = "/usr/lib/kelda/first.java";
        const QString own = "/home/pupil/Kelda/first.java";
        // The portable folder: where it always was, whatever the pupil has.
        QTest::newRow("writable folder, no file") << BesideProgram{true, false, true} << true << own << beside
                                                  << beside << "";
        QTest::newRow("writable folder and file") << BesideProgram{true, true, true} << true << own << beside
                                                  << beside << "";
        // The admin's folder: the pupil's own, the admin's as the default.
        QTest::newRow("admin's folder, no files") << BesideProgram{false, false, false} << false << own << beside
                                                  << own << "";
        // Reading and writing part here: until the pupil has a file, the admin's is read and given
        // as seed, while saving already goes to the pupil's folder. In the next row the pupil's
        // file exists, so it serves both and seed is empty.
        QTest::newRow("admin's file, none of the pupil's") << BesideProgram{false, true, false} << false << own
                                                           << beside << own << beside;
        QTest::newRow("admin's file, the pupil's own") << BesideProgram{false, true, false} << true << own << own
                                                       << own << "";
        // A file the admin made read-only in a folder that takes files.
        QTest::newRow("read-only file in a writable folder") << BesideProgram{true, true, false} << false << own
                                                             << beside << own << beside;
        // A file that may be written in a folder that takes none is still
        // the admin's folder.
        QTest::newRow("writable file in the admin's folder") << BesideProgram{false, true, true} << false << own
                                                             << beside << own << beside;
        // No folder of the pupil's known: beside the program, and the save
        // reports why it cannot write there.
        QTest::newRow("no own folder") << BesideProgram{false, true, false} << false << "" << beside << beside << "";
    }

    void places()
    {
        QFETCH(BesideProgram, found);
        QFETCH(bool, ownExists);
        QFETCH(QString, own);
        QFETCH(QString, read);
        QFETCH(QString, write);
        QFETCH(QString, seed);
        const UserFilePlace place = userFilePlace("/usr/lib/kelda/first.java", own, found, ownExists);
        QCOMPARE(place.read, read);
        QCOMPARE(place.write, write);
        QCOMPARE(place.seed, seed);
        // This flag has no column because it follows from the write path: it is true unless saving
        // goes beside the program, so the row without an own folder expects false.
        QCOMPARE(place.own, write != "/usr/lib/kelda/first.java");
    }

    void folders_data()
    {
        QTest::addColumn<bool>("windows");
        QTest::addColumn<QString>("configHome");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("appData");
        QTest::addColumn<QString>("documents");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("documentFolder");

        QTest::newRow("XDG_CONFIG_HOME") << false << "/home/p/.cfg" << "/home/p" << "" << "" << "/home/p/.cfg/Kelda"
                                         << "/home/p/Kelda";
        QTest::newRow("no XDG_CONFIG_HOME") << false << "" << "/home/p" << "" << "" << "/home/p/.config/Kelda"
                                            << "/home/p/Kelda";
        QTest::newRow("relative XDG_CONFIG_HOME counts as none")
            << false << "cfg" << "/home/p" << "" << "" << "/home/p/.config/Kelda" << "/home/p/Kelda";
        // The slash at the end of home must not be doubled: "/home/Ученик 1/" gives "/home/Ученик
        // 1/Kelda".
        QTest::newRow("a home with a blank and Cyrillic")
            << false << "" << "/home/Ученик 1/" << "" << "" << "/home/Ученик 1/.config/Kelda" << "/home/Ученик 1/Kelda";
        // Without a home both folders stay empty, instead of becoming /.config/Kelda and /Kelda at
        // the root. The next row shows that an absolute XDG_CONFIG_HOME is enough for the settings
        // alone.
        QTest::newRow("no home") << false << "" << "" << "" << "" << "" << "";
        QTest::newRow("no home, XDG_CONFIG_HOME") << false << "/cfg" << "" << "" << "" << "/cfg/Kelda" << "";
        QTest::newRow("Windows") << true << "" << "" << "C:\\Users\\Ученик\\AppData\\Roaming"
                                 << "C:\\Users\\Ученик\\Documents" << "C:\\Users\\Ученик\\AppData\\Roaming\\Kelda"
                                 << "C:\\Users\\Ученик\\Documents\\Kelda";
        // A missing APPDATA empties only the settings folder; the documents folder is still found,
        // and its closing backslash is not doubled.
        QTest::newRow("Windows, no APPDATA") << true << "" << "" << "" << "D:\\Docs\\" << "" << "D:\\Docs\\Kelda";
    }

    void folders()
    {
        QFETCH(bool, windows);
        QFETCH(QString, configHome);
        QFETCH(QString, home);
        QFETCH(QString, appData);
        QFETCH(QString, documents);
        QFETCH(QString, settings);
        QFETCH(QString, documentFolder);
        const UserFolders folders = userFolders({windows, configHome, home, appData, documents});
        QCOMPARE(folders.settings, settings);
        QCOMPARE(folders.documents, documentFolder);

        // The files in them.
        const QString separator = windows ? "\\" : "/";
        // An unknown folder must give an empty path, not one such as /jdk.ini at the root.
        // QCOMPARE takes a null QString and an empty one as equal, so either passes.
        QCOMPARE(ownFilePath(folders, UserFileKind::Setting, "jdk.ini", windows),
                 settings.isEmpty() ? QString() : settings + separator + "jdk.ini");
        QCOMPARE(ownFilePath(folders, UserFileKind::Document, "first.java", windows),
                 documentFolder.isEmpty() ? QString() : documentFolder + separator + "first.java");
    }
};

QTEST_APPLESS_MAIN(UserFilePlacesTest)
#include "test_user_file_places.moc"
