#pragma once

#include <QByteArray>

namespace kelda::bench {

// Deterministic, realistic Java source of exactly `lines` lines, each ended
// by LF: classes with Javadoc and block comments, annotations, numbers of
// every form, strings, character literals and text blocks, with Cyrillic in
// strings and comments. The same `lines` always gives the same bytes;
// 100,000 lines are about 4.7 MB.
QByteArray javaCorpus(int lines = 100000);

}  // namespace kelda::bench
