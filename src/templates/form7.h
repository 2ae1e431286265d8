/*
 * A dialog holding a reference to the workspace, which must outlive it.
 */
#pragma once

#include <QDialog>

namespace kelda {

struct Workspace;

class TForm7 : public QDialog {
    Q_OBJECT

public:
    explicit TForm7(Workspace &ws, QWidget *parent = nullptr);

private:
    Workspace &m_ws;
};

} // namespace kelda
