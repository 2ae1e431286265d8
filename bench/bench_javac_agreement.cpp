// Holds kelda's Java colouring against javac's own on a body of real Java.
//
//   bench_javac_agreement [SOURCES]     (default: the JDK's src.zip)
//
// SOURCES is a zip of Java sources, a folder or one .java file. The Java
// program JavacColours (beside this file, compiled by the build) scans and
// parses each source with javac and streams the source with javac's class
// for every byte; this program colours the same bytes with the tokenizer the
// way the editor does (line by line, resuming from each line's state) and
// compares them character by character. It prints the agreement per token
// class, the kinds of disagreement with an example of each, and the
// tokenizer's throughput over the whole body.

#include "java/rules/java_tokenizer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using kelda::TokenKind;

constexpr int kClasses = kelda::kTokenKindCount;

struct Source {
    std::string name;
    QByteArray bytes;
    std::vector<unsigned char> reference;
};

// Reads exactly n bytes from the running process, or fails.
bool readExactly(QProcess &process, char *into, qint64 n)
{
    while (n > 0) {
        if (process.bytesAvailable() == 0 && !process.waitForReadyRead(-1)
            && process.bytesAvailable() == 0)
            return false;
        const qint64 got = process.read(into, n);
        if (got < 0)
            return false;
        into += got;
        n -= got;
    }
    return true;
}

