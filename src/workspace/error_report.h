#pragma once

#include "workspace/rules/report_detail.h"

#include <QString>

#include <functional>

class QWidget;

namespace kelda {

class Dialogs;

// The one place where failures reach the user: runs a command, and if it
// throws, shows one message box and returns false. The program goes on.
class ErrorReport {
public:
    ErrorReport(Dialogs &dialogs, QWidget *parent) : m_dialogs(dialogs), m_parent(parent) {}
    bool run(const std::function<void()> &command) const noexcept;
    // The detail, when given, holds a tool's own messages below the text.
    void show(const QString &text, const QString &detail = QString()) const noexcept;
    // A detail made of entries the user can go to; the entry activated, or -1.
    int show(const QString &text, const ReportDetail &detail) const noexcept;

private:
    Dialogs &m_dialogs;
    QWidget *m_parent;
};

} // namespace kelda
