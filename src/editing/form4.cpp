/*
 * Sets up a dialog with only an object name and a title, keeping the workspace reference.
 */
#include "editing/form4.h"

#include "workspace/workspace.h"

namespace kelda {

TForm4::TForm4(Workspace &ws, QWidget *parent) : QDialog(parent), m_ws(ws)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Список ключевых слов"));
}

} // namespace kelda
