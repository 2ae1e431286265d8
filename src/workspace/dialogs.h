#pragma once

#include "workspace/rules/report_detail.h"

#include <QString>

class QPrinter;
class QWidget;

namespace kelda {

// A file or folder dialog that keeps its settings between showings, as a
// window's dialog component does: the proposed file name stays from the last
// use unless a command sets it.
struct FileDialog {
    enum class Kind { Open, Save, Folder };

    FileDialog() = default;
    FileDialog(Kind kind, QString objectName, QString filter = {}, QString defaultExt = {})
        : kind(kind), objectName(std::move(objectName)), filter(std::move(filter)), defaultExt(std::move(defaultExt))
    {
    }

    Kind kind = Kind::Open;
    QString objectName;
    QString filter;        // "Description|*.a;*.b|Other|*.c"
    QString defaultExt;    // ".java": added to a name typed without extension
    QString initialDir;
    QString fileName;      // proposed before, chosen after a confirmed showing
};

// The seam for every modal system dialog, so tests can script the answers.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Shows the dialog; on confirmation stores the chosen path in d.fileName.
    virtual bool execute(QWidget *parent, FileDialog &d) = 0;
    virtual bool executePrint(QWidget *parent, QPrinter &printer) = 0;
    // A message box with an OK button. A detail (a tool's own messages) is
    // shown at once below the text, in a fixed-pitch box the user can select
    // and copy from.
    virtual void showError(QWidget *parent, const QString &text, const QString &detail = QString()) = 0;
    // The same message box whose detail is made of entries: activating one
    // (double-click or Enter) closes the box. Returns the entry activated, or
    // -1 when the box was closed otherwise.
    virtual int showReport(QWidget *parent, const QString &text, const ReportDetail &detail) = 0;
    // A question with the buttons "Да" and "Нет"; true for "Да".
    virtual bool askYesNo(QWidget *parent, const QString &text) = 0;
};

class SystemDialogs : public Dialogs {
public:
    bool execute(QWidget *parent, FileDialog &d) override;
    bool executePrint(QWidget *parent, QPrinter &printer) override;
    void showError(QWidget *parent, const QString &text, const QString &detail = QString()) override;
    int showReport(QWidget *parent, const QString &text, const ReportDetail &detail) override;
    bool askYesNo(QWidget *parent, const QString &text) override;
};

} // namespace kelda
