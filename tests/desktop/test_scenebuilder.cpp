// SceneBuilder from the program folder: a stand-in logs where it was started.
#include "desktop_harness.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace kelda::desktop;

// Checks that Ctrl+Shift+B in the running editor starts a SceneBuilder.exe lying in the program
// folder, with that folder as its working directory. A shell script takes the program's place and
// writes its working directory to a log, which the test polls and compares.
class SceneBuilderTest : public QObject {
    Q_OBJECT

    Desktop m_desktop;

private slots:
    void initTestCase()
    {
        QVERIFY2(m_desktop.start(), qPrintable(m_desktop.error()));
    }

    void startsTheFileBesideTheProgram()
    {
        const QString log = m_desktop.programFolder() + "scenebuilder.log";
        const QString standIn = m_desktop.programFolder() + "SceneBuilder.exe";
        QVERIFY(writeFile(standIn, "#!/bin/sh\npwd -P > '" + log.toUtf8() + "'\n"));
        // A newly written file may lack the execute bit; adding it keeps the other permissions as
        // they are.
        QVERIFY(QFile::setPermissions(standIn, QFile::permissions(standIn) | QFile::ExeOwner));

        Kelda kelda(m_desktop);
        QVERIFY2(kelda.start(), qPrintable(kelda.error()));
        QVERIFY(m_desktop.keys({"ctrl+shift+b"}));

        QByteArray started;
        // The shell creates the log before pwd writes into it, so only the closing newline shows
        // that the path is complete.
        QVERIFY2(waitFor([&] { return (started = readFile(log)).endsWith('\n'); }),
                 "the stand-in SceneBuilder.exe did not start");
        // It ran in the program folder.
        QCOMPARE(QDir(QString::fromUtf8(started.trimmed())).canonicalPath(), QDir(m_desktop.programFolder()).canonicalPath());
    }
};

QTEST_GUILESS_MAIN(SceneBuilderTest)
#include "test_scenebuilder.moc"
