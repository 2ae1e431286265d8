// The HTML page of a large source, and opening the completion pop-up over a
// long keyword list (setting the list, showing it and its first layout).
#include "completion/completion.h"
#include "documents/rules/html_page.h"
#include "java_corpus.h"
#include "widget_bench_main.h"
#include "editor/editor.h"
#include "base/text_file.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListView>

namespace {

constexpr int kCorpusLines = 100000;
// BM_CompletionOpen spells out the last entry, number 99999, in its text, so a change here must be
// made there too.
constexpr int kKeywords = 100000;

const QList<QByteArray> &corpusLines()
{
    // Generated and split on the first call, which BM_HtmlPage makes before its timed loop, so the
    // page's time does not include it.
    static const QList<QByteArray> lines = kelda::splitLines(kelda::bench::javaCorpus(kCorpusLines));
    return lines;
}

void BM_HtmlPage(benchmark::State &state)
{
    const QList<QByteArray> &lines = corpusLines();
    qint64 bytes = 0;
    for (auto _ : state) {
        const QList<QByteArray> page = kelda::javaHtmlPage(lines, 0xF0F0F0, QStringLiteral("File_export_html"));
        // Reset each time, so the counter gives the size of one page and not the sum over the
        // iterations. The extra 1 stands for each line's break: three lines of 10 bytes count as
        // 33.
        bytes = 0;
        for (const QByteArray &line : page)
            bytes += line.size() + 1;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["page_bytes"] = double(bytes);
}

QList<QByteArray> keywords()
{
    QList<QByteArray> list;
    list.reserve(kKeywords);
    for (int i = 0; i < kKeywords; ++i)
        list << QByteArray("keyword.entry_") + QByteArray::number(i);
    return list;
}

// state.range(0): 0 = the typed word matches the first entry, 1 = the last.
void BM_CompletionOpen(benchmark::State &state)
{
    kelda::Editor editor(kelda::Profile::byName(QStringLiteral("linux")));
    editor.resize(900, 700);
    editor.show();
    // Has to come before the search below, which finds the pop-up by its object name among the
    // editor's children.
    new kelda::Completion(editor);
    auto *popup = editor.findChild<kelda::CompletionPopup *>(QStringLiteral("SynCompletion1"));
    const QList<QByteArray> list = keywords();
    editor.setLines({state.range(0) ? QByteArray("x = keyword.entry_99999") : QByteArray("x = keyword.")});
    // Puts the caret behind the typed word, which is the end of the only line.
    editor.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    QApplication::processEvents();

    for (auto _ : state) {
        editor.setCompletionItems(list); // a list loaded anew: the model is reset
        popup->execute();
        QApplication::processEvents(); // the delayed layout and the first paint
        benchmark::DoNotOptimize(popup->highlightedRow());
        // The check and the closing are kept out of the time. The pop-up must be hidden again, or
        // the next iteration would run execute() on one already open.
        state.PauseTiming();
        // A pop-up that stayed shut or lacks entries would give a meaningless fast time, so the
        // run is reported as an error. SkipWithError does not leave the loop body; the lines below
        // still run.
        if (!popup->isVisible() || popup->view()->model()->rowCount() != kKeywords)
            state.SkipWithError("the pop-up did not open with every entry");
        popup->hide();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_HtmlPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompletionOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // The sizes are taken from the constants, so these entries follow when a constant changes.
    return kelda::bench::runWidgetBenchmarks(argc, argv,
                                             {{"corpus", std::to_string(kCorpusLines) + " lines"},
                                              {"keywords", std::to_string(kKeywords) + " entries"}});
}
