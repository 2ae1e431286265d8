#include "app/command_map.h"

namespace kelda {

namespace {

MenuEntry entry(const QString &objectName, const QString &caption, const QString &keys,
                const QString &handler, bool bindsKeys = true)
{
    return MenuEntry{objectName, caption, keys, handler, bindsKeys, {}};
}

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
    static const QList<MenuDef> menus = {
        {QStringLiteral("MenuItemFile"), QStringLiteral("Файл"), {
            entry("MenuItemFirstJava", " first.java", "Ctrl+F", "SpeedButton18Click"),
            MenuEntry{"MenuItemCreate", "Создать", "", "", true, {
                entry("MenuItem10", "Шаблон консольного приложения", "", "MenuItem10Click"),
                entry("MenuItem11", "Шаблон оконного приложения", "", "MenuItem11Click"),
                entry("MenuItem45", "Шаблон приложения FX", "", "MenuItem45Click"),
                entry("MenuItemCreateProjects", "Шаблоны проектов", "", "MenuItem63Click"),
            }},
            entry("MenuItem63", "Шаблоны проектов", "Ctrl+Alt+T", "MenuItem63Click"),
            entry("MenuItemOpen", "Открыть", "Ctrl+O", "SpeedButton4Click"),
            entry("MenuItemSave", "Сохранить", "Ctrl+S", "SpeedButton7Click"),
            entry("MenuItemSaveAs", "Сохранить как", "Ctrl+Alt+S", "BitBtn5Click"),
            entry("MenuItem44", "Печать", "Ctrl+P", "MenuItem44Click"),
            entry("MenuItem9", "Закрыть", "Ctrl+Shift+Q", "MenuItem9Click"),
        }},
        {QStringLiteral("MenuItemEdit"), QStringLiteral("Правка"), {
            entry("MenuItem51", "Отменить", "Ctrl+Z", "MenuItem51Click"),
            entry("MenuItem52", "Вернуть", "Ctrl+Y", "MenuItem52Click"),
            entry("MenuItem1", "Вырезать", "Ctrl+X", "MenuItem1Click"),
            entry("MenuItem2", "Копировать", "Ctrl+C", "MenuItem2Click"),
            entry("MenuItem3", "Вставить", "Ctrl+V", "MenuItem3Click"),
            entry("MenuItem61", "Удалить", "Ctrl+H", "MenuItem61Click"),
            entry("MenuItem62", "Выделить все", "Ctrl+A", "MenuItem62Click"),
        }},
        {QStringLiteral("MenuItemInsert"), QStringLiteral("Вставить"), {
            entry("MenuItem74", "Class", "Ctrl+Shift+F1", "MenuItem74Click"),
            entry("MenuItem75", "Interface", "Ctrl+Shift+F3", "MenuItem75Click"),
            separator(),
            entry("MenuItem76", "Main", "Ctrl+Shift+F2", "MenuItem76Click"),
            separator(),
            entry("MenuItem77", "If", "Shift+F1", "MenuItem77Click"),
            entry("MenuItem78", "If else", "Shift+F2", "MenuItem78Click"),
            entry("MenuItem79", "Switch", "Shift+F3", "MenuItem79Click"),
            entry("MenuItem21", "For", "Shift+F4", "MenuItem21Click"),
            entry("MenuItem32", "While", "Shift+F5", "MenuItem32Click"),
            entry("MenuItem35", "Do/While", "Shift+F7", "MenuItem35Click"),
            entry("MenuItem48", "For Each", "Shift+F8", "MenuItem48Click"),
            entry("MenuItem49", "try/catch", "Shift+F9", "MenuItem49Click"),
            separator(),
            entry("MenuItem82", "()", "Ctrl+Shift+F3", "MenuItem82Click", false),
            entry("MenuItem80", "{}", "Ctrl+Shift+F4", "MenuItem80Click"),
            entry("MenuItem81", "[]", "Ctrl+Shift+F5", "MenuItem81Click"),
            separator(),
            entry("MenuItem83", "System.out.println()", "Ctrl+Shift+F11", "MenuItem83Click"),
        }},
        {QStringLiteral("MenuItemView"), QStringLiteral("Вид"), {
            entry("MenuItem43", texts::outputPaneCaption, "", "MenuItem43Click"),
        }},
        {QStringLiteral("MenuItemCompile"), QStringLiteral("Компиляция"), {
            entry("MenuItemCompileOnly", "Компилировать", "F7", "SpeedButton2Click"),
            entry("MenuItemCompileRun", "Компилировать и запустить", "Ctrl+F7", "SpeedButton6Click"),
        }},
        {QStringLiteral("MenuItemScript"), QStringLiteral("Cкрипт"), {
            entry("MenuItemScriptCompile", "Компилировать с помощью скриптового файла", "Ctrl+Shift+F7",
                  "BitBtn2Click"),
        }},
        {QStringLiteral("MenuItemRun"), QStringLiteral("Запуск"), {
            entry("MenuItemScriptRun", "Запуск с помощью скриптового файла", "Ctrl+F9", "SpeedButton15Click"),
            entry("MenuItemRunClass", "Запуск", "F9", "SpeedButton1Click"),
            separator(),
            entry("MenuItemRunWindowed", "Запуск swing (fx) файла", "Ctrl+Shift+F9", "BitBtn6Click"),
            entry("MenuItemRunJar", "Запуск jar файла", "Ctrl+Shift+R", "SpeedButton5Click"),
        }},
        {QStringLiteral("MenuItemBuild"), QStringLiteral("Сборка"), {
            entry("MenuItemBuildJar", "Собрать jar файл", "Ctrl+J", "SpeedButton3Click"),
            entry("MenuItemJarPlus", "Добавить в jar архив", "Ctrl+Shift+J", "BitBtn1Click"),
        }},
        {QStringLiteral("MenuItemTools"), QStringLiteral("Утилиты"), {
            entry("MenuItem69", "Экспорт в html", "Ctrl+Shift+E", "MenuItem69Click"),
            entry("MenuItem65", "Настроить запуск Jar - файлов с JDK/JRE", "", "MenuItem65Click"),
            entry("MenuItem30", "Преобразовать cp1251  в  utf8 ", "", "MenuItem30Click"),
            entry("MenuItem31", "Остановить программу при закрытии", "Ctrl+Alt+P", "MenuItem31Click"),
            entry("MenuItemFontUp", "Увеличить шрифт", "Ctrl+Num++", "Button2Click"),
            entry("MenuItemFontDown", "Уменьшить шрифт", "Ctrl+Num+-", "Button3Click"),
            entry("MenuItem50", "JSHELL", "Ctrl+Shift+H", "MenuItem50Click"),
            entry("MenuItem68", "SceneBuilder", "Ctrl+Shift+B", "MenuItem68Click"),
        }},
        {QStringLiteral("MenuItemSettings"), QStringLiteral("Настройка"), {
            entry("MenuItemOptions", "Параметры", "F12", "SpeedButton8Click"),
            entry("MenuItem41", "Список ключевых слов", "Ctrl+F12", "MenuItem41Click"),
        }},
        {QStringLiteral("MenuItemAbout"), QStringLiteral("О программе"), {
            entry("MenuItem26", "О программе Kelda", "F11", "MenuItem26Click"),
            entry("MenuItem27", "Автор", "Ctrl+F11", "MenuItem27Click"),
        }},
    };
    return menus;
}

const QList<MenuEntry> &contextMenu()
{
    static const QList<MenuEntry> entries = {
        entry("PopupCut", "Вырезать", "Ctrl+X", "MenuItem1Click", false),
        entry("PopupCopy", "Копировать", "Ctrl+C", "MenuItem2Click", false),
        entry("PopupPaste", "Вставить", "Ctrl+V", "MenuItem3Click", false),
        entry("PopupDelete", "Удалить", "Ctrl+H", "MenuItem61Click", false),
        separator(),
        entry("PopupBuild", "Собрать", "F7", "BitBtn2Click", false),
        separator(),
        entry("PopupScriptRun", "Запуск с помощью скриптового файла", "Ctrl+F9", "SpeedButton15Click", false),
        entry("PopupRun", "Запуск", "F9", "SpeedButton1Click", false),
        entry("PopupRunWindowed", "Запуск swing (fx) файла", "Ctrl+Shift+F9", "BitBtn6Click", false),
        entry("PopupRunJar", "Запуск jar файла", "Ctrl+Shift+R", "SpeedButton5Click", false),
        separator(),
        entry("PopupSelectAll", "Выделить все", "Ctrl+A", "MenuItem62Click", false),
        separator(),
        entry("PopupUndo", "Отменить", "Ctrl+Z", "MenuItem51Click", false),
        entry("PopupRedo", "Повторить", "Ctrl+Y", "MenuItem52Click", false),
        separator(),
        entry("MenuItem19", "Преобразовать cp1251  в  utf8 ", "Ctrl+Alt+K", "MenuItem19Click"),
        entry("MenuItem29", "Остановить программу при закрытии", "Ctrl+Alt+P", "MenuItem29Click", false),
        separator(),
        entry("PopupFontUp", "Увеличить шрифт", "Ctrl+Num++", "Button2Click", false),
        entry("PopupFontDown", "Уменьшить шрифт", "Ctrl+Num+-", "Button3Click", false),
        separator(),
        entry("PopupSave", "Сохранить", "Ctrl+S", "SpeedButton7Click", false),
    };
    return entries;
}

const QList<ToolButtonDef> &toolbar()
{
    static const QList<ToolButtonDef> buttons = {
        {"SpeedButton18", "", "SpeedButton18Click", "", "first.java"},
        {"SpeedButton4", "Открыть", "SpeedButton4Click", "", ""},
        {"SpeedButton7", "Сохранить", "SpeedButton7Click", "", ""},
        {"BitBtn5", "Сохранить как", "BitBtn5Click", "", ""},
        {"SpeedButton8", "Параметры", "SpeedButton8Click", "", ""},
        {"BitBtn2", "Компилировать с помощью скриптового файла", "BitBtn2Click", "", ""},
        {"SpeedButton15", "Запуск с помощью скриптового файла", "SpeedButton15Click", "", ""},
        {"SpeedButton16", "Запуск", "SpeedButton1Click", "", ""},
        {"SpeedButton19", "Запуск swing (fx) файла", "BitBtn6Click", "", ""},
        {"SpeedButton20", "Запуск jar файла", "SpeedButton5Click", "", ""},
        {"SpeedButton3", "Собрать jar файл", "SpeedButton3Click", "", ""},
        {"BitBtn1", "Добавить в jar архив", "BitBtn1Click", "J+", ""},
        {"SpeedButton17", "", "MenuItem68Click", "", "SceneBuilder"},
    };
    return buttons;
}

} // namespace kelda
