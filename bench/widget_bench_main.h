#pragma once

#include <map>
#include <string>

namespace kelda {
class Editor;
}

namespace kelda::bench {

// Attaches to the editor what the program attaches that hears every key:
// the change marks, the trimming, the accessible text, the brace indent and
// the caret's place of the status line.
void attachEditorFeatures(Editor &editor);

// The main() of a benchmark over widgets that are never shown: the offscreen
// platform unless QT_QPA_PLATFORM names another, a QApplication (which takes
// its own options out of argv first), then Google Benchmark with the given
// context lines in its report.
int runWidgetBenchmarks(int argc, char **argv, const std::map<std::string, std::string> &context = {});

} // namespace kelda::bench
