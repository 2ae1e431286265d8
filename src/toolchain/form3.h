/*
 * Declares a bare dialog tied to a workspace that must outlive it.
 */
#pragma once

#include <QDialog>

namespace kelda {

struct Workspace;

class TForm3 : public QDialog {
    Q_OBJECT

public:
    explicit TForm3(Workspace &ws, QWidget *parent = nullptr);

private:
    Workspace &m_ws;
};

} // namespace kelda
