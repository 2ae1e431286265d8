/*
 * Holds the main window's commands as tables: the menu bar, the editor's context menu, the toolbar
 * and the keys that stand in no menu. MainWindow walks the tables in buildMenus() and
 * buildToolbar() and turns the rows into actions and buttons, connected to the slot a row names by
 * member pointer. Tables share a command by naming the same slot. A key sequence may be bound by
 * one row alone, since Qt triggers neither of two enabled shortcuts that clash in a window, so
 * bindsKeys has to be kept right across the tables.
 */
#include "app/command_map.h"

#include "app/main_window.h"

namespace kelda {

namespace {

// The slot a control runs, by member pointer so a misspelt slot does not
// compile, with the handler name the control keeps as its "handler" property.
#define KELDA_HANDLER(slot, handlerName) Handler{&MainWindow::slot, handlerName}

// Makes a row that runs a handler. With bindsKeys true, MainWindow::makeAction() sets the keys as
// the action's shortcut; with false it writes them beside the caption as text. Empty keys with
// bindsKeys left true give an empty shortcut, so the row runs from a click. A new row that repeats
// a sequence already bound must pass false. The caption must not be empty, or isSeparator() takes
// the row for a line and its handler is lost.
MenuEntry entry(const QString &objectName, const QString &caption, const QString &keys,
                Handler handler, bool bindsKeys = true)
{
    return MenuEntry{objectName, caption, keys, handler, bindsKeys, {}};
}

// A default MenuEntry has neither caption nor submenu, which is what isSeparator() tests. Its slot
// is null, so the menu builder must check for a separator before it makes an action.
MenuEntry separator()
{
    return MenuEntry{};
}

} // namespace

// Shared keys are settled so: "Interface" keeps Ctrl+Shift+F3 (it comes first
// in its menu), F7 compiles (the main menu wins over the context menu), and
// every context entry whose keys the main menu also carries leaves them to the
// main menu, which runs the same command or, for F7, the one the menu shows.
const QList<MenuDef> &mainMenu()
{
    // Menus, rows and separators appear in the order listed. "MenuItemCreate" is written out
    // because it carries a submenu, which entry() leaves empty; its null slot is not connected, as
    // buildMenus() goes into the submenu instead. One row must keep toggleOutputPane: makeAction()
    // finds the output pane's switch by that slot, and buildMenus() relies on it. "MenuItem82"
    // passes false because "MenuItem75" binds Ctrl+Shift+F3. In "Ctrl+Num++" the Num part is the
    // keypad modifier and the last plus is the key itself.
    static const QList<MenuDef> menus = {
        {QStringLiteral("MenuItemFile"), QStringLiteral("Файл"), {
            entry("MenuItemFirstJava", " first.java", "Ctrl+F", KELDA_HANDLER(quickStart, "SpeedButton18Click")),
            MenuEntry{"MenuItemCreate", "Создать", "", Handler{}, true, {
                entry("MenuItem10", "Шаблон консольного приложения", "", KELDA_HANDLER(newConsoleProgram, "MenuItem10Click")),
                entry("MenuItem11", "Шаблон оконного приложения", "", KELDA_HANDLER(newWindowProgram, "MenuItem11Click")),
                entry("MenuItem45", "Шаблон приложения FX", "", KELDA_HANDLER(newFxProgram, "MenuItem45Click")),
                entry("MenuItemCreateProjects", "Шаблоны проектов", "", KELDA_HANDLER(openProjectTemplates, "MenuItem63Click")),
            }},
            entry("MenuItem63", "Шаблоны проектов", "Ctrl+Alt+T", KELDA_HANDLER(openProjectTemplates, "MenuItem63Click")),
            entry("MenuItemOpen", "Открыть", "Ctrl+O", KELDA_HANDLER(openFile, "SpeedButton4Click")),
            entry("MenuItemSave", "Сохранить", "Ctrl+S", KELDA_HANDLER(saveFile, "SpeedButton7Click")),
            entry("MenuItemSaveAs", "Сохранить как", "Ctrl+Alt+S", KELDA_HANDLER(saveFileAs, "BitBtn5Click")),
            entry("MenuItem44", "Печать", "Ctrl+P", KELDA_HANDLER(printDocument, "MenuItem44Click")),
            entry("MenuItem9", "Закрыть", "Ctrl+Shift+Q", KELDA_HANDLER(closeProgram, "MenuItem9Click")),
        }},
        {QStringLiteral("MenuItemEdit"), QStringLiteral("Правка"), {
            entry("MenuItem51", "Отменить", "Ctrl+Z", KELDA_HANDLER(undoEdit, "MenuItem51Click")),
            entry("MenuItem52", "Вернуть", "Ctrl+Y", KELDA_HANDLER(redoEdit, "MenuItem52Click")),
            entry("MenuItem1", "Вырезать", "Ctrl+X", KELDA_HANDLER(cutSelection, "MenuItem1Click")),
            entry("MenuItem2", "Копировать", "Ctrl+C", KELDA_HANDLER(copySelection, "MenuItem2Click")),
            entry("MenuItem3", "Вставить", "Ctrl+V", KELDA_HANDLER(pasteClipboard, "MenuItem3Click")),
            entry("MenuItem61", "Удалить", "Ctrl+H", KELDA_HANDLER(deleteSelection, "MenuItem61Click")),
            entry("MenuItem62", "Выделить все", "Ctrl+A", KELDA_HANDLER(selectAllText, "MenuItem62Click")),
        }},
        {QStringLiteral("MenuItemInsert"), QStringLiteral("Вставить"), {
            entry("MenuItem74", "Class", "Ctrl+Shift+F1", KELDA_HANDLER(insertClass, "MenuItem74Click")),
            entry("MenuItem75", "Interface", "Ctrl+Shift+F3", KELDA_HANDLER(insertInterface, "MenuItem75Click")),
            separator(),
            entry("MenuItem76", "Main", "Ctrl+Shift+F2", KELDA_HANDLER(insertMain, "MenuItem76Click")),
            separator(),
            entry("MenuItem77", "If", "Shift+F1", KELDA_HANDLER(insertIf, "MenuItem77Click")),
            entry("MenuItem78", "If else", "Shift+F2", KELDA_HANDLER(insertIfElse, "MenuItem78Click")),
            entry("MenuItem79", "Switch", "Shift+F3", KELDA_HANDLER(insertSwitch, "MenuItem79Click")),
            entry("MenuItem21", "For", "Shift+F4", KELDA_HANDLER(insertFor, "MenuItem21Click")),
            entry("MenuItem32", "While", "Shift+F5", KELDA_HANDLER(insertWhile, "MenuItem32Click")),
            entry("MenuItem35", "Do/While", "Shift+F7", KELDA_HANDLER(insertDoWhile, "MenuItem35Click")),
            entry("MenuItem48", "For Each", "Shift+F8", KELDA_HANDLER(insertForEach, "MenuItem48Click")),
            entry("MenuItem49", "try/catch", "Shift+F9", KELDA_HANDLER(insertTryCatch, "MenuItem49Click")),
            separator(),
            entry("MenuItem82", "()", "Ctrl+Shift+F3", KELDA_HANDLER(appendRoundBrackets, "MenuItem82Click"), false),
            entry("MenuItem80", "{}", "Ctrl+Shift+F4", KELDA_HANDLER(appendCurlyBrackets, "MenuItem80Click")),
            entry("MenuItem81", "[]", "Ctrl+Shift+F5", KELDA_HANDLER(appendSquareBrackets, "MenuItem81Click")),
            separator(),
            entry("MenuItem83", "System.out.println()", "Ctrl+Shift+F11", KELDA_HANDLER(insertPrintln, "MenuItem83Click")),
        }},
        {QStringLiteral("MenuItemView"), QStringLiteral("Вид"), {
            entry("MenuItem43", texts::outputPaneCaption, "", KELDA_HANDLER(toggleOutputPane, "MenuItem43Click")),
        }},
        {QStringLiteral("MenuItemCompile"), QStringLiteral("Компиляция"), {
            entry("MenuItemCompileOnly", "Компилировать", "F7", KELDA_HANDLER(compile, "SpeedButton2Click")),
            entry("MenuItemCompileRun", "Компилировать и запустить", "Ctrl+F7", KELDA_HANDLER(compileAndRun, "SpeedButton6Click")),
        }},
        {QStringLiteral("MenuItemScript"), QStringLiteral("Cкрипт"), {
            entry("MenuItemScriptCompile", "Компилировать с помощью скриптового файла", "Ctrl+Shift+F7",
                  KELDA_HANDLER(compileWithScript, "BitBtn2Click")),
        }},
        {QStringLiteral("MenuItemRun"), QStringLiteral("Запуск"), {
            entry("MenuItemScriptRun", "Запуск с помощью скриптового файла", "Ctrl+F9", KELDA_HANDLER(runWithScript, "SpeedButton15Click")),
            entry("MenuItemRunClass", "Запуск", "F9", KELDA_HANDLER(run, "SpeedButton1Click")),
            separator(),
            entry("MenuItemRunWindowed", "Запуск swing (fx) файла", "Ctrl+Shift+F9", KELDA_HANDLER(runWindowed, "BitBtn6Click")),
            entry("MenuItemRunJar", "Запуск jar файла", "Ctrl+Shift+R", KELDA_HANDLER(runJar, "SpeedButton5Click")),
        }},
        {QStringLiteral("MenuItemBuild"), QStringLiteral("Сборка"), {
            entry("MenuItemBuildJar", "Собрать jar файл", "Ctrl+J", KELDA_HANDLER(buildJar, "SpeedButton3Click")),
            entry("MenuItemJarPlus", "Добавить в jar архив", "Ctrl+Shift+J", KELDA_HANDLER(openJarExtras, "BitBtn1Click")),
        }},
        {QStringLiteral("MenuItemTools"), QStringLiteral("Утилиты"), {
            entry("MenuItem69", "Экспорт в html", "Ctrl+Shift+E", KELDA_HANDLER(exportHtml, "MenuItem69Click")),
            entry("MenuItem65", "Настроить запуск Jar - файлов с JDK/JRE", "", KELDA_HANDLER(associateJarFiles, "MenuItem65Click")),
            entry("MenuItem30", "Преобразовать cp1251  в  utf8 ", "", KELDA_HANDLER(convertCp1251ToUtf8, "MenuItem30Click")),
            entry("MenuItem31", "Остановить программу при закрытии", "Ctrl+Alt+P", KELDA_HANDLER(addConsolePause, "MenuItem31Click")),
            entry("MenuItemFontUp", "Увеличить шрифт", "Ctrl+Num++", KELDA_HANDLER(enlargeFont, "Button2Click")),
            entry("MenuItemFontDown", "Уменьшить шрифт", "Ctrl+Num+-", KELDA_HANDLER(shrinkFont, "Button3Click")),
            entry("MenuItem50", "JSHELL", "Ctrl+Shift+H", KELDA_HANDLER(startJShell, "MenuItem50Click")),
            entry("MenuItem68", "SceneBuilder", "Ctrl+Shift+B", KELDA_HANDLER(startSceneBuilder, "MenuItem68Click")),
        }},
        {QStringLiteral("MenuItemSettings"), QStringLiteral("Настройка"), {
            entry("MenuItemOptions", "Параметры", "F12", KELDA_HANDLER(openSettings, "SpeedButton8Click")),
            entry("MenuItem41", "Список ключевых слов", "Ctrl+F12", KELDA_HANDLER(openKeywordList, "MenuItem41Click")),
        }},
        {QStringLiteral("MenuItemAbout"), QStringLiteral("О программе"), {
            entry("MenuItem26", "О программе Kelda", "F11", KELDA_HANDLER(openAbout, "MenuItem26Click")),
            entry("MenuItem27", "Автор", "Ctrl+F11", KELDA_HANDLER(openParticipants, "MenuItem27Click")),
        }},
    };
    // The list is built once, at the first call, and lives until the program ends, so callers may
    // loop over the reference without a copy.
    return menus;
}

// A flat list without a title, filled into the popup by the same code as the menus of the bar.
// When a command changes its slot in mainMenu(), the row that repeats it here has to follow.
const QList<MenuEntry> &contextMenu()
{
    // The rows pass false for bindsKeys except "MenuItem19", whose Ctrl+Alt+K stands in no other
    // row. Its action is added to the window as well, so the keys work without the popup being
    // open. The main menu offers the same slot in "MenuItem30" without keys; the two handler names
    // differ, but the slot decides what runs. A row that passed true with Ctrl+S would clash with
    // "MenuItemSave", and the keys would then run neither.
    static const QList<MenuEntry> entries = {
        entry("PopupCut", "Вырезать", "Ctrl+X", KELDA_HANDLER(cutSelection, "MenuItem1Click"), false),
        entry("PopupCopy", "Копировать", "Ctrl+C", KELDA_HANDLER(copySelection, "MenuItem2Click"), false),
        entry("PopupPaste", "Вставить", "Ctrl+V", KELDA_HANDLER(pasteClipboard, "MenuItem3Click"), false),
        entry("PopupDelete", "Удалить", "Ctrl+H", KELDA_HANDLER(deleteSelection, "MenuItem61Click"), false),
        separator(),
        entry("PopupBuild", "Собрать", "F7", KELDA_HANDLER(compileWithScript, "BitBtn2Click"), false),
        separator(),
        entry("PopupScriptRun", "Запуск с помощью скриптового файла", "Ctrl+F9", KELDA_HANDLER(runWithScript, "SpeedButton15Click"), false),
        entry("PopupRun", "Запуск", "F9", KELDA_HANDLER(run, "SpeedButton1Click"), false),
        entry("PopupRunWindowed", "Запуск swing (fx) файла", "Ctrl+Shift+F9", KELDA_HANDLER(runWindowed, "BitBtn6Click"), false),
        entry("PopupRunJar", "Запуск jar файла", "Ctrl+Shift+R", KELDA_HANDLER(runJar, "SpeedButton5Click"), false),
        separator(),
        entry("PopupSelectAll", "Выделить все", "Ctrl+A", KELDA_HANDLER(selectAllText, "MenuItem62Click"), false),
        separator(),
        entry("PopupUndo", "Отменить", "Ctrl+Z", KELDA_HANDLER(undoEdit, "MenuItem51Click"), false),
        entry("PopupRedo", "Повторить", "Ctrl+Y", KELDA_HANDLER(redoEdit, "MenuItem52Click"), false),
        separator(),
        entry("MenuItem19", "Преобразовать cp1251  в  utf8 ", "Ctrl+Alt+K", KELDA_HANDLER(convertCp1251ToUtf8, "MenuItem19Click")),
        entry("MenuItem29", "Остановить программу при закрытии", "Ctrl+Alt+P", KELDA_HANDLER(addConsolePause, "MenuItem29Click"), false),
        separator(),
        entry("PopupFontUp", "Увеличить шрифт", "Ctrl+Num++", KELDA_HANDLER(enlargeFont, "Button2Click"), false),
        entry("PopupFontDown", "Уменьшить шрифт", "Ctrl+Num+-", KELDA_HANDLER(shrinkFont, "Button3Click"), false),
        separator(),
        entry("PopupSave", "Сохранить", "Ctrl+S", KELDA_HANDLER(saveFile, "SpeedButton7Click"), false),
    };
    return entries;
}

const QList<ToolButtonDef> &toolbar()
{
    // Buttons stand from left to right as listed. A hint also serves as the accessible name, so
    // the rows with an empty hint, "SpeedButton18" and "SpeedButton17", fill the last field
    // instead. Text wins over the icon: "BitBtn1" shows "J+", and no icon is asked for. The
    // handler name follows the command and not the button: "SpeedButton16" carries
    // "SpeedButton1Click", the same as "MenuItemRunClass".
    static const QList<ToolButtonDef> buttons = {
        {"SpeedButton18", "", KELDA_HANDLER(quickStart, "SpeedButton18Click"), ToolIcon::FirstJava, "", "first.java"},
        {"SpeedButton4", "Открыть", KELDA_HANDLER(openFile, "SpeedButton4Click"), ToolIcon::Open, "", ""},
        {"SpeedButton7", "Сохранить", KELDA_HANDLER(saveFile, "SpeedButton7Click"), ToolIcon::Save, "", ""},
        {"BitBtn5", "Сохранить как", KELDA_HANDLER(saveFileAs, "BitBtn5Click"), ToolIcon::SaveAs, "", ""},
        {"SpeedButton8", "Параметры", KELDA_HANDLER(openSettings, "SpeedButton8Click"), ToolIcon::Settings, "", ""},
        {"BitBtn2", "Компилировать с помощью скриптового файла", KELDA_HANDLER(compileWithScript, "BitBtn2Click"), ToolIcon::ScriptCompile, "", ""},
        {"SpeedButton15", "Запуск с помощью скриптового файла", KELDA_HANDLER(runWithScript, "SpeedButton15Click"), ToolIcon::ScriptRun, "", ""},
        {"SpeedButton16", "Запуск", KELDA_HANDLER(run, "SpeedButton1Click"), ToolIcon::Run, "", ""},
        {"SpeedButton19", "Запуск swing (fx) файла", KELDA_HANDLER(runWindowed, "BitBtn6Click"), ToolIcon::RunWindowed, "", ""},
        {"SpeedButton20", "Запуск jar файла", KELDA_HANDLER(runJar, "SpeedButton5Click"), ToolIcon::RunJar, "", ""},
        {"SpeedButton3", "Собрать jar файл", KELDA_HANDLER(buildJar, "SpeedButton3Click"), ToolIcon::BuildJar, "", ""},
        {"BitBtn1", "Добавить в jar архив", KELDA_HANDLER(openJarExtras, "BitBtn1Click"), ToolIcon::None, "J+", ""},
        {"SpeedButton17", "", KELDA_HANDLER(startSceneBuilder, "MenuItem68Click"), ToolIcon::LayoutDesigner, "", "SceneBuilder"},
    };
    return buttons;
}

// A laptop has no keypad: the font keys have twins on the main keys, and
// Ctrl+0 brings the normal size back, also after Ctrl with the mouse wheel.
const QList<ExtraKey> &extraKeys()
{
    // "Ctrl+=" serves layouts where plus is Shift with the equals key, so the font grows without
    // Shift; "Ctrl++" serves a plus typed as such. Neither equals "Ctrl+Num++" of the main menu,
    // because the keypad modifier is part of a sequence, so the three can be bound side by side. A
    // new row must not repeat a sequence that mainMenu() or contextMenu() binds, as these rows
    // have no way to leave their keys to another.
    static const QList<ExtraKey> keys = {
        {"KeyFontUpEqual", "Ctrl+=", KELDA_HANDLER(enlargeFont, "Button2Click")},
        {"KeyFontUpPlus", "Ctrl++", KELDA_HANDLER(enlargeFont, "Button2Click")},
        {"KeyFontDownMinus", "Ctrl+-", KELDA_HANDLER(shrinkFont, "Button3Click")},
        {"KeyFontNormal", "Ctrl+0", KELDA_HANDLER(normalFontSize, "normalFontSize")},
    };
    return keys;
}

} // namespace kelda
