// What a pupil is told to do when the JDK's tool is not there.
#include "toolchain/rules/jdk_hints.h"

#include <QTest>

using namespace kelda;

// Compares hints word for word, with the profile and the folder argument choosing the text: an
// empty folder means no JDK was chosen, any other value is named in the hint as the place that
// lacks the program.
class JdkHintsTest : public QObject {
    Q_OBJECT

private slots:
    void hints()
    {
        const Profile onLinux = Profile::byName("linux");
        const Profile win = Profile::byName("win");
        // Only the Linux text gives an apt command.
        QCOMPARE(missingJdkHint("", "javac", onLinux),
                 QString("Программа javac не найдена: на компьютере не установлен JDK. Установите его (от имени "
                         "администратора: apt install default-jdk) или выберите папку JDK в окне «Параметры» (F12)."));
        // Windows has two more ways out, PATH and a runtime folder beside the program, so the same
        // empty folder gives a different text.
        QCOMPARE(missingJdkHint("", "javaw", win),
                 QString("Программа javaw не найдена: на компьютере не установлен JDK, или его папка bin не указана "
                         "в PATH. Установите JDK, положите его в папку runtime рядом с Kelda или выберите папку JDK "
                         "в окне «Параметры» (F12)."));
        // A chosen folder is named as it stands, blanks and all.
        QCOMPARE(missingJdkHint("C:\\Program Files\\Java\\jdk 17", "java", win),
                 QString("В папке JDK C:\\Program Files\\Java\\jdk 17 нет программы java. Выберите в окне "
                         "«Параметры» (F12) папку, в которой установлен JDK (в ней есть папка bin), или «По "
                         "умолчанию»."));
    }
};

QTEST_APPLESS_MAIN(JdkHintsTest)
#include "test_jdk_hints.moc"
