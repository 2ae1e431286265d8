/*
 * Shows the program's modal dialogs with Qt: file and folder choice, printing, errors, reports and
 * yes/no questions. Each method first delivers held input, then blocks until the user answers.
 * File choices travel in and out through the caller's FileDialog, so one showing can prepare the
 * next. Errors and reports share a path: without detail they end in a plain message box, with it
 * in the report dialog.
 */
#include "workspace/dialogs.h"

#include "process/modal_wait.h"
#include "workspace/report_dialog.h"
#include "workspace/rules/dialog_filters.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QPrintDialog>

namespace kelda {

// Every dialog here is modal: the keys a wait held back reach the editor
// before it opens.
bool SystemDialogs::execute(QWidget *parent, FileDialog &d)
{
    ModalWait::deliverHeldInput();
    QFileDialog dialog(parent);
    dialog.setObjectName(d.objectName);
    // An explicit initialDir wins over the folder remembered in fileName.
    if (!d.initialDir.isEmpty())
        dialog.setDirectory(d.initialDir);
    else if (d.kind == FileDialog::Kind::Folder && !d.fileName.isEmpty())
        dialog.setDirectory(d.fileName); // where this dialog was last

    switch (d.kind) {
    case FileDialog::Kind::Open:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case FileDialog::Kind::Save:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // An existing file is accepted without a question, so a true result does not mean the user
        // agreed to overwrite it.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        break;
    case FileDialog::Kind::Folder:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    if (d.kind != FileDialog::Kind::Folder && !d.filter.isEmpty())
        dialog.setNameFilters(qtNameFilters(d.filter));
    // The suffix is handed over without its dot: ".java" becomes "java".
    if (!d.defaultExt.isEmpty())
        dialog.setDefaultSuffix(d.defaultExt.startsWith(QLatin1Char('.')) ? d.defaultExt.mid(1)
                                                                          : d.defaultExt);
    // Only the bare name is proposed; a full path from the last showing would pull the dialog back
    // to that file's folder and override initialDir.
    if (!d.fileName.isEmpty() && d.kind != FileDialog::Kind::Folder)
        dialog.selectFile(QFileInfo(d.fileName).fileName());
    // Leaving here keeps d.fileName as it was, so a cancelled showing does not lose the earlier
    // proposal.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    d.fileName = dialog.selectedFiles().constFirst();
    return true;
}

// The dialog writes the user's choices into the caller's printer; print only when this returns
// true.
bool SystemDialogs::executePrint(QWidget *parent, QPrinter &printer)
{
    ModalWait::deliverHeldInput();
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

void SystemDialogs::showError(QWidget *parent, const QString &text, const QString &detail)
{
    ModalWait::deliverHeldInput();
    if (detail.isEmpty()) {
        QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
                        parent);
        // Paths and the system's reasons are shown as they are, never as markup.
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return;
    }
    ReportDetail plain;
    plain.text = detail;
    // The returned entry index is dropped, since plain text is reported here without a choice to
    // pass on.
    execReportDialog(parent, text, plain);
}

int SystemDialogs::showReport(QWidget *parent, const QString &text, const ReportDetail &detail)
{
    ModalWait::deliverHeldInput();
    // With no detail text there is no entry to activate, hence -1, the same answer as for a box
    // closed without a choice.
    if (detail.text.isEmpty()) {
        showError(parent, text);
        return -1;
    }
    return execReportDialog(parent, text, detail);
}

bool SystemDialogs::askYesNo(QWidget *parent, const QString &text)
{
    ModalWait::deliverHeldInput();
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setTextFormat(Qt::PlainText);
    QAbstractButton *yes = box.button(QMessageBox::Yes);
    yes->setText(QStringLiteral("Да"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
    box.setDefaultButton(QMessageBox::Yes);
    // Escape or closing the window counts as "Нет", while Enter presses the default "Да".
    box.setEscapeButton(QMessageBox::No);
    box.exec();
    // Comparing the button itself keeps the answer independent of the replaced captions.
    return box.clickedButton() == yes;
}

} // namespace kelda
