/*
 * Shared support for the widget benchmarks: one function loads an editor with its per-key
 * listeners, the other sets up Qt and runs the registered benchmarks.
 */
#include "widget_bench_main.h"

#include "edit_commands/brace_indent.h"
#include "edit_commands/caret_status.h"
#include "editor/blank_trimming.h"
#include "editor/change_marks.h"
#include "editor/editor.h"
#include "editor/editor_accessibility.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace kelda::bench {

void attachEditorFeatures(Editor &editor)
{
    new ChangeMarks(editor);
    new BlankTrimming(editor);
    new EditorAccessibility(editor);
    new BraceIndent(editor);
    new CaretStatus(editor);
}

int runWidgetBenchmarks(int argc, char **argv, const std::map<std::string, std::string> &context)
{
    // An empty value counts as unset; this must precede QApplication, which picks its platform
    // while being constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Added before the run, since the report prints its context first.
    for (const auto &[key, value] : context)
        benchmark::AddCustomContext(key, value);
    // Initialize has removed the flags it knows, so a leftover argument, such as a mistyped flag,
    // ends with 1 before anything is measured.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace kelda::bench
