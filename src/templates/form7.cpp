/*
 * Gives the dialog its object name and window title; it builds no widgets.
 */
#include "templates/form7.h"

#include "workspace/workspace.h"

namespace kelda {

TForm7::TForm7(Workspace &ws, QWidget *parent) : QDialog(parent), m_ws(ws)
{
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QStringLiteral("Шаблоны проектов"));
}

} // namespace kelda
