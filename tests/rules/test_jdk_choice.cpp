// The JDK choice: stored setting, jdk.ini lines, the built-in caption.
#include "toolchain/rules/jdk_choice.h"
#include "base/rules/lines.h"

#include <QTest>

using namespace kelda;

// The JDK choice is followed in both directions: from the stored setting to a choice and a folder,
// and from a choice and its text field to the bytes of jdk.ini. The setting string links the two,
// with an empty one for the default and "runtime" for the built-in JDK. Declaring the metatype
// lets the choice be a table column.
Q_DECLARE_METATYPE(kelda::JdkChoice)

class JdkChoiceTest : public QObject {
    Q_OBJECT

private slots:
    void settingAndFolder_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<JdkChoice>("choice");
        QTest::addColumn<QString>("jdkDir");
        QTest::newRow("empty") << "" << JdkChoice::Default << "";
        // The one word that is not a path: it resolves to a folder beside the program file. The
        // match is exact, so "Runtime" below is an external folder.
        QTest::newRow("runtime") << "runtime" << JdkChoice::BuiltIn << "C:\\editor\\runtime";
        QTest::newRow("letter case differs") << "Runtime" << JdkChoice::External << "Runtime";
        QTest::newRow("blanks kept") << " C:\\my jdk " << JdkChoice::External << " C:\\my jdk ";
    }
    void settingAndFolder()
    {
        QFETCH(QString, setting);
        QTEST(choiceOfSetting(setting), "choice");
        QTEST(jdkDirFromSetting(setting, "C:\\editor\\kelda.exe", Profile::byName("win")), "jdkDir");
    }

    // What each choice writes, byte for byte, in both profiles.
    void iniBytes_data()
    {
        QTest::addColumn<QString>("os");
        QTest::addColumn<JdkChoice>("choice");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QByteArray>("bytes");
        // The field is filled but must be ignored unless the choice is External.
        QTest::newRow("win default") << "win" << JdkChoice::Default << "C:\\jdk" << QByteArray("\r\n");
        QTest::newRow("win built-in") << "win" << JdkChoice::BuiltIn << "C:\\jdk" << QByteArray("runtime\r\n");
        QTest::newRow("win external") << "win" << JdkChoice::External << "C:\\Program Files\\Java\\jdk-17"
                                      << QByteArray("C:\\Program Files\\Java\\jdk-17\r\n");
        QTest::newRow("linux default") << "linux" << JdkChoice::Default << "" << QByteArray("\n");
        QTest::newRow("linux built-in") << "linux" << JdkChoice::BuiltIn << "" << QByteArray("runtime\n");
        QTest::newRow("linux external, Cyrillic")
            << "linux" << JdkChoice::External << "/opt/джава" << QByteArray("/opt/джава\n");
        // Gives the same bytes as the default choice, so the two cannot be told apart once
        // written.
        QTest::newRow("external, empty field") << "linux" << JdkChoice::External << "" << QByteArray("\n");
        // A break kept from the field would end the line early and add a second one to the file.
        QTest::newRow("pasted line break dropped")
            << "win" << JdkChoice::External << "C:\\jdk\r\n" << QByteArray("C:\\jdk\r\n");
    }
    void iniBytes()
    {
        QFETCH(QString, os);
        QFETCH(JdkChoice, choice);
        QFETCH(QString, field);
        const Profile profile = Profile::byName(os);
        // Runs the whole way to the file's bytes: choice to setting, setting to lines, lines
        // joined with the profile's line break.
        QTEST(joinLines(jdkIniLines(settingOfChoice(choice, field)), profile.lineBreak()), "bytes");
    }

    void builtInCaptionNamesTheFolder()
    {
        QCOMPARE(builtInCaption("C:\\editor\\runtime"), QString("Встроенная(C:\\editor\\runtime)"));
        QCOMPARE(builtInCaption(builtInJdkDir("/opt/kelda/kelda", Profile::byName("linux"))),
                 QString("Встроенная(/opt/kelda/runtime)"));
    }
};

QTEST_GUILESS_MAIN(JdkChoiceTest)
#include "test_jdk_choice.moc"
