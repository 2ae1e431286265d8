/*
 * Holds the tables behind the main menu, the context menu, the toolbar and some additional
 * shortcuts, with the small handlers that join their rows to the command modules. The main menu is
 * the source: context entries and toolbar buttons look up their twin there by object name and copy
 * its handler, so a command exchanged in its main row changes in all three places. Each table is
 * built on its first call and only read afterwards. Building the context menu or the toolbar
 * builds the main menu first, never the other way round. An object name changed in the main menu
 * must also be changed in the rows that refer to it.
 */
#include "app/command_map.h"

#include "app/about_windows.h"
#include "compile_run/compile_run.h"
#include "compile_run/console_pause.h"
#include "completion/keyword_window.h"
#include "documents/documents.h"
#include "documents/html_export.h"
#include "documents/printing.h"
#include "documents/reencoding.h"
#include "edit_commands/edit_commands.h"
#include "edit_commands/find_bar.h"
#include "edit_commands/line_bar.h"
#include "editor/editor.h"
#include "integration/jar_association.h"
#include "integration/launchers.h"
#include "packaging/jar_builder.h"
#include "packaging/jar_extras_window.h"
#include "scripts/script_commands.h"
#include "templates/new_file_templates.h"
#include "templates/rules/template_texts.h"
#include "templates/template_browser.h"
#include "toolchain/jdk_settings_window.h"
#include "workspace/workspace.h"

#include <QAction>
#include <QWidget>

#include <cstdlib>

