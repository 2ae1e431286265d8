/*
 * Runs the registered benchmarks while a QApplication is alive around them.
 */
#include "widget_bench_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace kelda::bench {

int runWidgetBenchmarks(int argc, char **argv, const std::map<std::string, std::string> &context)
{
    // The QApplication constructor reads this variable, so it is set first; an empty value counts
    // as unset.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (const auto &[key, value] : context)
        benchmark::AddCustomContext(key, value);
    // Qt and Initialize have already removed their own options, so a leftover ends the run with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace kelda::bench
