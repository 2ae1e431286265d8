/*
 * A dialog bound to one workspace by reference, so the workspace must outlive it.
 */
#pragma once

#include <QDialog>

namespace kelda {

struct Workspace;

class TForm2 : public QDialog {
    Q_OBJECT

public:
    explicit TForm2(Workspace &ws, QWidget *parent = nullptr);

private:
    Workspace &m_ws;
};

} // namespace kelda
