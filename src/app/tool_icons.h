#pragma once

#include <QByteArray>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPainterPath>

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
    Program,     // the program's own icon: a page of source set running
};

// The toolbar's icons, drawn in code: small, sharp at any scale, and cheap
// to make at start-up.
QIcon toolIcon(ToolIcon icon);

// The program's icon as shapes on the same 20 by 20 grid, from the bottom
// up; the build draws the desktop's SVG and PNG icons from them.
struct IconShape {
    QPainterPath path;
    QColor pen;       // invalid: no outline
    qreal penWidth = 1;
    QColor fill;      // invalid: not filled
};
QList<IconShape> programIconShapes();
// The program's icon drawn into a square image of that many pixels.
QImage programIconImage(int size);
// The program's icon as an SVG document.
QByteArray programIconSvg();

} // namespace kelda
