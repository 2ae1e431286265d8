#pragma once

#include "app/tool_icons.h"

#include <QList>
#include <QString>

namespace kelda {

class MainWindow;

// A command of the main window: the slot it runs, checked by the compiler,
// and the slot's name, which the action carries as its "handler" property.
struct Handler {
    void (MainWindow::*slot)() = nullptr;
    const char *name = "";
};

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
    bool isSeparator() const { return caption.isEmpty() && submenu.isEmpty(); }
};

struct MenuDef {
    QString objectName;
    QString title;
    QList<MenuEntry> entries;
};

struct ToolButtonDef {
    QString objectName;
    QString hint;              // empty: no hint
    Handler handler;
    ToolIcon icon = ToolIcon::None; // None: the text stands instead
    QString text;              // shown instead of an icon when set
    QString accessibleName;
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

// The texts of the main window that stand in more than one place.
namespace texts {
inline const QString applicationTitle = QStringLiteral("Kelda-" KELDA_VERSION "-p-win-mini-fx");
inline const QString versionText = QStringLiteral("Версия редактора : " KELDA_VERSION "-p-win-mini-fx  ");
inline const QString outputPaneCaption = QStringLiteral("Окно вывода");
} // namespace texts

} // namespace kelda
