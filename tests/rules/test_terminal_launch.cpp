// The console window's start on Linux, as rules: which terminals, with which
// options, the one plain word they are given, the launcher it names, when a
// terminal counts as failed, and what the pupil is told when none works.
#include "process/rules/terminal_launch.h"

#include <QTest>

using namespace kelda;

// Tests the decisions behind opening a console window on Linux, without starting a terminal. The
// rules run in the order a start needs them: the list of terminals and their options, a launcher
// path that is one plain word, the shell script written to that path, the verdict on each attempt,
// and the message when all have failed. The script deletes itself as its first act, and that
// disappearance is what the verdict reads as proof that the terminal ran it. Everything is passed
// in as plain values, so the results don't depend on the machine.
class TerminalLaunchTest : public QObject {
    Q_OBJECT

private slots:
    void searchOrderAndOptions()
    {
        QStringList names;
        for (const TerminalEmulator &t : consoleTerminals())
            names << t.name;
        // The system's own choice of terminal comes first and xterm last; the order of those
        // between is left open.
        QCOMPARE(names.first(), QString("x-terminal-emulator"));
        QCOMPARE(names.last(), QString("xterm"));
        for (const char *name : {"gnome-terminal", "konsole", "xfce4-terminal", "mate-terminal", "fly-term",
                                 "qterminal", "lxterminal", "sakura"})
            QVERIFY2(names.contains(name), name);
        // removeDuplicates() returns how many entries it removed, so 0 means that no terminal is
        // listed twice.
        QCOMPARE(names.removeDuplicates(), 0);

        // Without --wait, gnome-terminal hands the window to its server and exits at once. The --
        // ends its own options, so what follows is the command.
        QCOMPARE(terminalRunOptions("gnome-terminal"), (QStringList{"--wait", "--"}));
        QCOMPARE(terminalRunOptions("xfce4-terminal"), QStringList{"-x"});
        QCOMPARE(terminalRunOptions("qterminal"), QStringList{"-e"});
        // What x-terminal-emulator leads to and is not known: -e.
        QCOMPARE(terminalRunOptions("zutty"), QStringList{"-e"});
        // The wrapper's name starts like gnome-terminal but it takes -e, so the lookup must
        // compare whole names and not beginnings.
        QCOMPARE(terminalRunOptions("gnome-terminal.wrapper"), QStringList{"-e"});
        QCOMPARE(terminalArguments({"--wait", "--"}, "/run/user/1000/kelda/console-7-1"),
                 (QStringList{"--wait", "--", "/run/user/1000/kelda/console-7-1"}));
    }

