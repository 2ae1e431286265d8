// Kelda installed for a class: the program folder belongs to the admin (here
// a read-only bind mount, which holds for root too), so each pupil's
// first.java, jdk.ini and key_java.ini live in the pupil's own folders, the
// admin's files beside the program are the defaults and stay untouched; a
// folder the pupil may write keeps every file where it always was.
#include "completion/keyword_window.h"
#include "editor/editor.h"

#include "doubles.h"
#include "read_only_mounts.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>

using namespace kelda;
using namespace kelda::test;
using Lines = QList<QByteArray>;

namespace {

QString g_namespace; // why the test program has no mount namespace, "" when it has

// The admin's files beside the program.
const QByteArray kAdminJdk = "/opt/jdk-for-the-class\n";
const QByteArray kAdminKeywords = "System.out.println\nScanner\n";
const QByteArray kAdminFirst = "// Урок 1\npublic class first {\n}\n";

// A pupil: a home of their own (HOME), with the settings in ~/.config, for
// as long as this lives.
struct Pupil {
    Pupil()
    {
        m_oldHome = qgetenv("HOME");
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        // A blank and Cyrillic in the home, as a school's accounts may have.
        QDir().mkpath(home());
        qputenv("HOME", QFile::encodeName(home()));
        qunsetenv("XDG_CONFIG_HOME");
    }
    ~Pupil()
    {
        qputenv("HOME", m_oldHome);
        if (m_oldConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }
    QString home() const { return root.path() + "/Ученик 7"; }
    QString settings(const QString &name) const { return home() + "/.config/Kelda/" + name; }
    QString document(const QString &name) const { return home() + "/Kelda/" + name; }

    QTemporaryDir root;
    QByteArray m_oldHome;
    QByteArray m_oldConfig;
};

// Every file of a folder with its bytes.
QMap<QString, QByteArray> filesOf(const QString &folder)
{
    QMap<QString, QByteArray> files;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        files.insert(name, readBytes(folder + "/" + name));
    return files;
}

// The admin's program folder: these files, then read-only.
std::function<void(const QString &)> adminFolder(ReadOnlyMounts &mounts, const QMap<QString, QByteArray> &files)
{
    return [&mounts, files](const QString &dir) {
        for (auto it = files.begin(); it != files.end(); ++it)
            writeBytes(dir + it.key(), it.value());
        const QString why = mounts.add(QDir::cleanPath(dir));
        QVERIFY2(why.isEmpty(), qPrintable(why));
    };
}

const QMap<QString, QByteArray> kAdminFiles{
    {"jdk.ini", kAdminJdk}, {"key_java.ini", kAdminKeywords}, {"first.java", kAdminFirst}};

KeywordWindow &keywords(Harness &h)
{
    return *h.window().windows().keywords;
}

// Opens a window as its command does, lets `act` work on it and closes it if
// `act` left it open.
void withModal(Harness &h, const QString &action, const std::function<void(QWidget *)> &act)
{
    bool ran = false;
    whenModalShown([&ran, act](QWidget *w) {
        ran = true;
        act(w);
        if (w->isVisible())
            w->close();
    });
    h.trigger(action);
    QVERIFY(ran);
}

void click(QWidget *w, const char *button)
{
    auto *b = w->findChild<QPushButton *>(button);
    QVERIFY(b);
    b->click();
}

// The settings window: the external JDK `folder`, saved.
void saveExternalJdk(Harness &h, const QString &folder)
{
    withModal(h, "MenuItemOptions", [&](QWidget *w) {
        w->findChild<QRadioButton *>("RadioButton3")->setChecked(true);
        w->findChild<QLineEdit *>("Edit1")->setText(folder);
        click(w, "Button1");
    });
}

// The keyword window: `word` added, the list saved, the window left with "Выход".
void addKeyword(Harness &h, const QString &word)
{
    withModal(h, "MenuItem41", [&](QWidget *w) {
        keywords(h).entryField()->setText(word);
        click(w, "Button3");
        click(w, "Button2");
        click(w, "Button5");
    });
}

} // namespace

class UserFilesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!g_namespace.isEmpty())
            QSKIP(qPrintable("no read-only folder can be made here: " + g_namespace));
    }

    // A pupil with no files of their own: the admin's are the defaults, the
    // pupil's saves and first.java go to their own folders, the admin's
    // files stay as they were, and a restart reads the pupil's.
    void pupilWithoutFilesOfTheirOwn()
    {
        Pupil pupil;
        ReadOnlyMounts mounts;
        {
            Harness h("linux", {}, adminFolder(mounts, kAdminFiles));
            auto unmount = qScopeGuard([&] { mounts.clear(); });
            const QString admin = h.programDir();

            // Start-up reads the admin's files.
            QCOMPARE(h.ws().jdkSetting, QString("/opt/jdk-for-the-class"));
            QCOMPARE(h.editor().completionItems(), (Lines{"System.out.println", "Scanner"}));

            // Ctrl+F: the pupil's own first.java, started from the admin's.
            h.trigger("MenuItemFirstJava");
            QCOMPARE(h.dialogs.errors, QStringList());
            const QString first = pupil.document("first.java");
            QCOMPARE(h.ws().currentFile, first);
            QCOMPARE(h.ws().fileDir, pupil.home() + "/Kelda/");
            QCOMPARE(h.ws().outputText(), first);
            QCOMPARE(readBytes(first), kAdminFirst);
            QCOMPARE(h.editor().wholeText(), kAdminFirst);

            // F7 saves it: it is the pupil's.
            h.editor().appendLine("// мой код");
            h.trigger("MenuItemCompileOnly");
            QCOMPARE(h.dialogs.errors, QStringList());
            QCOMPARE(readBytes(first), kAdminFirst + "// мой код\n");
            QCOMPARE(h.processes.starts.size(), 1);

            // The settings window and the keyword window save the pupil's own.
            saveExternalJdk(h, "/home/pupil/jdk");
            addKeyword(h, "pupilWord");
            QCOMPARE(h.dialogs.errors, QStringList());
            QCOMPARE(readBytes(pupil.settings("jdk.ini")), QByteArray("/home/pupil/jdk\n"));
            QCOMPARE(readBytes(pupil.settings("key_java.ini")), kAdminKeywords + "pupilWord\n");
            QCOMPARE(h.ws().jdkDir, QString("/home/pupil/jdk"));
            QCOMPARE(h.editor().completionItems(), (Lines{"System.out.println", "Scanner", "pupilWord"}));

            // The admin's folder holds what it held, and nothing more.
            mounts.clear();
            QCOMPARE(filesOf(admin), kAdminFiles);
        }

        // A restart: the pupil's own files, over the admin's.
        {
            Harness h("linux", {}, adminFolder(mounts, kAdminFiles));
            auto unmount = qScopeGuard([&] { mounts.clear(); });
            QCOMPARE(h.ws().jdkSetting, QString("/home/pupil/jdk"));
            QCOMPARE(h.editor().completionItems(), (Lines{"System.out.println", "Scanner", "pupilWord"}));
            withModal(h, "MenuItemOptions", [](QWidget *w) {
                QVERIFY(w->findChild<QRadioButton *>("RadioButton3")->isChecked());
                QCOMPARE(w->findChild<QLineEdit *>("Edit1")->text(), QString("/home/pupil/jdk"));
            });
            withModal(h, "MenuItem41", [&](QWidget *) {
                QCOMPARE(keywords(h).entries(), (QStringList{"System.out.println", "Scanner", "pupilWord"}));
            });
            h.trigger("MenuItemFirstJava");
            QCOMPARE(h.ws().currentFile, pupil.document("first.java"));
            QCOMPARE(h.editor().wholeText(), kAdminFirst + "// мой код\n");
            QCOMPARE(h.dialogs.errors, QStringList());
        }

        // A second pupil on the same machine starts from the admin's files
        // again, with a first.java of their own.
        Pupil second;
        {
            Harness h("linux", {}, adminFolder(mounts, kAdminFiles));
            auto unmount = qScopeGuard([&] { mounts.clear(); });
            QCOMPARE(h.ws().jdkSetting, QString("/opt/jdk-for-the-class"));
            h.trigger("MenuItemFirstJava");
            QCOMPARE(h.ws().currentFile, second.document("first.java"));
            QCOMPARE(readBytes(second.document("first.java")), kAdminFirst);
            QCOMPARE(readBytes(pupil.document("first.java")), kAdminFirst + "// мой код\n");
        }
    }

    // A pupil whose own files are there already, in an admin's folder that
    // has none: the pupil's are read, and first.java is opened unchanged.
    void pupilWithFilesOfTheirOwn()
    {
        Pupil pupil;
        writeBytes(pupil.settings("jdk.ini"), "runtime\n");
        writeBytes(pupil.settings("key_java.ini"), "mine\n");
        writeBytes(pupil.document("first.java"), "class first { /* мой */ }\n");
        ReadOnlyMounts mounts;
        Harness h("linux", {}, adminFolder(mounts, {}));
        auto unmount = qScopeGuard([&] { mounts.clear(); });

        QCOMPARE(h.ws().jdkSetting, QString("runtime"));
        QCOMPARE(h.ws().jdkDir, h.programDir() + "runtime"); // the built-in JDK stays beside the program
        QCOMPARE(h.editor().completionItems(), (Lines{"mine"}));
        h.trigger("MenuItemFirstJava");
        QCOMPARE(h.ws().currentFile, pupil.document("first.java"));
        QCOMPARE(h.editor().wholeText(), QByteArray("class first { /* мой */ }\n"));

        saveExternalJdk(h, "/opt/other");
        addKeyword(h, "more");
        QCOMPARE(h.dialogs.errors, QStringList());
        QCOMPARE(readBytes(pupil.settings("jdk.ini")), QByteArray("/opt/other\n"));
        QCOMPARE(readBytes(pupil.settings("key_java.ini")), QByteArray("mine\nmore\n"));
        mounts.clear();
        QCOMPARE(filesOf(h.programDir()), (QMap<QString, QByteArray>{}));
    }

    // Neither the admin nor the pupil has a file: the quick start writes its
    // own text into the pupil's folder, the keyword window reports the
    // missing list and its save makes the pupil's.
    void nobodyHasFiles()
    {
        Pupil pupil;
        ReadOnlyMounts mounts;
        Harness h("linux", {}, adminFolder(mounts, {}));
        auto unmount = qScopeGuard([&] { mounts.clear(); });

        QCOMPARE(h.ws().jdkSetting, QString());
        h.trigger("MenuItemFirstJava");
        QCOMPARE(h.dialogs.errors, QStringList());
        QCOMPARE(readBytes(pupil.document("first.java")), quickStartFileOnLinux);
        QCOMPARE(QDir::currentPath(), pupil.home() + "/Kelda"); // the folder first.java was made in

        withModal(h, "MenuItem41", [&](QWidget *w) {
            QCOMPARE(h.dialogs.errors.size(), 1);
            QVERIFY2(h.dialogs.errors[0].contains(h.programDir() + "key_java.ini"), qPrintable(h.dialogs.errors[0]));
            keywords(h).entryField()->setText("first");
            click(w, "Button3");
            click(w, "Button2");
        });
        QCOMPARE(h.dialogs.errors.size(), 1);
        QCOMPARE(readBytes(pupil.settings("key_java.ini")), QByteArray("first\n"));
    }

    // The pupil's own folder cannot be made either: the save says which
    // file, and why, and the choice stays in force for the run.
    void ownFolderRefused()
    {
        Pupil pupil;
        ReadOnlyMounts mounts;
        QVERIFY(mounts.add(pupil.home()).isEmpty());
        Harness h("linux", {}, adminFolder(mounts, {}));
        auto unmount = qScopeGuard([&] { mounts.clear(); });

        whenModalShown([](QWidget *w) {
            w->findChild<QRadioButton *>("RadioButton3")->setChecked(true);
            w->findChild<QLineEdit *>("Edit1")->setText("/opt/jdk");
            click(w, "Button1");
            QVERIFY(w->isVisible()); // the window stays open
            w->close();
        });
        h.trigger("MenuItemOptions");
        QCOMPARE(h.dialogs.errors.size(), 1);
        QVERIFY2(h.dialogs.errors[0].contains(pupil.settings("jdk.ini")), qPrintable(h.dialogs.errors[0]));
        QVERIFY2(h.dialogs.errors[0].contains("только для чтения"), qPrintable(h.dialogs.errors[0]));
        QCOMPARE(h.ws().jdkDir, QString("/opt/jdk"));

        // The quick start: the editor keeps its text.
        h.editor().setLines({"keep me"});
        h.trigger("MenuItemFirstJava");
        QCOMPARE(h.dialogs.errors.size(), 2);
        QVERIFY2(h.dialogs.errors[1].contains(pupil.document("first.java")), qPrintable(h.dialogs.errors[1]));
        QCOMPARE(h.editor().wholeText(), QByteArray("keep me\n"));
        QCOMPARE(h.ws().currentFile, QString());
    }

    // An admin's read-only file in a folder the pupil may write: that file
    // alone becomes the pupil's own.
    void readOnlyFileInAWritableFolder()
    {
        Pupil pupil;
        ReadOnlyMounts mounts;
        Harness h("linux", {}, [&](const QString &dir) {
            writeBytes(dir + "key_java.ini", kAdminKeywords);
            QVERIFY(mounts.add(dir + "key_java.ini").isEmpty());
        });
        auto unmount = qScopeGuard([&] { mounts.clear(); });
        addKeyword(h, "x");
        saveExternalJdk(h, "/opt/jdk");
        QCOMPARE(h.dialogs.errors, QStringList());
        QCOMPARE(readBytes(pupil.settings("key_java.ini")), kAdminKeywords + "x\n");
        QCOMPARE(readBytes(h.programDir() + "key_java.ini"), kAdminKeywords);
        QCOMPARE(readBytes(h.programDir() + "jdk.ini"), QByteArray("/opt/jdk\n"));
        QVERIFY(!QFileInfo::exists(pupil.settings("jdk.ini")));
    }

    // A folder the pupil may write: every file where it always was, byte for
    // byte; files of the pupil's own from elsewhere are neither read nor
    // touched, and the test of the folder leaves nothing behind.
    void writableFolderKeepsEveryByte()
    {
        Pupil pupil;
        const QMap<QString, QByteArray> stale{{"jdk.ini", "/stale\n"}, {"key_java.ini", "stale\n"}};
        writeBytes(pupil.settings("jdk.ini"), "/stale\n");
        writeBytes(pupil.settings("key_java.ini"), "stale\n");
        writeBytes(pupil.document("first.java"), "stale\n");
        Harness h("linux", {}, [](const QString &dir) {
            writeBytes(dir + "jdk.ini", kAdminJdk);
            writeBytes(dir + "key_java.ini", kAdminKeywords);
        });
        QCOMPARE(h.ws().jdkSetting, QString("/opt/jdk-for-the-class"));
        QCOMPARE(h.editor().completionItems(), (Lines{"System.out.println", "Scanner"}));

        h.trigger("MenuItemFirstJava");
        QCOMPARE(h.ws().currentFile, h.programDir() + "first.java");
        saveExternalJdk(h, "/opt/jdk");
        addKeyword(h, "w");
        QCOMPARE(h.dialogs.errors, QStringList());
        QCOMPARE(filesOf(QDir::cleanPath(h.programDir())),
                 (QMap<QString, QByteArray>{{"first.java", quickStartFileOnLinux},
                                            {"jdk.ini", "/opt/jdk\n"},
                                            {"key_java.ini", kAdminKeywords + "w\n"}}));
        QCOMPARE(filesOf(pupil.home() + "/.config/Kelda"), stale);
        QCOMPARE(readBytes(pupil.document("first.java")), QByteArray("stale\n"));
    }
};

int main(int argc, char **argv)
{
    // Before Qt starts a thread: the namespace is the whole program's.
    g_namespace = enterOwnMountNamespace();
    QApplication app(argc, argv);
    UserFilesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_user_files.moc"
