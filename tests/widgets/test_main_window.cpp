// The main window: its command map, its own commands and the about windows.
#include "app/about_windows.h"
#include "app/command_map.h"
#include "app/kelda_app.h"
#include "app/kelda_style.h"
#include "editor/editor.h"

#include "doubles.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QStyle>
#include <QToolButton>

using namespace kelda;
using namespace kelda::test;

// Each test builds a fresh Harness and reaches actions and buttons by object name, so renaming one
// in the command map breaks tests here. Tests that measure positions or send keys show the
// application and wait until the window is exposed or active. For commands that open a dialog,
// whenModalShown is armed before the trigger, because the trigger returns only once the dialog has
// closed.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Gathers the names of all actions that carry a "handler" property, then walks the menu tables
    // and the toolbar table and demands a match for each entry. A command added to a table but not
    // built into the window fails here with its object name.
    void everySurfaceReachesAHandler()
    {
        Harness h;
        QSet<QString> names;
        const auto actions = h.window().findChildren<QAction *>();
        for (QAction *a : actions) {
            const QString handler = a->property("handler").toString();
            if (handler.isEmpty())
                continue; // menu-bar entries of submenus
            // Lookups by object name return a single match, so a second action with the same name
            // could never be reached by trigger or findChild.
            QVERIFY2(!names.contains(a->objectName()), qPrintable(a->objectName()));
            names.insert(a->objectName());
        }
        // A std::function, because the lambda calls itself for submenus. A failed QVERIFY2 inside
        // it leaves only the current call; the failure is still recorded for the test.
        std::function<void(const QList<MenuEntry> &)> check = [&](const QList<MenuEntry> &entries) {
            for (const MenuEntry &e : entries) {
                if (!e.submenu.isEmpty())
                    check(e.submenu);
                else if (!e.isSeparator())
                    QVERIFY2(names.contains(e.objectName), qPrintable(e.objectName));
            }
        };
        for (const MenuDef &menu : mainMenu())
            check(menu.entries);
        check(contextMenu());
        for (const ToolButtonDef &def : toolbar()) {
            auto *button = h.window().findChild<QToolButton *>(def.objectName);
            QVERIFY2(button, qPrintable(def.objectName));
            QCOMPARE(button->property("handler").toString(), QString::fromLatin1(def.handler.name));
            QVERIFY(!button->accessibleName().isEmpty());
        }
        QCOMPARE(h.window().findChild<QToolButton *>("BitBtn1")->text(), QString("J+"));
        QCOMPARE(h.editor().accessibleName(), QString("Редактор"));
        QCOMPARE(h.window().outputPane()->accessibleName(), QString("Окно вывода"));
    }

    // The toolbar, left to right: each button's hint and the name a screen
    // reader says for it; the two without a hint still have a name.
    void toolbarButtonsAndTheirHints()
    {
        struct Button {
            const char *objectName;
            QString hint;
            QString accessibleName;
        };
        const QList<Button> expected{
            {"SpeedButton18", "", "first.java"},
            {"SpeedButton4", "Открыть", "Открыть"},
            {"SpeedButton7", "Сохранить", "Сохранить"},
            {"BitBtn5", "Сохранить как", "Сохранить как"},
            {"SpeedButton8", "Параметры", "Параметры"},
            {"BitBtn2", "Компилировать с помощью скриптового файла", "Компилировать с помощью скриптового файла"},
            {"SpeedButton15", "Запуск с помощью скриптового файла", "Запуск с помощью скриптового файла"},
            {"SpeedButton16", "Запуск", "Запуск"},
            {"SpeedButton19", "Запуск swing (fx) файла", "Запуск swing (fx) файла"},
            {"SpeedButton20", "Запуск jar файла", "Запуск jar файла"},
            {"SpeedButton3", "Собрать jar файл", "Собрать jar файл"},
            {"BitBtn1", "Добавить в jar архив", "Добавить в jar архив"},
            {"SpeedButton17", "", "SceneBuilder"},
        };
        Harness h;
        h.app->show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.window()));
        // Starts at -1 so that a first button at x = 0 passes. The comparison is strict, so two
        // buttons at the same x fail as well as two in the wrong order.
        int left = -1;
        for (const Button &b : expected) {
            auto *button = h.window().findChild<QToolButton *>(b.objectName);
            QVERIFY2(button && button->isVisible(), b.objectName);
            QCOMPARE(button->toolTip(), b.hint);
            QCOMPARE(button->accessibleName(), b.accessibleName);
            // The position is taken relative to the window, since a widget's own x() counts from
            // its parent.
            const int x = button->mapTo(&h.window(), QPoint(0, 0)).x();
            QVERIFY2(x > left, b.objectName);
            left = x;
        }
    }

    // Two bound actions on one key would make Qt run neither.
    void everyKeyRunsExactlyOneCommand()
    {
        Harness h;
        QHash<QKeySequence, QString> bound;
        // QAction::shortcut() gives only an action's primary key, so further keys set on the same
        // action would not be compared here.
        for (QAction *a : h.window().findChildren<QAction *>()) {
            if (a->shortcut().isEmpty())
                continue;
            QVERIFY2(!bound.contains(a->shortcut()),
                     qPrintable(a->shortcut().toString() + ": " + bound.value(a->shortcut()) + ", " + a->objectName()));
            bound.insert(a->shortcut(), a->objectName());
        }
        // QHash::value() returns an empty string for a key nobody has bound, so these comparisons
        // catch a lost key as well as one bound to the wrong action.
        QCOMPARE(bound.value(QKeySequence("Ctrl+Shift+F3")), QString("MenuItem75")); // Interface, not ()
        QCOMPARE(bound.value(QKeySequence("F7")), QString("MenuItemCompileOnly"));
        // The keypad modifier is part of the key sequence. Ctrl with the keypad plus and Ctrl with
        // the ordinary plus are therefore two separate entries, each with its own action.
        QCOMPARE(bound.value(QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus))), QString("MenuItemFontUp"));
        QCOMPARE(bound.value(QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Minus))), QString("MenuItemFontDown"));
        // A laptop's twins of the keypad keys.
        QCOMPARE(bound.value(QKeySequence("Ctrl+=")), QString("KeyFontUpEqual"));
        QCOMPARE(bound.value(QKeySequence("Ctrl++")), QString("KeyFontUpPlus"));
        QCOMPARE(bound.value(QKeySequence("Ctrl+-")), QString("KeyFontDownMinus"));
        QCOMPARE(bound.value(QKeySequence("Ctrl+0")), QString("KeyFontNormal"));
        QCOMPARE(bound.value(QKeySequence("Ctrl+Alt+K")), QString("MenuItem19"));
        QCOMPARE(bound.value(QKeySequence("Ctrl+Alt+P")), QString("MenuItem31"));
        // The losing entries still show their keys.
        QVERIFY(h.window().findChild<QAction *>("MenuItem82")->text().startsWith("()\t"));
        // Text after a tab in an action's caption is drawn in the menu's shortcut column but binds
        // nothing, so such an entry can show a key that belongs to another action.
        QVERIFY(h.window().findChild<QAction *>("PopupBuild")->text().startsWith("Собрать\t"));
    }

    // Compares captions character by character where a slip is hard to see: a Latin letter in a
    // Cyrillic word, a leading space, doubled spaces and a trailing one.
    void captionsThatAreEasyToGetWrong()
    {
        Harness h;
        QStringList titles;
        for (QAction *a : h.window().menuBar()->actions())
            titles << a->text();
        QCOMPARE(titles, (QStringList{"Файл", "Правка", "Вставить", "Вид", "Компиляция", QString("C") + "крипт",
                                      "Запуск", "Сборка", "Утилиты", "Настройка", "О программе"}));
        QCOMPARE(titles[5].at(0).unicode(), ushort('C')); // Latin C
        QCOMPARE(h.window().findChild<QAction *>("MenuItemFirstJava")->text(), QString(" first.java"));
        QCOMPARE(h.window().findChild<QAction *>("MenuItem30")->text(), QString("Преобразовать cp1251  в  utf8 "));
        // "Вставить" the menu (snippets) and "Вставить" the entry that pastes are different commands.
        QCOMPARE(h.window().findChild<QAction *>("MenuItem3")->text(), QString("Вставить"));
        // The editor of a fresh Harness is empty, so the pasted text must end up as its only line.
        QApplication::clipboard()->setText("pasted");
        h.trigger("MenuItem3");
        QCOMPARE(h.editor().lines(), QList<QByteArray>{"pasted"});
        QMenu *popup = h.window().contextMenu();
        QStringList popupTexts;
        // The part after the tab is the key hint, so it is cut off before captions are compared.
        // Separators are skipped and do not count towards the 17.
        for (QAction *a : popup->actions())
            if (!a->isSeparator())
                popupTexts << a->text().section('\t', 0, 0);
        QCOMPARE(popupTexts.first(), QString("Вырезать"));
        QCOMPARE(popupTexts.last(), QString("Сохранить"));
        QCOMPARE(popupTexts.size(), 17);
        QAction *toggle = h.window().findChild<QAction *>("MenuItem43");
        // The output pane is visible at the start, so its toggle has to begin checked.
        QVERIFY(toggle->isCheckable() && toggle->isChecked() && toggle->font().bold());
    }

    // Top to bottom: the tool bar, the editor, the two bars that size the
    // output pane, the pane; the editor takes the height that is left.
    void layout()
    {
        Harness h;
        h.app->show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.window()));
        QVERIFY(h.window().windowState() & Qt::WindowMaximized);
        const QList<QWidget *> column{h.window().findChild<QWidget *>("Panel1"), &h.editor(),
                                      h.window().findChild<QWidget *>("Splitter1"),
                                      h.window().findChild<QWidget *>("Splitter2"), h.window().outputArea()};
        // Each widget's top edge is compared with the bottom edge of the one before it, both in
        // window coordinates. Equality is allowed, because neighbours may touch; an overlap of
        // even one pixel fails.
        for (qsizetype i = 1; i < column.size(); ++i) {
            const QPoint top = column[i]->mapTo(&h.window(), QPoint(0, 0));
            const QPoint above = column[i - 1]->mapTo(&h.window(), QPoint(0, column[i - 1]->height()));
            QVERIFY2(top.y() >= above.y(), qPrintable(QString::number(i)));
            QVERIFY(column[i]->height() > 0);
        }
        // The editor must be taller than each of the others, which would fail if the output pane
        // or a bar took the spare height.
        for (QWidget *w : column)
            if (w != &h.editor())
                QVERIFY(w->height() < h.editor().height());
    }

    void outputToggleKeepsHeightAndText()
    {
        Harness h;
        h.app->show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.window()));
        // A known height set by hand lets the last checks tell a kept height from a default one.
        h.window().outputArea()->setFixedHeight(90);
        h.ws().showInOutput("javac -encoding utf8 /w/A.java");
        h.trigger("MenuItem43");
        QVERIFY(!h.window().outputArea()->isVisible());
        // Only the output area is hidden; the bar above it stays on screen.
        QVERIFY(h.window().findChild<QWidget *>("Splitter1")->isVisible());
        QCOMPARE(h.ws().outputText(), QString("javac -encoding utf8 /w/A.java"));
        h.trigger("MenuItem43");
        QVERIFY(h.window().outputArea()->isVisible());
        QCOMPARE(h.window().outputArea()->height(), 90);
        QCOMPARE(h.ws().outputText(), QString("javac -encoding utf8 /w/A.java"));
    }

    // Goes up with real key presses and down with the context menu's action, so both routes must
    // use the same step of one point: start, start + 3, start again. The window has to be active,
    // because Qt delivers shortcuts only there.
    void fontKeysRoundTrip()
    {
        Harness h;
        h.app->show();
        QVERIFY(QTest::qWaitForWindowActive(&h.window()));
        h.editor().setFocus();
        const qreal start = h.editor().fontPointSize();
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(&h.editor(), Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
        QCOMPARE(h.editor().fontPointSize(), start + 3);
        for (int i = 0; i < 3; ++i)
            h.trigger("PopupFontDown");
        QCOMPARE(h.editor().fontPointSize(), start);
        QVERIFY(h.editor().lines().isEmpty()); // the keys typed nothing
    }

    // Two showings in a row tell a text that is set from one that is added: if the version were
    // appended each time, the second round would read two lines instead of one.
    void aboutWindowShowsVersionOnce()
    {
        Harness h;
        h.app->show();
        auto *about = h.window().windows().about;
        QVERIFY(about);
        QCOMPARE(about->windowTitle(), QString("О проекте Kelda"));
        QCOMPARE(about->size(), QSize(467, 315));
        for (int round = 0; round < 2; ++round) {
            // Reset in each round, so a dialog that never appeared leaves -1 and fails the
            // comparison instead of passing on an old value.
            int tab = -1;
            QStringList version;
            // The values are read while the dialog is up. Switching to tab 0 before closing is
            // what gives the second round its expected 0; without it a window that always opened
            // on tab 1 could not be told from one that keeps its tab.
            whenModalShown([&](QWidget *w) {
                tab = about->tabs()->currentIndex();
                version = linesOf(about->versionBox());
                about->tabs()->setCurrentIndex(0);
                qobject_cast<QDialog *>(w)->reject();
            });
            h.trigger("MenuItem26");
            QCOMPARE(tab, round == 0 ? 1 : 0); // first showing opens on "О проекте"; later ones keep the tab
            QCOMPARE(version, QStringList{h.ws().versionText});
            QCOMPARE(h.window().focusWidget(), &h.editor());
        }
        QCOMPARE(about->tabs()->tabText(2), QString("Участники"));
        QVERIFY(!about->versionBox()->isEnabled());
    }

    void participantsWindowCopiesTheAboutList()
    {
        Harness h;
        h.app->show();
        auto *about = h.window().windows().about;
        auto *authors = h.window().windows().participants;
        QCOMPARE(authors->windowTitle(), QString("Автор"));
        QStringList seen;
        // The second showing overwrites what the first one read, so a list that grew with each
        // opening would differ from the about window's list below.
        for (int round = 0; round < 2; ++round) {
            whenModalShown([&](QWidget *w) {
                seen = linesOf(authors->box());
                qobject_cast<QDialog *>(w)->reject();
            });
            h.trigger("MenuItem27");
        }
        QCOMPARE(seen, linesOf(about->participantsBox()));
        QCOMPARE(seen, AboutWindow::participantLines());
        QVERIFY(!authors->box()->isEnabled());
    }

    // The boxes stay disabled, but their text is drawn as dark as normal text,
    // not greyed on the grey box.
    void aboutTextsReadInTheNormalColour()
    {
        Harness h;
        AboutWindow *about = h.window().windows().about;
        ParticipantsWindow *authors = h.window().windows().participants;
        const QList<QPlainTextEdit *> boxes{about->versionBox(), about->findChild<QPlainTextEdit *>("Memo2"),
                                            about->participantsBox(), authors->box()};
        // Each box is rendered to an image and its darkest pixel is compared with the palette's
        // text colour for an active window. Reading the palette alone would not show how the style
        // paints a disabled box.
        for (QPlainTextEdit *box : boxes) {
            QVERIFY(box && !box->isEnabled());
            setLines(box, {"ЖЖЖ"});
            // Large glyphs have strokes wide enough to contain fully covered pixels. At a small
            // size antialiasing could leave only paler ones, and the test would fail with the
            // right colour.
            QFont big = box->font();
            big.setPixelSize(24);
            box->setFont(big);
            box->resize(120, 60);
            const QImage image = box->grab().toImage();
            // 255 is the lightness of white, so any darker pixel lowers it.
            int darkest = 255;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    darkest = std::min(darkest, QColor(image.pixel(x, y)).lightness());
            const int normal = box->palette().color(QPalette::Active, QPalette::Text).lightness();
            const QString where = box->window()->objectName() + "." + box->objectName();
            // A margin of 24 lightness steps is allowed: if the normal text is at 0, the darkest
            // pixel may be at most 24.
            QVERIFY2(darkest <= normal + 24, qPrintable(where + QString(": %1 against %2").arg(darkest).arg(normal)));
        }
    }

    // Drawn for the screen's density: as many device pixels as the screen has,
    // never a 20 by 20 picture stretched.
    void toolbarIconsAreSharpAtEveryPixelRatio()
    {
        Harness h;
        for (const ToolButtonDef &def : toolbar()) {
            // Buttons that show text, such as "J+", have no picture to measure.
            if (!def.text.isEmpty())
                continue;
            const QIcon icon = h.window().findChild<QToolButton *>(def.objectName)->icon();
            for (qreal ratio : {1.0, 1.5, 2.0, 3.0}) {
                const QPixmap pixmap = icon.pixmap(QSize(20, 20), ratio);
                // At a ratio of 1.5 the pixmap must be 30 by 30 device pixels, at 3.0 it must be
                // 60 by 60, while its size in layout units stays 20 by 20.
                QCOMPARE(pixmap.size(), (QSizeF(20, 20) * ratio).toSize());
                QCOMPARE(pixmap.deviceIndependentSize(), QSizeF(20, 20));
                const QImage image = pixmap.toImage();
                int opaque = 0;
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x)
                        opaque += qAlpha(image.pixel(x, y)) == 255;
                // Guards against an empty or nearly transparent picture: more than an eighth of
                // the pixels must be fully opaque. At ratio 2.0 that means more than 200 of 1600.
                QVERIFY2(opaque > image.width() * image.height() / 8, qPrintable(def.objectName));
            }
            QVERIFY(!icon.pixmap(QSize(20, 20), 2.0, QIcon::Disabled).isNull());
        }
    }

    // The menu bar's button for menus that do not fit shows a drawn icon;
    // every other standard icon is still the platform style's own.
    void menuBarOverflowButtonIsDrawn()
    {
        // The style goes in before the Harness builds the window, so that the menu bar and its
        // button are created under it.
        installKeldaStyle();
        Harness h;
        // This is the name Qt itself gives to the menu bar's extension button, so the lookup
        // depends on Qt's internals and not on the command map.
        auto *overflow = h.window().menuBar()->findChild<QToolButton *>("qt_menubar_ext_button");
        QVERIFY(overflow);
        const QImage image = overflow->icon().pixmap(QSize(16, 16)).toImage();
        // Counts pixels that are more than half opaque; a blank icon would have none.
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                inked += qAlpha(image.pixel(x, y)) > 128;
        QVERIFY(inked > 8);
        QVERIFY(!QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical).isNull());
    }

    // A context entry or a toolbar button runs the main menu's entry of the
    // same command, and only that one: a twin named wrong would run another
    // command without a word.
    void contextEntriesAndButtonsRunTheirMainMenuTwin()
    {
        const QList<std::pair<QString, QString>> twins = {
            {"PopupCut", "MenuItem1"}, {"PopupCopy", "MenuItem2"}, {"PopupPaste", "MenuItem3"},
            {"PopupDelete", "MenuItem61"}, {"PopupBuild", "MenuItemScriptCompile"},
            {"PopupScriptRun", "MenuItemScriptRun"}, {"PopupRun", "MenuItemRunClass"},
            {"PopupRunWindowed", "MenuItemRunWindowed"}, {"PopupRunJar", "MenuItemRunJar"},
            {"PopupSelectAll", "MenuItem62"}, {"PopupUndo", "MenuItem51"}, {"PopupRedo", "MenuItem52"},
            {"MenuItem19", "MenuItem30"}, {"MenuItem29", "MenuItem31"}, {"PopupFontUp", "MenuItemFontUp"},
            {"PopupFontDown", "MenuItemFontDown"}, {"PopupSave", "MenuItemSave"},
            {"SpeedButton18", "MenuItemFirstJava"}, {"SpeedButton4", "MenuItemOpen"}, {"SpeedButton7", "MenuItemSave"},
            {"BitBtn5", "MenuItemSaveAs"}, {"SpeedButton8", "MenuItemOptions"}, {"BitBtn2", "MenuItemScriptCompile"},
            {"SpeedButton15", "MenuItemScriptRun"}, {"SpeedButton16", "MenuItemRunClass"},
            {"SpeedButton19", "MenuItemRunWindowed"}, {"SpeedButton20", "MenuItemRunJar"},
            {"SpeedButton3", "MenuItemBuildJar"}, {"BitBtn1", "MenuItemJarPlus"}, {"SpeedButton17", "MenuItem68"},
        };
        Harness h;
        QStringList fired;
        // Every plain entry of the main menu reports its name when triggered. Running a context
        // entry or a button then shows which main menu entry it was passed on to.
        for (QMenu *menu : h.window().menuBar()->findChildren<QMenu *>()) {
            for (QAction *a : menu->actions()) {
                if (!a->isSeparator() && !a->menu())
                    connect(a, &QAction::triggered, this, [&fired, a]() { fired << a->objectName(); });
            }
        }
        int surfaces = 0;
        for (QAction *a : h.window().contextMenu()->actions())
            surfaces += !a->isSeparator();
        // Keeps the table complete: 17 context entries and 13 toolbar buttons make 30 pairs. A new
        // entry or button without a pair fails here, before any command is run.
        QCOMPARE(surfaces + int(toolbar().size()), int(twins.size()));
        for (const auto &[surface, twin] : twins) {
            fired.clear();
            // These two commands open a modal dialog, and the click would not return until
            // something closed it.
            if (surface == "SpeedButton8" || surface == "BitBtn1")
                whenModalShown([](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); });
            // Toolbar buttons are widgets and are clicked; a name that matches no button is a
            // context entry and is triggered as an action.
            if (auto *button = h.window().findChild<QToolButton *>(surface))
                button->click();
            else
                h.trigger(surface);
            // The lists must be equal, so the check fails when nothing fired, when the wrong entry
            // fired and when a second one fired too.
            QVERIFY2(fired == QStringList{twin}, qPrintable(surface + ": " + fired.join(", ")));
        }
    }

    void focusReturnsToTheEditorAfterAModalWindow()
    {
        Harness h;
        h.app->show();
        QVERIFY(QTest::qWaitForWindowActive(&h.window()));
        // Focus is moved to the output pane first; otherwise the editor could pass simply by never
        // having lost it.
        h.window().outputPane()->setFocus();
        whenModalShown([](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); });
        h.trigger("MenuItemOptions");
        QCOMPARE(h.window().focusWidget(), &h.editor());
        // Closing a dialog may leave the window inactive for a moment, so it is activated again
        // before keys are typed.
        h.window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&h.window()));
        QTest::keyClicks(&h.editor(), "x");
        QCOMPARE(h.editor().lines(), QList<QByteArray>{"x"});
    }

    // A failure that shows after its command has returned (no terminal ran
    // the console) is said below the pane's text and in the error report
    // once no command runs: one that comes during a compile's wait is said
    // when the compile has ended.
    void lateFailuresAreSaidOnceNoCommandRuns()
    {
        Harness h;
        const QString text = "Окно консоли не открылось: ни один эмулятор терминала не запустил программу.\n"
                             "Установите xterm.";
        h.ws().showInOutput("java -cp /w Hello");
        h.processes.reportLate(text);
        QVERIFY(h.dialogs.errors.isEmpty()); // said from the event loop, not from where it was found
        // QTRY_COMPARE keeps running the event loop until the values match or it times out, which
        // gives the queued report its chance to appear.
        QTRY_COMPARE(h.dialogs.errors, QStringList{text});
        // The pane gets only the first line of the failure, below the text it already had, while
        // the error report gets the full text with the advice.
        QCOMPARE(h.ws().outputText(), "java -cp /w Hello\n" + text.section('\n', 0, 0));

        QTemporaryDir dir;
        h.dialogs.errors.clear();
        h.ws().currentFile = dir.filePath("Hello.java");
        h.editor().setLines({"public class Hello {", "}"});
        // The placeholder must be overwritten during the wait. If the callback never ran, the
        // comparison with an empty list would fail instead of passing unnoticed.
        QStringList shownDuringTheWait{"(the wait did not come)"};
        h.processes.duringWait = [&] {
            h.processes.reportLate("late");
            // Without running events here the report could not have appeared yet anyway, and the
            // empty list would prove nothing about it being held back.
            QCoreApplication::processEvents(); // as the wait's own event loop runs
            shownDuringTheWait = h.dialogs.errors;
        };
        h.trigger("MenuItemCompileOnly");
        QCOMPARE(shownDuringTheWait, QStringList{});
        // With the compile over, the held report must now come through, once and unchanged.
        QTRY_COMPARE(h.dialogs.errors, QStringList{"late"});
        QVERIFY2(h.ws().outputText().endsWith("\nlate"), qPrintable(h.ws().outputText()));
    }
};

QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
