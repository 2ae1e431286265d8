/*
 * Prints text lines through a printer the user confirms in the print window. The command takes the
 * editor's lines, one overload adds the system's printer names, and the other does the work. That
 * one shows the window, measures the font on the chosen printer, lets paginate split the lines
 * into pages, and then paints them page by page.
 */
#include "documents/printing.h"

#include "documents/rules/print_layout.h"
#include "editor/editor.h"
#include "base/rules/errors.h"
#include "workspace/workspace.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextOption>

#include <algorithm>

namespace kelda {

namespace {

const QString printFailed = QStringLiteral("Не удалось начать печать на принтере %1");
const QString noPrinter =
    QStringLiteral("Принтер не найден: в системе не установлен ни один принтер, и напечатать текст на бумаге "
                   "нельзя. Установите принтер в настройках системы. Пока его нет, в окне печати можно только "
                   "сохранить текст в файл PDF.");

} // namespace

// Every line once, in the editor's font, from the top left of the printable
// area of each page; no margins on the right, no wrapping, no page numbers.
void PrintStrings(Workspace &ws, const QList<QByteArray> &lines, const QStringList &printers)
{
    // The message does not end the command: the print window still opens, since a PDF can be saved
    // there.
    if (printers.isEmpty())
        ws.reportError(noPrinter);
    QPrinter printer(QPrinter::HighResolution);
    if (!ws.dialogs->executePrint(ws.mainWindow, printer))
        return;

    // Font and metrics are tied to the printer, so the line height is in the same device units as
    // printer.height(). They are taken after the window closes because the choice made there can
    // change the resolution and the page size.
    const QFont font(ws.editor->editorFont(), &printer);
    const QFontMetrics metrics(font, &printer);
    const PrintLayout layout = paginate(int(lines.size()), metrics.height(), printer.height());

    QPainter painter;
    if (!painter.begin(&printer))
        throw KeldaError(printFailed.arg(printer.printerName()));
    painter.setFont(font);
    painter.setPen(ws.editor->fontColour());

    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::NoWrap);
    // Tab stops are a distance, not a count: with a blank 50 units wide and a tab width of 4, they
    // stand 200 units apart.
    option.setTabStopDistance(metrics.horizontalAdvance(QLatin1Char(' ')) * ws.editor->tabWidth());
    const qreal width = std::max(1, printer.width() - PrintLayout::kLeft);

    for (int page = 0; page < layout.pageCount(); ++page) {
        // The painter already begins on a fresh page, so a new one is asked for only between
        // pages; otherwise a blank sheet would come first.
        if (page > 0)
            printer.newPage();
        // One past the page's last line: with 130 lines and page starts 0, 60 and 120, the middle
        // page draws 60 to 119 and the last one 120 to 129.
        const int end = page + 1 < layout.pageCount() ? layout.pageStarts[page + 1] : int(lines.size());
        for (int i = layout.pageStarts[page]; i < end; ++i) {
            const QRectF box(PrintLayout::kLeft, layout.lineTop(i, page), width, layout.lineHeight);
            painter.drawText(box, QString::fromUtf8(lines[i]), option);
        }
    }
    painter.end();
}

void PrintStrings(Workspace &ws, const QList<QByteArray> &lines)
{
    PrintStrings(ws, lines, QPrinterInfo::availablePrinterNames());
}

void printCommand(Workspace &ws)
{
    PrintStrings(ws, ws.editor->lines());
}

} // namespace kelda
