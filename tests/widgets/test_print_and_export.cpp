// Printing into a PDF printer and the HTML export command.
#include "app/kelda_app.h"
#include "documents/html_export.h"
#include "editor/editor.h"

#include "documents/printing.h"

#include "doubles.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPalette>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace kelda;
using namespace kelda::test;

using Lines = QList<QByteArray>;

namespace {

Lines numberedLines(int count)
{
    Lines lines;
    for (int i = 0; i < count; ++i)
        lines << QByteArray("line ") + QByteArray::number(i);
    return lines;
}

// Holds the result of one print job beside the capacity computed for that same job. Tests derive
// their page counts from linesPerPage, so they hold for whatever font and paper the host provides.
struct PrintRun {
    int pages = 0;        // pages in the PDF, -1 when none was written
    int linesPerPage = 0; // as the printer's page and the editor's font give them
};

// Prints the editor through Ctrl+P into a PDF file.
PrintRun printToPdf(Harness &h)
{
    // A new folder for each call, so a PDF from an earlier job can't be counted by mistake. It is
    // deleted on return, which is why the bytes are read before that.
    QTemporaryDir dir;
    const QString pdf = dir.filePath("out.pdf");
    PrintRun run;
    // The answer is queued first and used up by the trigger below. It holds references to locals
    // of this function, so it must not stay in the queue after the return.
    h.dialogs.printAnswers.append([&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // Passing the printer to both the font and the metrics gives the line height in printer
        // dots, the unit of printer.height(). Screen metrics would make the quotient meaningless.
        const QFontMetrics metrics(QFont(h.editor().editorFont(), &printer), &printer);
        // Lines start 100 dots down, one line height apart, while they start above the end.
        run.linesPerPage = int(std::ceil(double(printer.height() - 100) / metrics.height()));
        return true;
    });
    h.trigger("MenuItem44");
    const QByteArray bytes = readBytes(pdf);
    // The newline in the pattern keeps the "/Type /Pages" node of the page tree out of the count.
    // No bytes at all means no PDF was written, which -1 tells apart from a count of zero.
    run.pages = bytes.isEmpty() ? -1 : int(bytes.count("/Type /Page\n"));
    return run;
}

} // namespace

class PrintAndExportTest : public QObject {
    Q_OBJECT

private slots:
    void pagesFollowTheLineCount()
    {
        Harness h;
        h.editor().setLines(numberedLines(1));
        const PrintRun probe = printToPdf(h);
        QCOMPARE(probe.pages, 1);
        const int perPage = probe.linesPerPage;
        QVERIFY(perPage > 10);

        h.editor().setLines(numberedLines(3 * perPage)); // exactly full: no blank page after
        QCOMPARE(printToPdf(h).pages, 3);
        h.editor().setLines(numberedLines(3 * perPage + 1));
        QCOMPARE(printToPdf(h).pages, 4);
        // Empty lines take their line advance like any other.
        h.editor().setLines(Lines(perPage + 1, QByteArray()));
        QCOMPARE(printToPdf(h).pages, 2);
        // No failure; a machine without a printer says so at each print.
        for (const QString &error : std::as_const(h.dialogs.errors))
            QVERIFY2(error.startsWith("Принтер не найден"), qPrintable(error));
    }

    void largerFontGivesMorePages()
    {
        Harness h;
        h.editor().setLines(numberedLines(400));
        const PrintRun normal = printToPdf(h);
        h.trigger("MenuItemFontUp");
        h.trigger("MenuItemFontUp");
        h.trigger("MenuItemFontUp");
        h.trigger("MenuItemFontUp");
        const PrintRun larger = printToPdf(h);
        // Checked first, since more pages are expected only if the font steps really lowered the
        // capacity.
        QVERIFY(larger.linesPerPage < normal.linesPerPage);
        QVERIFY(larger.pages > normal.pages);
        // The last page may be partly filled, hence the rounding up: 400 lines at 60 a page are
        // 6.67, so 7 pages.
        QCOMPARE(larger.pages, int(std::ceil(400.0 / larger.linesPerPage)));
    }

    void emptyEditorAndCancel()
    {
        Harness h;
        QVERIFY(!h.editor().hasText());
        QCOMPARE(printToPdf(h).pages, 1); // a job with nothing drawn
        h.editor().setLines({"class A {}"});
        h.dialogs.errors.clear();
        h.dialogs.printAnswers.append([](QPrinter &) { return false; });
        // On a machine with a printer, cancelled: nothing happens.
        PrintStrings(h.ws(), h.editor().lines(), {"Кабинет 12"});
        QVERIFY(h.dialogs.errors.isEmpty());
        QCOMPARE(h.editor().lines(), Lines{"class A {}"});
    }

