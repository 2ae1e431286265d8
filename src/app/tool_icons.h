#pragma once

#include <QIcon>

namespace kelda {

// What a toolbar button's icon shows.
enum class ToolIcon {
    None,
    FirstJava,
    Open,
    Save,
    SaveAs,
    Settings,
    ScriptCompile,
    ScriptRun,
    Run,
    RunWindowed,
    RunJar,
    BuildJar,
    LayoutDesigner,
    MoreEntries, // the menu bar's button for the entries that do not fit
};

// The toolbar's icons, drawn in code: small, sharp at any scale, and cheap
// to make at start-up.
QIcon toolIcon(ToolIcon icon);

} // namespace kelda
