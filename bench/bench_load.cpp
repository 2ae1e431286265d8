// Loading a 100,000-line Java file (Cyrillic in strings and comments) into the
// editor until it is fully coloured, beside the floor: a bare QsciScintilla
// with QScintilla's stock Java lexer, loading the same bytes.
#include "java_corpus.h"
#include "widget_bench_main.h"
#include "editor/editor.h"

#include <Qsci/qscilexerjava.h>
#include <Qsci/qsciscintilla.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The lambda fills the file once, on the first call; later calls return the same path, so both
// load benchmarks read identical bytes. The folder is a static declared before the path, so it
// outlasts the benchmarks and is removed at normal program exit.
QString corpusFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath("Big.java");
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(kelda::bench::javaCorpus(100000));
        return p;
    }();
    return path;
}

void colourise(QsciScintilla &e)
{
    // From position 0 to -1, the end of the document. Scintilla otherwise styles lazily, roughly
    // as far as it has to show, so without this call most of the file would stay uncoloured and
    // unmeasured. The suffixes select the integer overload of SendScintilla.
    e.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
}

void BM_LoadBareQScintilla(benchmark::State &state)
{
    const QString path = corpusFile();
    QsciScintilla editor;
    editor.setUtf8(true);
    editor.setLexer(new QsciLexerJava(&editor));
    editor.setMarginLineNumbers(0, true);
    editor.resize(1274, 696);
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        const QByteArray bytes = f.readAll();
        // The editor is reused between iterations and SCI_ADDTEXT inserts rather than replaces, so
        // the old text has to go first.
        editor.SendScintilla(QsciScintillaBase::SCI_CLEARALL);
        editor.SendScintilla(QsciScintillaBase::SCI_ADDTEXT, static_cast<uintptr_t>(bytes.size()), bytes.constData());
        // Clearing and adding are both recorded for undo; dropping the history keeps the text of
        // past iterations from piling up in memory.
        editor.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        colourise(editor);
        // The setter takes a total, not an increment, so each iteration adds its own size to what
        // is there: three loads of 5 MB report 15 MB.
        state.SetBytesProcessed(state.bytes_processed() + bytes.size());
    }
}

void BM_LoadKelda(benchmark::State &state)
{
    const QString path = corpusFile();
    kelda::Editor editor(kelda::Profile::byName("linux"));
    kelda::bench::attachEditorFeatures(editor);
    editor.resize(1274, 696);
    for (auto _ : state) {
        editor.loadFromFile(path);
        colourise(editor);
        state.SetBytesProcessed(state.bytes_processed() + QFile(path).size());
    }
}

// A file of one 20 MB line, loaded, coloured and painted once.
QString oneLineFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath("OneLine.java");
        const QByteArray piece = "int score = total + 42; String name = \"Привет\"; ";
        QByteArray text;
        // The piece has no line break, so the text stays one line. It is 54 bytes in UTF-8, with
        // two for each Cyrillic letter, and the loop ends at the first size not below 20,971,520:
        // 388,362 pieces, 20,971,548 bytes.
        while (text.size() < 20 * 1024 * 1024)
            text += piece;
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return p;
    }();
    return path;
}

void showAndPaint(QsciScintilla &e)
{
    e.resize(1274, 696);
    e.show();
    // repaint() paints before it returns, where update() would only queue the paint and let it
    // fall outside the measured time.
    e.viewport()->repaint();
}

void BM_OpenOneLineBareQScintilla(benchmark::State &state)
{
    const QString path = oneLineFile();
    for (auto _ : state) {
        // Built inside the loop, unlike in the load benchmarks, so creating and destroying the
        // editor count towards the time.
        QsciScintilla editor;
        editor.setUtf8(true);
        editor.setLexer(new QsciLexerJava(&editor));
        editor.setMarginLineNumbers(0, true);
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        const QByteArray bytes = f.readAll();
        editor.SendScintilla(QsciScintillaBase::SCI_ADDTEXT, static_cast<uintptr_t>(bytes.size()), bytes.constData());
        editor.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        colourise(editor);
        showAndPaint(editor);
    }
}

void BM_OpenOneLineKelda(benchmark::State &state)
{
    const QString path = oneLineFile();
    for (auto _ : state) {
        kelda::Editor editor(kelda::Profile::byName("linux"));
        kelda::bench::attachEditorFeatures(editor);
        editor.loadFromFile(path);
        colourise(editor);
        showAndPaint(editor);
    }
}

} // namespace

// One iteration each, since a single pass over the 20 MB line is the whole measurement; the time
// reported is wall-clock time.
BENCHMARK(BM_OpenOneLineBareQScintilla)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_OpenOneLineKelda)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_LoadBareQScintilla)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_LoadKelda)->Unit(benchmark::kMillisecond)->MinTime(3.0);

int main(int argc, char **argv) { return kelda::bench::runWidgetBenchmarks(argc, argv); }