namespace kelda {

// --- the window's own commands ------------------------------------------------

void toggleOutputPane(CommandContext &c)
{
    // The splitters stay; the area keeps its height and text while hidden.
    c.outputArea.setVisible(c.outputToggle->isChecked());
}

namespace {

// The window closes once this command has ended: while one runs, it stays.
void closeWindow(CommandContext &c)
{
    c.closeWhenDone = true;
}

// Takes only the Workspace, while closeWindow and others take the whole CommandContext: a Handler
// can be made from either form, so a command asks for no more than it uses.
void enlargeFont(Workspace &ws)
{
    // The step starts from the size the editor reports now, so repeated presses add up: at 12
    // points this asks for 13, at the next press for 14.
    ws.editor->setFontPointSize(ws.editor->fontPointSize() + 1);
}

// The counterpart of enlargeFont, with the same step of one point, so one press of each asks for
// the size there was before.
void shrinkFont(Workspace &ws)
{
    ws.editor->setFontPointSize(ws.editor->fontPointSize() - 1);
}

void normalFontSize(Workspace &ws)
{
    // No number for the normal size is kept here; the editor knows it. That is why this is a call
    // of its own and not a third use of setFontPointSize.
    ws.editor->resetZoom();
}

// The snippet is a template argument, so every value used in the menu becomes a function of its
// own that needs nothing but the Workspace. A row can then name snippet<Snippet::If> directly,
// with no lambda around it, and a misspelt snippet does not compile.
template <Snippet which>
void snippet(Workspace &ws)
{
    insertSnippet(ws, which);
}

// Built like snippet above, for the pairs the menu offers: the row for "{}" names
// bracketPair<BracketPair::Curly>.
template <BracketPair which>
void bracketPair(Workspace &ws)
{
    appendBracketPair(ws, which);
}

// A compile needs a file: a text never saved is saved first, with the save
// dialog as Ctrl+S shows it. False when the pupil cancelled it: the compile
// ends there, quietly.
bool savedForCompile(CommandContext &c)
{
    // Both conditions are needed. With a file already named, no dialog is opened here; with no
    // file and an empty editor there is nothing to save, so the dialog is not shown and the
    // function goes on to return false.
    if (c.ws.currentFile.isEmpty() && c.ws.editor->hasText())
        saveCommand(c.ws, c.saveDialog);
    // The path is read again rather than kept from before the save: a completed first save shows
    // itself by currentFile no longer being empty. After a cancelled dialog it is still empty, and
    // both compile handlers then do nothing.
    return !c.ws.currentFile.isEmpty();
}

void compile(CommandContext &c)
{
    // The check must come first, since it may open the save dialog and give the text its file
    // name; compileCommand is reached only with a name in currentFile.
    if (savedForCompile(c))
        compileCommand(c.ws, c.errorMarks);
}

void compileAndRun(CommandContext &c)
{
    // Passes the same check as compile, so the two commands treat an unsaved text alike and differ
    // only in what follows.
    if (savedForCompile(c))
        compileAndRunCommand(c.ws, c.errorMarks);
}

// A secondary window, shown modally; the editor has the focus once it closes.
void showModal(CommandContext &c, QDialog *window)
{
    // exec() returns only when the dialog has closed, so the focus line below runs afterwards and
    // not while the window is open. A null window is skipped, and the editor gets the focus all
    // the same.
    if (window)
        window->exec();
    c.ws.editor->setFocus(Qt::ActiveWindowFocusReason);
}

// --- rows ----------------------------------------------------------------------

MenuEntry entry(const QString &objectName, const QString &caption, const QString &keys, Handler handler,
                bool bindsKeys = true)
{
    // The values follow the order of MenuEntry's fields, and the last one is the empty submenu. An
    // entry that has a submenu is therefore written out as a MenuEntry in the table. With
    // bindsKeys false the keys remain in the entry as text to show: "()" carries Ctrl+Shift+F3
    // that way, while "Interface" binds it.
    return MenuEntry{objectName, caption, keys, handler, bindsKeys, {}};
}

// A separator is a MenuEntry with nothing filled in, so it lies in the same list as the commands
// and its place in the list is its place in the menu.
MenuEntry separator()
{
    return MenuEntry{};
}

// Searches depth first: an entry is compared before its submenu, and its submenu before the next
// entry. The first match wins, so object names have to be unique across the main menu. The result
// points into the given list and is valid only as long as that list lives and is not changed; null
// means the name was not found.
const MenuEntry *findEntry(const QList<MenuEntry> &entries, const QString &objectName)
{
    for (const MenuEntry &e : entries) {
        if (e.objectName == objectName)
            return &e;
        // Without this step the entries under "Создать", such as MenuItem10, could not be found by
        // name. For an entry with an empty submenu the call returns null at once.
        if (const MenuEntry *found = findEntry(e.submenu, objectName))
            return found;
    }
    return nullptr;
}

// Calls mainMenu(), which builds the table if it is not there yet. The rows of mainMenu() must
// therefore never use mainEntry, twin or button: the table would be asked for while its own static
// is still being initialised, which C++ leaves undefined.
const MenuEntry &mainEntry(const QString &objectName)
{
    for (const MenuDef &menu : mainMenu()) {
        if (const MenuEntry *found = findEntry(menu.entries, objectName))
            return *found;
    }
    // A wrong twin name is a mistake in the tables, not something to recover from at run time. It
    // ends the program when the context menu or the toolbar is first built, with the name in the
    // message, so it shows before the entry is ever chosen.
    qFatal("the command map has no main menu entry %s", qPrintable(objectName));
    std::abort(); // qFatal does not return
}

// What an entry of the context menu has of its own rather than its twin's.
struct Own {
    // The defaults let a row name only what differs, as in {.caption = "Повторить"}. Designated
    // initialisers must follow the order of declaration, so moving a field here can stop the rows
    // of contextMenu() from compiling.
    QString caption = {};         // empty: the twin's
    QString keys = {};            // empty: the twin's, shown
    const char *handler = nullptr; // null: the twin's
    // Unlike the fields above, this one has no value that means "the twin's": false is itself the
    // answer, and it replaces whatever the twin has.
    bool bindsKeys = false;
};

// An entry of the context menu that runs its twin's command: it shows the
// twin's caption and keys unless it has its own, and binds no keys unless it
// says so (the twin binds them).
MenuEntry twin(const QString &objectName, const QString &twinName, const Own &own = {})
{
    // A copy, so the changes below leave the main menu's own entry as it is. Whatever is not
    // replaced, the function to run included, stays the twin's.
    MenuEntry e = mainEntry(twinName);
    e.objectName = objectName;
    e.twin = twinName;
    // Empty stands for "not given", so a row cannot use Own to blank out a caption, nor the keys
    // below.
    if (!own.caption.isEmpty())
        e.caption = own.caption;
    if (!own.keys.isEmpty())
        e.keys = own.keys;
    // Only the handler's name is exchanged, not its function: MenuItem19 is named MenuItem19Click
    // but still runs Convertcp1251toutf8, as its twin MenuItem30 does.
    if (own.handler)
        e.handler.name = own.handler;
    // Set without a condition, because the copy brings the twin's value along, which is usually
    // true. Were it kept, two entries would claim the same keys, and Qt treats a shortcut claimed
    // twice in one window as ambiguous and triggers neither action.
    e.bindsKeys = own.bindsKeys;
    return e;
}

ToolButtonDef button(const QString &objectName, const QString &twinName, const QString &hint, ToolIcon icon,
                     const QString &text = {}, const QString &accessibleName = {})
{
    // The handler is copied together with its name, so that name need not match the button's own:
    // SpeedButton16 stands for MenuItemRunClass and carries SpeedButton1Click. Hint and text are
    // not taken from the twin; a changed menu caption has to be carried over to the button by
    // hand.
    return ToolButtonDef{objectName, twinName, hint, icon, text, accessibleName, mainEntry(twinName).handler};
}

} // namespace

// Kelda's own entries come after a menu's first ones, behind a line, on keys
// those leave free ("Новый", "Найти…" and the rest).
//
// Shared keys are settled so: "Interface" keeps Ctrl+Shift+F3 (it comes first
// in its menu), F7 compiles (the main menu wins over the context menu), and
// every context entry whose keys the main menu also carries leaves them to the
// main menu, which runs the same command or, for F7, the one the menu shows.
const QList<MenuDef> &mainMenu()
{
    // Made once, on the first call, and kept until the program ends, so the pointers and
    // references that findEntry and mainEntry give out stay valid. A handler name does not
    // identify a row: MenuItemCreateProjects and MenuItem63 share one, so look rows up by object
    // name. Commands that need more than the context itself, such as a dialog or a window out of
    // it, are wrapped in lambdas that capture nothing.
    static const QList<MenuDef> menus = {
        {QStringLiteral("MenuItemFile"), QStringLiteral("Файл"), {
            entry("MenuItemFirstJava", " first.java", "Ctrl+F",
                  {[](CommandContext &c) { quickStartCommand(c.ws, templateTexts::quickStartLines()); }, "SpeedButton18Click"}),
            MenuEntry{"MenuItemCreate", "Создать", "", Handler{}, true, {
                entry("MenuItem10", "Шаблон консольного приложения", "", {consoleTemplateCommand, "MenuItem10Click"}),
                entry("MenuItem11", "Шаблон оконного приложения", "", {windowTemplateCommand, "MenuItem11Click"}),
                entry("MenuItem45", "Шаблон приложения FX", "", {fxTemplateCommand, "MenuItem45Click"}),
                entry("MenuItemCreateProjects", "Шаблоны проектов", "",
                      {[](CommandContext &c) { showModal(c, c.windows.templateBrowser); }, "MenuItem63Click"}),
            }},
            entry("MenuItem63", "Шаблоны проектов", "Ctrl+Alt+T",
                  {[](CommandContext &c) { showModal(c, c.windows.templateBrowser); }, "MenuItem63Click"}),
            entry("MenuItemOpen", "Открыть", "Ctrl+O",
                  {[](CommandContext &c) { openCommand(c.ws, c.openDialog); }, "SpeedButton4Click"}),
            entry("MenuItemSave", "Сохранить", "Ctrl+S",
                  {[](CommandContext &c) { saveCommand(c.ws, c.saveDialog); }, "SpeedButton7Click"}),
            entry("MenuItemSaveAs", "Сохранить как", "Ctrl+Alt+S",
                  {[](CommandContext &c) { saveAsCommand(c.ws, c.saveDialog); }, "BitBtn5Click"}),
            entry("MenuItem44", "Печать", "Ctrl+P", {printCommand, "MenuItem44Click"}),
            entry("MenuItem9", "Закрыть", "Ctrl+Shift+Q", {closeWindow, "MenuItem9Click"}),
            separator(),
            entry("MenuItemNew", "Новый", "Ctrl+N", {newTextCommand, "newText"}),
        }},
        {QStringLiteral("MenuItemEdit"), QStringLiteral("Правка"), {
            entry("MenuItem51", "Отменить", "Ctrl+Z", {undoCommand, "MenuItem51Click"}),
            entry("MenuItem52", "Вернуть", "Ctrl+Y", {redoCommand, "MenuItem52Click"}),
            entry("MenuItem1", "Вырезать", "Ctrl+X", {cutCommand, "MenuItem1Click"}),
            entry("MenuItem2", "Копировать", "Ctrl+C", {copyCommand, "MenuItem2Click"}),
            entry("MenuItem3", "Вставить", "Ctrl+V", {pasteCommand, "MenuItem3Click"}),
            entry("MenuItem61", "Удалить", "Ctrl+H", {deleteSelectionCommand, "MenuItem61Click"}),
            entry("MenuItem62", "Выделить все", "Ctrl+A", {selectAllCommand, "MenuItem62Click"}),
            separator(),
            entry("MenuItemFind", "Найти…", "F3", {[](CommandContext &c) { c.findBar->findCommand(); }, "findText"}),
            entry("MenuItemReplace", "Заменить…", "Ctrl+R",
                  {[](CommandContext &c) { c.findBar->replaceCommand(); }, "replaceText"}),
            entry("MenuItemGoToLine", "Перейти к строке…", "Ctrl+G",
                  {[](CommandContext &c) { c.lineBar->openCommand(); }, "goToLine"}),
            entry("MenuItemComment", "Закомментировать/раскомментировать", "Ctrl+/",
                  {toggleCommentsCommand, "toggleComments"}),
        }},
        {QStringLiteral("MenuItemInsert"), QStringLiteral("Вставить"), {
            entry("MenuItem74", "Class", "Ctrl+Shift+F1", {snippet<Snippet::Class>, "MenuItem74Click"}),
            entry("MenuItem75", "Interface", "Ctrl+Shift+F3", {snippet<Snippet::Interface>, "MenuItem75Click"}),
            separator(),
            entry("MenuItem76", "Main", "Ctrl+Shift+F2", {snippet<Snippet::Main>, "MenuItem76Click"}),
            separator(),
            entry("MenuItem77", "If", "Shift+F1", {snippet<Snippet::If>, "MenuItem77Click"}),
            entry("MenuItem78", "If else", "Shift+F2", {snippet<Snippet::IfElse>, "MenuItem78Click"}),
            entry("MenuItem79", "Switch", "Shift+F3", {snippet<Snippet::Switch>, "MenuItem79Click"}),
            entry("MenuItem21", "For", "Shift+F4", {snippet<Snippet::For>, "MenuItem21Click"}),
            entry("MenuItem32", "While", "Shift+F5", {snippet<Snippet::While>, "MenuItem32Click"}),
            entry("MenuItem35", "Do/While", "Shift+F7", {snippet<Snippet::DoWhile>, "MenuItem35Click"}),
            entry("MenuItem48", "For Each", "Shift+F8", {snippet<Snippet::ForEach>, "MenuItem48Click"}),
            entry("MenuItem49", "try/catch", "Shift+F9", {snippet<Snippet::TryCatch>, "MenuItem49Click"}),
            separator(),
            entry("MenuItem82", "()", "Ctrl+Shift+F3", {bracketPair<BracketPair::Round>, "MenuItem82Click"}, false),
            entry("MenuItem80", "{}", "Ctrl+Shift+F4", {bracketPair<BracketPair::Curly>, "MenuItem80Click"}),
            entry("MenuItem81", "[]", "Ctrl+Shift+F5", {bracketPair<BracketPair::Square>, "MenuItem81Click"}),
            separator(),
            entry("MenuItem83", "System.out.println()", "Ctrl+Shift+F11", {snippet<Snippet::Println>, "MenuItem83Click"}),
        }},
        {QStringLiteral("MenuItemView"), QStringLiteral("Вид"), {
            entry("MenuItem43", texts::outputPaneCaption, "", {toggleOutputPane, "MenuItem43Click"}),
        }},
        {QStringLiteral("MenuItemCompile"), QStringLiteral("Компиляция"), {
            entry("MenuItemCompileOnly", "Компилировать", "F7", {compile, "SpeedButton2Click"}),
            entry("MenuItemCompileRun", "Компилировать и запустить", "Ctrl+F7", {compileAndRun, "SpeedButton6Click"}),
        }},
        {QStringLiteral("MenuItemScript"), QStringLiteral("Cкрипт"), {
            entry("MenuItemScriptCompile", "Компилировать с помощью скриптового файла", "Ctrl+Shift+F7",
                  {compileRunScriptCommand, "BitBtn2Click"}),
        }},
        {QStringLiteral("MenuItemRun"), QStringLiteral("Запуск"), {
            entry("MenuItemScriptRun", "Запуск с помощью скриптового файла", "Ctrl+F9", {runScriptCommand, "SpeedButton15Click"}),
            entry("MenuItemRunClass", "Запуск", "F9", {runCommand, "SpeedButton1Click"}),
            separator(),
            entry("MenuItemRunWindowed", "Запуск swing (fx) файла", "Ctrl+Shift+F9", {windowedRunCommand, "BitBtn6Click"}),
            entry("MenuItemRunJar", "Запуск jar файла", "Ctrl+Shift+R", {jarRunCommand, "SpeedButton5Click"}),
        }},
        {QStringLiteral("MenuItemBuild"), QStringLiteral("Сборка"), {
            entry("MenuItemBuildJar", "Собрать jar файл", "Ctrl+J",
                  {[](CommandContext &c) { buildJarCommand(c.ws, c.extraEntries); }, "SpeedButton3Click"}),
            entry("MenuItemJarPlus", "Добавить в jar архив", "Ctrl+Shift+J",
                  {[](CommandContext &c) { showModal(c, c.windows.jarExtras); }, "BitBtn1Click"}),
        }},
        {QStringLiteral("MenuItemTools"), QStringLiteral("Утилиты"), {
            entry("MenuItem69", "Экспорт в html", "Ctrl+Shift+E",
                  {[](CommandContext &c) { htmlExportCommand(c.ws, c.htmlDialog); }, "MenuItem69Click"}),
            entry("MenuItem65", "Настроить запуск Jar - файлов с JDK/JRE", "", {jarAssociationCommand, "MenuItem65Click"}),
            entry("MenuItem30", "Преобразовать cp1251  в  utf8 ", "", {Convertcp1251toutf8, "MenuItem30Click"}),
            entry("MenuItem31", "Остановить программу при закрытии", "Ctrl+Alt+P", {insertConsolePause, "MenuItem31Click"}),
            entry("MenuItemFontUp", "Увеличить шрифт", "Ctrl+Num++", {enlargeFont, "Button2Click"}),
            entry("MenuItemFontDown", "Уменьшить шрифт", "Ctrl+Num+-", {shrinkFont, "Button3Click"}),
            entry("MenuItem50", "JSHELL", "Ctrl+Shift+H", {jshellCommand, "MenuItem50Click"}),
            entry("MenuItem68", "SceneBuilder", "Ctrl+Shift+B", {sceneBuilderCommand, "MenuItem68Click"}),
        }},
        {QStringLiteral("MenuItemSettings"), QStringLiteral("Настройка"), {
            entry("MenuItemOptions", "Параметры", "F12",
                  {[](CommandContext &c) { showModal(c, c.windows.jdkSettings); }, "SpeedButton8Click"}),
            entry("MenuItem41", "Список ключевых слов", "Ctrl+F12",
                  {[](CommandContext &c) { showModal(c, c.windows.keywords); }, "MenuItem41Click"}),
        }},
        {QStringLiteral("MenuItemAbout"), QStringLiteral("О программе"), {
            entry("MenuItem26", "О программе Kelda", "F11", {[](CommandContext &c) { showModal(c, c.windows.about); }, "MenuItem26Click"}),
            entry("MenuItem27", "Автор", "Ctrl+F11",
                  {[](CommandContext &c) { showModal(c, c.windows.participants); }, "MenuItem27Click"}),
        }},
    };
    return menus;
}

// Each entry runs its twin in the main menu; where the twin shows other
// words ("Повторить" beside "Вернуть") or other keys, the entry says so.
const QList<MenuEntry> &contextMenu()
{
    // PopupBuild shows how a row comes about: it copies MenuItemScriptCompile with its handler,
    // replaces the caption with "Собрать" and the shown keys Ctrl+Shift+F7 with F7, and binds
    // nothing. MenuItem19 is the only row that binds keys: its twin MenuItem30 has none, so
    // Ctrl+Alt+K would otherwise be shown without working.
    static const QList<MenuEntry> entries = {
        twin("PopupCut", "MenuItem1"),
        twin("PopupCopy", "MenuItem2"),
        twin("PopupPaste", "MenuItem3"),
        twin("PopupDelete", "MenuItem61"),
        separator(),
        twin("PopupBuild", "MenuItemScriptCompile", {.caption = "Собрать", .keys = "F7"}),
        separator(),
        twin("PopupScriptRun", "MenuItemScriptRun"),
        twin("PopupRun", "MenuItemRunClass"),
        twin("PopupRunWindowed", "MenuItemRunWindowed"),
        twin("PopupRunJar", "MenuItemRunJar"),
        separator(),
        twin("PopupSelectAll", "MenuItem62"),
        separator(),
        twin("PopupUndo", "MenuItem51"),
        twin("PopupRedo", "MenuItem52", {.caption = "Повторить"}),
        separator(),
        twin("MenuItem19", "MenuItem30", {.keys = "Ctrl+Alt+K", .handler = "MenuItem19Click", .bindsKeys = true}),
        twin("MenuItem29", "MenuItem31", {.handler = "MenuItem29Click"}),
        separator(),
        twin("PopupFontUp", "MenuItemFontUp"),
        twin("PopupFontDown", "MenuItemFontDown"),
        separator(),
        twin("PopupSave", "MenuItemSave"),
    };
    return entries;
}

const QList<ToolButtonDef> &toolbar()
{
    // A button with a picture leaves its text empty, and BitBtn1, which has ToolIcon::None, shows
    // "J+" instead. The two buttons with an empty hint, SpeedButton18 and SpeedButton17, give an
    // accessible name in its place.
    static const QList<ToolButtonDef> buttons = {
        button("SpeedButton18", "MenuItemFirstJava", "", ToolIcon::FirstJava, "", "first.java"),
        button("SpeedButton4", "MenuItemOpen", "Открыть", ToolIcon::Open),
        button("SpeedButton7", "MenuItemSave", "Сохранить", ToolIcon::Save),
        button("BitBtn5", "MenuItemSaveAs", "Сохранить как", ToolIcon::SaveAs),
        button("SpeedButton8", "MenuItemOptions", "Параметры", ToolIcon::Settings),
        button("BitBtn2", "MenuItemScriptCompile", "Компилировать с помощью скриптового файла", ToolIcon::ScriptCompile),
        button("SpeedButton15", "MenuItemScriptRun", "Запуск с помощью скриптового файла", ToolIcon::ScriptRun),
        button("SpeedButton16", "MenuItemRunClass", "Запуск", ToolIcon::Run),
        button("SpeedButton19", "MenuItemRunWindowed", "Запуск swing (fx) файла", ToolIcon::RunWindowed),
        button("SpeedButton20", "MenuItemRunJar", "Запуск jar файла", ToolIcon::RunJar),
        button("SpeedButton3", "MenuItemBuildJar", "Собрать jar файл", ToolIcon::BuildJar),
        button("BitBtn1", "MenuItemJarPlus", "Добавить в jar архив", ToolIcon::None, "J+"),
        button("SpeedButton17", "MenuItem68", "", ToolIcon::LayoutDesigner, "", "SceneBuilder"),
    };
    return buttons;
}

// A laptop has no keypad: the font keys have twins on the main keys, and
// Ctrl+0 brings the normal size back, also after Ctrl with the mouse wheel.
const QList<ExtraKey> &extraKeys()
{
    // Plus is often typed as Shift with the = key, so both spellings are listed and both enlarge.
    // These rows are not looked up in the main menu: function and handler name are repeated by
    // hand and must be kept equal to those of MenuItemFontUp and MenuItemFontDown. The keys must
    // also be ones no main entry binds. Ctrl+0 is the only row in these tables that leads to
    // normalFontSize.
    static const QList<ExtraKey> keys = {
        {"KeyFontUpEqual", "Ctrl+=", {enlargeFont, "Button2Click"}},
        {"KeyFontUpPlus", "Ctrl++", {enlargeFont, "Button2Click"}},
        {"KeyFontDownMinus", "Ctrl+-", {shrinkFont, "Button3Click"}},
        {"KeyFontNormal", "Ctrl+0", {normalFontSize, "normalFontSize"}},
    };
    return keys;
}

} // namespace kelda
