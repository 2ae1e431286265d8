#include "workspace/dialogs.h"

#include "workspace/rules/dialog_filters.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace kelda {

bool SystemDialogs::execute(QWidget *parent, FileDialog &d)
{
    QFileDialog dialog(parent);
    dialog.setObjectName(d.objectName);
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

void SystemDialogs::showError(QWidget *parent, const QString &text, const QString &detail)
{
    if (detail.isEmpty()) {
        QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
                        parent);
        // Paths and the system's reasons are shown as they are, never as markup.
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return;
    }

    // A message box whose detail is open from the start: the first lines of a
    // tool's messages are read without a click or a scroll.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("ErrorReport"));
    dialog.setWindowTitle(QApplication::applicationDisplayName());

    auto *icon = new QLabel(&dialog);
    const int iconSize = dialog.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &dialog);
    icon->setPixmap(dialog.style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, &dialog).pixmap(iconSize));
    icon->setAlignment(Qt::AlignTop);

    auto *heading = new QLabel(text, &dialog);
    heading->setObjectName(QStringLiteral("ErrorText"));
    heading->setTextFormat(Qt::PlainText);
    heading->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *box = new QPlainTextEdit(&dialog);
    box->setObjectName(QStringLiteral("ErrorDetail"));
    box->setReadOnly(true);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setPlainText(detail);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);

    auto *grid = new QGridLayout(&dialog);
    grid->addWidget(icon, 0, 0);
    grid->addWidget(heading, 0, 1);
    grid->addWidget(box, 1, 0, 1, 2);
    grid->addWidget(buttons, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);

    // About a hundred columns by twenty lines, within the screen.
    const QFontMetrics metrics(box->font());
    QSize size(metrics.horizontalAdvance(QLatin1Char('x')) * 100, metrics.lineSpacing() * 20);
    size += QSize(iconSize, heading->sizeHint().height() + buttons->sizeHint().height() + iconSize);
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QSize room = screen->availableSize() * 9 / 10;
        size = size.boundedTo(room);
    }
    dialog.resize(size);
    buttons->button(QDialogButtonBox::Ok)->setFocus();
    dialog.exec();
}

bool SystemDialogs::askYesNo(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setTextFormat(Qt::PlainText);
    QAbstractButton *yes = box.button(QMessageBox::Yes);
    yes->setText(QStringLiteral("Да"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    box.exec();
    return box.clickedButton() == yes;
}

} // namespace kelda
