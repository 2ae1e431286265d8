#include "workspace/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QRegularExpression>

namespace kelda {

QStringList qtNameFilters(const QString &filter)
{
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns from the parentheses at the end of the text.
        static const QRegularExpression trailingGroup(QStringLiteral("\\s*\\([^()]*\\)$"));
        description.remove(trailingGroup);
        result << QStringLiteral("%1 (%2)").arg(description, patterns.trimmed());
    }
    return result;
}

bool SystemDialogs::execute(QWidget *parent, FileDialog &d)
{
    QFileDialog dialog(parent);
    dialog.setObjectName(d.objectName);
    if (!d.initialDir.isEmpty())
        dialog.setDirectory(d.initialDir);
    switch (d.kind) {
    case FileDialog::Kind::Open:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case FileDialog::Kind::Save:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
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
    if (!d.defaultExt.isEmpty())
        dialog.setDefaultSuffix(d.defaultExt.startsWith(QLatin1Char('.')) ? d.defaultExt.mid(1)
                                                                          : d.defaultExt);
    if (!d.fileName.isEmpty() && d.kind != FileDialog::Kind::Folder)
        dialog.selectFile(QFileInfo(d.fileName).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    d.fileName = dialog.selectedFiles().constFirst();
    return true;
}

bool SystemDialogs::executePrint(QWidget *parent, QPrinter &printer)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

void SystemDialogs::showError(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, parent);
    box.exec();
}

} // namespace kelda
