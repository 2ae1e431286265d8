/*
 * Declares a dialog that refers to a workspace without owning it.
 */
#pragma once

#include <QDialog>

namespace kelda {

struct Workspace;

class TForm4 : public QDialog {
    Q_OBJECT

public:
    explicit TForm4(Workspace &ws, QWidget *parent = nullptr);

private:
    Workspace &m_ws;
};

} // namespace kelda
