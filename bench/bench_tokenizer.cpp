// Java colouring throughput on one generated corpus (100,000 lines):
//   Tokenizer     kelda's tokenizer filling a per-byte style buffer
//   StockLexer    QScintilla's QsciLexerJava colouring a hidden editor
//   JavaLexer     kelda's JavaLexer colouring a hidden editor
// and, for both lexers, restyling the 60 visible lines in the middle of the
// same document, as after a keystroke.

#include "java_corpus.h"
#include "widget_bench_main.h"
#include "editor/java_lexer.h"
#include "java/rules/java_tokenizer.h"

#include <Qsci/qscilexerjava.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Sci = QsciScintillaBase;

constexpr int kCorpusLines = 100000;
constexpr int kVisibleLines = 60;

const QByteArray &corpus()
{
    static const QByteArray text = kelda::bench::javaCorpus(kCorpusLines);
    return text;
}

void setBytes(QsciScintilla &editor, const QByteArray &bytes)
{
    editor.SendScintilla(Sci::SCI_CLEARALL);
    editor.SendScintilla(Sci::SCI_ADDTEXT, static_cast<unsigned long>(bytes.size()), bytes.constData());
}

// A hidden UTF-8 editor holding the corpus, coloured by `lexer`.
std::unique_ptr<QsciScintilla> editorWith(QsciLexer *lexer)
{
    auto editor = std::make_unique<QsciScintilla>();
    editor->setUtf8(true);
    editor->setLexer(lexer);
    setBytes(*editor, corpus());
    return editor;
}

void BM_Tokenizer(benchmark::State &state)
{
    const QByteArray &text = corpus();
    std::vector<unsigned char> styles(static_cast<std::size_t>(text.size()));
    for (auto _ : state) {
        const char *p = text.constData();
        const char *end = p + text.size();
        kelda::LineState s = kelda::LineState::Normal;
        while (p < end) {
            const auto *lf = static_cast<const char *>(std::memchr(p, '\n', end - p));
            const char *lineEnd = lf ? lf : end;
            unsigned char *out = styles.data() + (p - text.constData());
            s = kelda::styleJavaLine(QByteArrayView(p, lineEnd - p), s, out);
            if (lf)
                out[lineEnd - p] = 0;
            p = lf ? lf + 1 : end;
        }
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(styles.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * text.size());
}

void colouriseWhole(benchmark::State &state, QsciLexer *lexer)
{
    const auto editor = editorWith(lexer);
    for (auto _ : state) {
        state.PauseTiming();
        editor->SendScintilla(Sci::SCI_CLEARDOCUMENTSTYLE);
        state.ResumeTiming();
        editor->SendScintilla(Sci::SCI_COLOURISE, 0UL, -1L);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * corpus().size());
}

void BM_StockLexer(benchmark::State &state)
{
    QsciLexerJava lexer;
    colouriseWhole(state, &lexer);
}

void BM_JavaLexer(benchmark::State &state)
{
    kelda::JavaLexer lexer;
    colouriseWhole(state, &lexer);
}

// Restyling the visible lines in the middle of the document, which is what
// painting asks for after each keystroke. (The edit itself is left out: a
// QsciScintilla edit costs time proportional to its position in the
// document whatever the lexer, and would hide the lexer's share.)
void restyleVisible(benchmark::State &state, QsciLexer *lexer)
{
    const auto editor = editorWith(lexer);
    editor->SendScintilla(Sci::SCI_COLOURISE, 0UL, -1L);
    const int line = kCorpusLines / 2;
    const long from = editor->SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long to =
        editor->SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + kVisibleLines));
    for (auto _ : state)
        editor->SendScintilla(Sci::SCI_COLOURISE, static_cast<unsigned long>(from), to);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * (to - from));
}

void BM_VisibleStockLexer(benchmark::State &state)
{
    QsciLexerJava lexer;
    restyleVisible(state, &lexer);
}

void BM_VisibleJavaLexer(benchmark::State &state)
{
    kelda::JavaLexer lexer;
    restyleVisible(state, &lexer);
}

}  // namespace

BENCHMARK(BM_Tokenizer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockLexer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JavaLexer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VisibleStockLexer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VisibleJavaLexer)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    return kelda::bench::runWidgetBenchmarks(
        argc, argv, {{"corpus", std::to_string(kCorpusLines) + " lines, " + std::to_string(corpus().size()) + " bytes"}});
}
