/*
 * Constructs the dialog with its object name and title, and binds the workspace reference.
 */
#include "build/form2.h"

#include "workspace/workspace.h"

namespace kelda {

TForm2::TForm2(Workspace &ws, QWidget *parent) : QDialog(parent), m_ws(ws)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Jar+"));
}

} // namespace kelda
