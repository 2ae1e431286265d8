#pragma once

#include "app/commands.h"
#include "app/tool_icons.h"

#include <QList>
#include <QString>

namespace kelda {

// The command map: every entry of the menus, every toolbar button and every
// extra key of the main window, each a row that names its command. A command
// is a function of the workspace, or of the CommandContext (a captureless
// lambda at its row when it needs more than the workspace); a new command is
// that function and one row. The context menu's entries and the toolbar's
// buttons name the main menu's entry whose command they run, their twin.

// One entry of a menu: its caption, its keys and the handler it runs. Where two
// entries carry the same keys, only one binds them (bindsKeys); the other
// shows the keys beside its caption and runs from a click alone.
struct MenuEntry {
    QString objectName;
    QString caption;           // empty: a separator line
    QString keys;              // QKeySequence portable text
    Handler handler;
    bool bindsKeys = true;
    QList<MenuEntry> submenu;
    // The main menu's entry this one triggers, in the context menu; empty in
    // the main menu.
    QString twin = {};
    bool isSeparator() const { return caption.isEmpty() && submenu.isEmpty(); }
};

struct MenuDef {
    QString objectName;
    QString title;
    QList<MenuEntry> entries;
};

// A toolbar button: it triggers its twin, the main menu's entry, and carries
// that entry's handler.
struct ToolButtonDef {
    QString objectName;
    QString twin;
    QString hint;              // empty: no hint
    ToolIcon icon = ToolIcon::None; // None: the text stands instead
    QString text;              // shown instead of an icon when set
    QString accessibleName;
    Handler handler;           // the twin's
};

// A key that runs a command besides the menus' own, shown in no menu.
struct ExtraKey {
    QString objectName;
    QString keys; // QKeySequence portable text
    Handler handler;
};

const QList<MenuDef> &mainMenu();
const QList<MenuEntry> &contextMenu();
const QList<ToolButtonDef> &toolbar();
const QList<ExtraKey> &extraKeys();

// The command of "Окно вывода": the output area shows while its entry
// carries the check mark.
void toggleOutputPane(CommandContext &context);

// The texts of the main window that stand in more than one place.
namespace texts {
inline const QString applicationTitle = QStringLiteral("Kelda-" KELDA_VERSION "-p-win-mini-fx");
inline const QString versionText = QStringLiteral("Версия редактора : " KELDA_VERSION "-p-win-mini-fx  ");
inline const QString outputPaneCaption = QStringLiteral("Окно вывода");
} // namespace texts

} // namespace kelda