    // A plain word reaches the program unchanged whether a terminal passes it on directly, splits
    // it at blanks or gives it to a shell. Each refused row has something that one of these would
    // alter, or a letter outside ASCII.
    void plainWords_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("plain");
        QTest::newRow("a launcher") << "/run/user/1000/kelda/console-42-3" << true;
        QTest::newRow("dots, plus, underscore") << "/tmp/kelda-0/a_b+c.d" << true;
        QTest::newRow("empty") << "" << false;
        // A leading dash would make the terminal take the word for an option.
        QTest::newRow("an option") << "-e" << false;
        QTest::newRow("a blank") << "/home/p/Kelda программа" << false;
        QTest::newRow("Cyrillic") << "/home/ученик" << false;
        QTest::newRow("a quote") << "/tmp/it's" << false;
        QTest::newRow("a tab") << "/tmp/a\tb" << false;
        QTest::newRow("a dollar") << "/tmp/$HOME" << false;
        QTest::newRow("a tilde") << "~/x" << false;
        QTest::newRow("a backslash") << "/tmp/a\\b" << false;
    }

    void plainWords()
    {
        QFETCH(QString, word);
        QFETCH(bool, plain);
        QCOMPARE(isPlainWord(word), plain);
    }

    // The expected list is in order of preference: the runtime folder, the cache folder, then the
    // temporary folder with the user's number. A candidate that is empty, relative or not a plain
    // word is left out.
    void launcherFolders_data()
    {
        QTest::addColumn<QString>("runtimeDir");
        QTest::addColumn<QString>("cacheHome");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QStringList>("folders");
        QTest::newRow("a desktop session") << "/run/user/1000" << "" << "/home/pupil"
                                           << QStringList{"/run/user/1000/kelda", "/home/pupil/.cache/kelda",
                                                          "/tmp/kelda-1000"};
        // When XDG_CACHE_HOME is set it replaces .cache in the home folder, so the home folder
        // isn't listed besides.
        QTest::newRow("XDG_CACHE_HOME") << "" << "/var/cache/p" << "/home/pupil"
                                        << QStringList{"/var/cache/p/kelda", "/tmp/kelda-1000"};
        QTest::newRow("a home with a blank and Cyrillic")
            << "" << "" << "/home/Ученик 7" << QStringList{"/tmp/kelda-1000"};
        QTest::newRow("relative values count as none") << "run" << "cache" << "home" << QStringList{"/tmp/kelda-1000"};
    }

    void launcherFolders()
    {
        QFETCH(QString, runtimeDir);
        QFETCH(QString, cacheHome);
        QFETCH(QString, home);
        QFETCH(QStringList, folders);
        // The slot has the same name as the function under test and hides it, so the call needs
        // kelda::.
        QCOMPARE(kelda::launcherFolders({runtimeDir, cacheHome, home, "/tmp", 1000}), folders);
        // Even the temporary folder is dropped when its path isn't plain, and the caller must cope
        // with an empty list.
        QCOMPARE(kelda::launcherFolders({"", "", "", "/tmp/Мои temp", 1000}), QStringList{});
        QCOMPARE(launcherFileName(4242, 7), QString("console-4242-7"));
    }

    void quoting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("quoted");
        QTest::newRow("plain") << "java" << QByteArray("'java'");
        QTest::newRow("empty") << "" << QByteArray("''");
        QTest::newRow("blank and Cyrillic") << "Мои программы" << QByteArray("'Мои программы'");
        // A single quote can't stand inside single quotes. The text is closed, an escaped quote is
        // added and the text is opened again: 'it' then \' then 's'.
        QTest::newRow("a quote") << "it's" << QByteArray("'it'\\''s'");
        // Inside single quotes the shell expands nothing, so these characters need no escape of
        // their own.
        QTest::newRow("what a shell reads") << "$HOME `x` \\ \" * ;" << QByteArray("'$HOME `x` \\ \" * ;'");
        QTest::newRow("a line break") << "a\nb" << QByteArray("'a\nb'");
    }

    void quoting()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, quoted);
        QCOMPARE(shellQuoted(text), quoted);
    }

    // Compares the script byte for byte, since its order matters. rm comes first, and if the file
    // is already gone the script ends quietly, so a second start can't run the program twice. A
    // failed cd keeps the window open until Enter is pressed, so the message can be read. exec
    // then puts the program in the shell's place.
    void launcherText()
    {
        const QByteArray text =
            consoleLauncherText("/run/user/1000/kelda/console-42-1", "/home/p/Мои программы",
                                "/opt/Kelda программа/kelda-console",
                                {"java", "-cp", "/home/p/Мои программы", "first"});
        QCOMPARE(text, QByteArray("#!/bin/sh\n"
                                  "# Kelda's console: the terminal runs this file by its name, and it runs the\n"
                                  "# program with its arguments exactly as Kelda gave them.\n"
                                  "command -p rm -- '/run/user/1000/kelda/console-42-1' 2>/dev/null || exit 0\n"
                                  "cd -- '/home/p/Мои программы' || { printf '%s\\n' 'Не удалось перейти в папку "
                                  "/home/p/Мои программы. Нажмите Enter, чтобы закрыть окно.'; read -r _; exit 1; }\n"
                                  "exec '/opt/Kelda программа/kelda-console' 'java' '-cp' '/home/p/Мои программы' "
                                  "'first'\n"));
        // No folder to enter: none is entered.
        QVERIFY(!consoleLauncherText("/tmp/kelda-0/console-1-1", "", "jshell", {}).contains("cd --"));
    }

    // gone means that the launcher file has disappeared; ended, crashed and code describe the
    // terminal's own process. A launcher that has gone decides for Started, whatever the terminal
    // did afterwards.
    void verdicts_data()
    {
        QTest::addColumn<bool>("gone");
        QTest::addColumn<bool>("ended");
        QTest::addColumn<bool>("crashed");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("elapsed");
        QTest::addColumn<int>("verdict");
        const int started = int(ConsoleStart::Started), waiting = int(ConsoleStart::Waiting),
                  next = int(ConsoleStart::TryNext);
        QTest::newRow("the launcher ran") << true << false << false << 0 << 100 << started;
        QTest::newRow("ran, and the terminal handed over") << true << true << false << 0 << 100 << started;
        // One millisecond below the limit; the last two rows show that at the limit itself a
        // launcher still present means TryNext.
        QTest::newRow("ran late, still in time") << true << false << false << 0 << kConsoleStartMs - 1 << started;
        QTest::newRow("still starting") << false << false << false << 0 << 1000 << waiting;
        QTest::newRow("died at once") << false << true << false << 1 << 50 << next;
        // The code is 0 here, so the crash flag alone has to rule the terminal out.
        QTest::newRow("killed by a signal") << false << true << true << 0 << 50 << next;
        // Code 0 with the launcher still there is no failure yet: the terminal may have passed the
        // job to a process already running, which can still open the window.
        QTest::newRow("handed to a running terminal") << false << true << false << 0 << 50 << waiting;
        QTest::newRow("an idle shell") << false << false << false << 0 << kConsoleStartMs << next;
        QTest::newRow("handed over, never ran") << false << true << false << 0 << kConsoleStartMs << next;
    }

    void verdicts()
    {
        QFETCH(bool, gone);
        QFETCH(bool, ended);
        QFETCH(bool, crashed);
        QFETCH(int, code);
        QFETCH(int, elapsed);
        QFETCH(int, verdict);
        QCOMPARE(int(consoleStartVerdict({gone, ended, crashed, code, elapsed})), verdict);
    }

    void reports()
    {
        // With no attempts the message lists the names that were looked for.
        const QString none = noWorkingTerminalText({}, {"x-terminal-emulator", "xterm"});
        QCOMPARE(none, QString("Окно консоли не открылось: на компьютере не найден ни один эмулятор терминала "
                               "(искали: x-terminal-emulator, xterm).\n"
                               "Установите xterm (от имени администратора: apt install xterm) и запустите "
                               "программу снова."));
        // The values are name, ended, crashed and code. qterminal had not ended, so it is reported
        // as too slow, and sakura's crash is reported without its code.
        const QString failed = noWorkingTerminalText(
            {{"zutty", true, false, 1}, {"qterminal", false, false, 0}, {"sakura", true, true, 0}}, {});
        QCOMPARE(failed, QString("Окно консоли не открылось: ни один эмулятор терминала не запустил программу.\n"
                                 "zutty: завершился сразу после запуска (код 1).\n"
                                 "qterminal: не запустил программу за 5 с.\n"
                                 "sakura: аварийно завершился сразу после запуска.\n"
                                 "Установите xterm (от имени администратора: apt install xterm) и запустите "
                                 "программу снова."));
    }
};

QTEST_APPLESS_MAIN(TerminalLaunchTest)
#include "test_terminal_launch.moc"