bool readInt(QProcess &process, qint32 &value)
{
    unsigned char b[4];
    if (!readExactly(process, reinterpret_cast<char *>(b), 4))
        return false;
    value = static_cast<qint32>((quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | b[3]);
    return true;
}

// Colours a whole source as the editor does: line by line, each line
// entering with the state the one before left.
void colour(const QByteArray &text, unsigned char *styles)
{
    const char *p = text.constData();
    const char *const begin = p;
    const char *const end = p + text.size();
    kelda::LineState state = kelda::LineState::Normal;
    while (p <= end) {
        const char *lineEnd = p;
        while (lineEnd < end && *lineEnd != '\n' && *lineEnd != '\r')
            ++lineEnd;
        const bool last = lineEnd == end;
        state = kelda::styleJavaLine(QByteArrayView(p, lineEnd - p), state, styles + (p - begin), last);
        if (last)
            break;
        const int breakLength = (*lineEnd == '\r' && lineEnd + 1 < end && lineEnd[1] == '\n') ? 2 : 1;
        std::memset(styles + (lineEnd - begin), 0, static_cast<std::size_t>(breakLength));
        p = lineEnd + breakLength;
    }
}

bool isLeadByte(unsigned char b)
{
    return (b & 0xC0) != 0x80;
}

struct Disagreement {
    long count = 0;
    std::string example;
};

// The line around byte `at`, with the run [at, at + length) in brackets.
std::string exampleAt(const Source &s, int at, int length)
{
    int from = at;
    while (from > 0 && s.bytes[from - 1] != '\n' && s.bytes[from - 1] != '\r')
        --from;
    int to = at + length;
    while (to < s.bytes.size() && s.bytes[to] != '\n' && s.bytes[to] != '\r')
        ++to;
    int line = 1;
    for (int i = 0; i < at; ++i)
        line += s.bytes[i] == '\n' ? 1 : 0;
    auto trim = [](std::string t) {
        t.erase(0, t.find_first_not_of(" \t"));
        return t.size() > 150 ? t.substr(0, 150) + "..." : t;
    };
    return s.name + ":" + std::to_string(line) + ": "
        + trim(std::string(s.bytes.constData() + from, at - from) + "[["
               + std::string(s.bytes.constData() + at, length) + "]]"
               + std::string(s.bytes.constData() + at + length, to - at - length));
}

// A word that names the kind of a disagreement, when the run is one.
std::string wordOf(const Source &s, int at, int length)
{
    if (length > 24)
        return {};
    std::string w(s.bytes.constData() + at, length);
    for (char c : w) {
        if (c == '\n' || c == '\r')
            return {};
    }
    return w;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString corpus = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(KELDA_JDK_SOURCES);
    if (!QFileInfo::exists(corpus)) {
        std::fprintf(stderr, "no sources at %s (Debian: apt-get install openjdk-17-source)\n",
                     qPrintable(corpus));
        return 2;
    }

    QProcess javac;
    javac.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList args;
    for (const char *module : {"parser", "tree", "util", "file", "code"})
        args << "--add-exports" << QStringLiteral("jdk.compiler/com.sun.tools.javac.%1=ALL-UNNAMED").arg(module);
    args << "-cp" << QStringLiteral(KELDA_JAVAC_COLOURS_DIR) << "JavacColours" << corpus;
    javac.start(QStringLiteral(KELDA_JAVA), args);
    if (!javac.waitForStarted()) {
        std::fprintf(stderr, "cannot start %s\n", KELDA_JAVA);
        return 2;
    }

    std::vector<Source> sources;
    qint64 totalBytes = 0;
    for (;;) {
        qint32 nameLength = 0;
        if (!readInt(javac, nameLength))
            break;
        Source s;
        s.name.resize(static_cast<std::size_t>(nameLength));
        qint32 size = 0;
        if (!readExactly(javac, s.name.data(), nameLength) || !readInt(javac, size))
            break;
        s.bytes.resize(size);
        s.reference.resize(static_cast<std::size_t>(size));
        if (!readExactly(javac, s.bytes.data(), size)
            || !readExactly(javac, reinterpret_cast<char *>(s.reference.data()), size))
            break;
        totalBytes += size;
        sources.push_back(std::move(s));
    }
    javac.waitForFinished(-1);
    if (javac.exitStatus() != QProcess::NormalExit || javac.exitCode() != 0 || sources.empty()) {
        std::fprintf(stderr, "JavacColours failed\n");
        return 2;
    }

    // Agreement, character by character.
    std::array<long, kClasses> total{}, agreed{};
    std::array<std::array<long, kClasses>, kClasses> confusion{};
    std::map<std::string, Disagreement> kinds;
    std::vector<unsigned char> ours;
    for (const Source &s : sources) {
        ours.assign(static_cast<std::size_t>(s.bytes.size()), 0xEE);
        colour(s.bytes, ours.data());
        const auto *b = reinterpret_cast<const unsigned char *>(s.bytes.constData());
        const int n = static_cast<int>(s.bytes.size());
        for (int i = 0; i < n;) {
            const unsigned char want = s.reference[i];
            const unsigned char got = ours[i];
            if (want == got) {
                total[want] += isLeadByte(b[i]);
                agreed[want] += isLeadByte(b[i]);
                ++i;
                continue;
            }
            int j = i;
            while (j < n && s.reference[j] == want && ours[j] == got) {
                total[want] += isLeadByte(b[j]);
                if (got < kClasses)
                    confusion[want][got] += isLeadByte(b[j]);
                ++j;
            }
            const std::string key = std::string(kelda::tokenKindName(TokenKind(want))) + " shown as "
                + (got < kClasses ? kelda::tokenKindName(TokenKind(got)) : "nothing") + ": "
                + wordOf(s, i, j - i);
            Disagreement &d = kinds[key];
            if (d.count++ == 0)
                d.example = exampleAt(s, i, j - i);
            i = j;
        }
    }

    std::printf("%zu sources, %.1f MB\n\n", sources.size(), totalBytes / 1e6);
    std::printf("%-11s %12s %12s %10s\n", "javac class", "characters", "disagreeing", "agreement");
    long allTotal = 0, allAgreed = 0;
    for (int c = 0; c < kClasses; ++c) {
        allTotal += total[c];
        allAgreed += agreed[c];
        std::printf("%-11s %12ld %12ld %9.5f%%\n", kelda::tokenKindName(TokenKind(c)), total[c],
                    total[c] - agreed[c], total[c] ? 100.0 * agreed[c] / total[c] : 100.0);
    }
    std::printf("%-11s %12ld %12ld %9.5f%%\n\n", "all", allTotal, allTotal - allAgreed,
                allTotal ? 100.0 * allAgreed / allTotal : 100.0);

    std::vector<std::pair<std::string, Disagreement>> sorted(kinds.begin(), kinds.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto &a, const auto &b) { return a.second.count > b.second.count; });
    std::printf("%zu kinds of disagreement (runs of characters)%s\n", sorted.size(),
                sorted.size() > 60 ? ", the 60 most frequent:" : "");
    for (std::size_t k = 0; k < sorted.size() && k < 60; ++k)
        std::printf("%7ld  %s\n         e.g. %s\n", sorted[k].second.count, sorted[k].first.c_str(),
                    sorted[k].second.example.c_str());

    // Throughput: the whole body coloured, best of five rounds.
    std::vector<unsigned char> styles;
    double best = 1e300;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (const Source &s : sources) {
            styles.resize(static_cast<std::size_t>(s.bytes.size()));
            colour(s.bytes, styles.data());
        }
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    std::printf("\ntokenizer throughput: %.1f MB/s (%.1f MB in %.3f s, best of 5)\n", totalBytes / 1e6 / best,
                totalBytes / 1e6, best);
    return 0;
}
