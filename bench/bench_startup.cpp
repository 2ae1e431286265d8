// Start-up of Kelda to its first painted main window, beside the floor (a bare
// QsciScintilla with the stock Java lexer), each a fresh process. Runs on the
// offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include <benchmark/benchmark.h>

#include <QProcess>
#include <QProcessEnvironment>

namespace {

void startProbe(benchmark::State &state, const char *probe)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains("QT_QPA_PLATFORM"))
        env.insert("QT_QPA_PLATFORM", "offscreen");
    for (auto _ : state) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QString::fromUtf8(probe), {});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            state.SkipWithError("the probe did not start and quit cleanly");
            return;
        }
    }
}

void BM_StartupKelda(benchmark::State &state) { startProbe(state, PROBE_KELDA); }
void BM_StartupBareQScintilla(benchmark::State &state) { startProbe(state, PROBE_BARE); }

} // namespace

BENCHMARK(BM_StartupBareQScintilla)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_StartupKelda)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK_MAIN();
