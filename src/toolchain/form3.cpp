/*
 * Sets up a dialog with only an object name, a title and its workspace.
 */
#include "toolchain/form3.h"

#include "workspace/workspace.h"

namespace kelda {

TForm3::TForm3(Workspace &ws, QWidget *parent) : QDialog(parent), m_ws(ws)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Параметры"));
}

} // namespace kelda