    // No printer at all: the pupil is told so, in Russian, and the print
    // window still offers the PDF file.
    void noPrinterIsSaid()
    {
        Harness h;
        h.editor().setLines({"class A {}"});
        QTemporaryDir dir;
        const QString pdf = dir.filePath("out.pdf");
        h.dialogs.printAnswers.append([&](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
        PrintStrings(h.ws(), h.editor().lines(), {});
        QCOMPARE(h.dialogs.errors.size(), 1);
        QVERIFY2(h.dialogs.errors[0].startsWith("Принтер не найден"), qPrintable(h.dialogs.errors[0]));
        QVERIFY(h.dialogs.errors[0].contains("PDF"));
        QVERIFY(readBytes(pdf).startsWith("%PDF"));
    }

    void exportWritesThePage_data()
    {
        QTest::addColumn<QString>("os");
        QTest::newRow("linux") << "linux";
        QTest::newRow("win") << "win";
    }
    void exportWritesThePage()
    {
        QFETCH(QString, os);
        Harness h(os);
        QTemporaryDir out;
        h.ws().fileDir = out.path() + "/";
        h.editor().setLines({"public class A { // <b>", "}"});
        // Caption and current file are noted before the command, because an export must not turn
        // the HTML file into the open document.
        const QString caption = h.ws().caption();
        const QString currentFile = h.ws().currentFile;
        const QString path = out.filePath("first.html");
        h.dialogs.confirmWith(path);
        h.trigger("MenuItem69");

        QCOMPARE(h.dialogs.shownFileDialogs.size(), 1);
        const FileDialog &d = h.dialogs.shownFileDialogs[0];
        QCOMPARE(d.objectName, QString("SaveDialog_html"));
        QCOMPARE(d.kind, FileDialog::Kind::Save);
        QCOMPARE(d.filter, QString("Документ HTML (*.htm,*.html)|*.htm;*.html"));
        QCOMPARE(d.defaultExt, QString(".html"));
        QCOMPARE(d.fileName, QString("File_export_html"));
        QCOMPARE(d.initialDir, out.path() + "/");

        const QByteArray page = readBytes(path);
        const QByteArray eol = os == "win" ? "\r\n" : "\n";
        QVERIFY(page.startsWith("<!DOCTYPE html>" + eol));
        QVERIFY(page.endsWith("</html>" + eol));
        // The title is the name first proposed by the dialog, not the chosen "first.html".
        QVERIFY(page.contains("<title>File_export_html</title>"));
        // The system's colour of text windows (COLOR_WINDOW on Windows).
        const QByteArray window =
            QColor(QApplication::palette().color(QPalette::Base)).name(QColor::HexRgb).toUpper().toLatin1();
        QVERIFY(page.contains("<body bgcolor=\"" + window + "\" text=\"#000000\">"));
        // The markup is escaped, and the comment's span closes before the line end, with a new
        // span opening on the next line.
        QVERIFY(page.contains("<span class=\"comment\">// &lt;b&gt;</span>" + eol + "<span"));
        // Nothing else changes.
        QCOMPARE(h.ws().caption(), caption);
        QCOMPARE(h.ws().currentFile, currentFile);
        // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
        // comma inside the braces.
        QCOMPARE(h.editor().lines(), (Lines{"public class A { // <b>", "}"}));
        QVERIFY(h.dialogs.errors.isEmpty());

        // The next export proposes the name chosen last, in the current document folder.
        QTemporaryDir other;
        h.ws().fileDir = other.path() + "/";
        h.dialogs.cancelNext();
        h.trigger("MenuItem69");
        QCOMPARE(h.dialogs.shownFileDialogs[1].fileName, path);
        QCOMPARE(h.dialogs.shownFileDialogs[1].initialDir, other.path() + "/");
    }

    void exportCancelledOrFailing()
    {
        Harness h;
        QTemporaryDir out;
        h.editor().setLines({"int x;"});
        const QString path = out.filePath("page.html");
        // Existing content makes the cancel check meaningful: a file opened for writing too early
        // would lose "old".
        writeBytes(path, "old");
        h.dialogs.cancelNext();
        h.trigger("MenuItem69");
        QCOMPARE(readBytes(path), QByteArray("old"));
        QVERIFY(h.dialogs.errors.isEmpty());

        h.dialogs.confirmWith(out.filePath("missing/page.html")); // no such folder
        h.trigger("MenuItem69");
        h.dialogs.confirmWith(out.path()); // a folder, not a file
        h.trigger("MenuItem69");
        // Exactly two messages, one for each failed write, so the cancelled export before them
        // added none.
        QCOMPARE(h.dialogs.errors, (QStringList{"Ошибка при сохранении файла", "Ошибка при сохранении файла"}));
        QCOMPARE(h.editor().lines(), Lines{"int x;"});
    }

    void exportOfAnEmptyEditor()
    {
        Harness h;
        QTemporaryDir out;
        h.dialogs.confirmWith(out.filePath("empty.html"));
        h.trigger("MenuItem69");
        const QByteArray page = readBytes(out.filePath("empty.html"));
        QVERIFY(page.contains("<pre><font face=\"Courier New, monospace\" size=\"3\"></font></pre>\n"));
        QVERIFY(!h.editor().hasText());
    }
};

QTEST_MAIN(PrintAndExportTest)
#include "test_print_and_export.moc"
