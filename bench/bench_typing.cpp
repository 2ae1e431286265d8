// One typed key until the editor has painted it: in the middle of a small
// (224-line) Java file; at the start, the middle and the end of a
// 100,000-line one, inside the block comment at its top; and in the middle of
// one 1 MB line. Kelda's editor beside the floor, a bare
// QsciScintilla with the stock Java lexer holding the same bytes, in the same
// run. The "accessible" rows type at the end of the big file while an
// assistive client is taken to be listening (QAccessible active).
//
// BM_CopyOfHugeText: the recovery keeper's copy of a 100 MB text after a pause
// in typing, a key typed in its middle first; the time is the longest the
// window's thread spends on it at one go (from the pause until the copy is
// written), so a key typed meanwhile waits at most that long.
#include "java_corpus.h"
#include "widget_bench_main.h"
#include "editor/editor.h"
#include "recovery/recovery_keeper.h"

#include <Qsci/qscilexerjava.h>
#include <Qsci/qsciscintilla.h>

#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <memory>

namespace {

enum Place { Start, Middle, End, Comment, LongLine, EndAccessible, Small };

QByteArray longLine()
{
    static const QByteArray text = [] {
        const QByteArray piece = "int score = total + 42; String name = \"Привет\"; ";
        QByteArray t;
        while (t.size() < 1024 * 1024)
            t += piece;
        return t;
    }();
    return text;
}

QString fileWith(const QString &name, const QByteArray &bytes)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (!QFile::exists(path)) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    return path;
}

QString fileFor(Place place)
{
    if (place == LongLine)
        return fileWith(QStringLiteral("Long.java"), longLine());
    if (place == Small)
        return fileWith(QStringLiteral("Small.java"), kelda::bench::javaCorpus(224));
    static const QByteArray corpus = kelda::bench::javaCorpus(100000);
    return fileWith(QStringLiteral("Big.java"), corpus);
}

long positionFor(QsciScintilla &e, Place place)
{
    auto send = [&e](unsigned int msg, unsigned long w = 0, long l = 0) {
        return long(e.SendScintilla(msg, w, l));
    };
    const long lines = send(QsciScintillaBase::SCI_GETLINECOUNT);
    switch (place) {
    case Start: return send(QsciScintillaBase::SCI_GETLINEENDPOSITION, 4); // after the package line
    case Middle:
    case Small:
        return send(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(lines / 2));
    case End:
    case EndAccessible:
        return send(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(lines - 3));
    case Comment: return send(QsciScintillaBase::SCI_GETLINEENDPOSITION, 1); // "* Урок 1: ..."
    case LongLine: return send(QsciScintillaBase::SCI_GETLENGTH) / 2;
    }
    return 0;
}

// Counts the paints of the editor's viewport.
class PaintCounter : public QObject {
public:
    using QObject::QObject;
    int count = 0;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

bool waitForPaint(const PaintCounter &paints, int before)
{
    const QDeadlineTimer deadline(30000);
    while (paints.count == before) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void typeKeys(benchmark::State &state, QsciScintilla &editor, Place place)
{
    editor.resize(1274, 696);
    editor.show();
    editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
    editor.setFocus();
    editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(positionFor(editor, place)));
    PaintCounter paints;
    editor.viewport()->installEventFilter(&paints);
    // Settle: the first paint after showing lays out the whole view.
    if (!waitForPaint(paints, 0)) {
        state.SkipWithError("the editor never painted");
        return;
    }
    QAccessible::setActive(place == EndAccessible);
    for (auto _ : state) {
        const int before = paints.count;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(&editor, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(&editor, &release);
        if (!waitForPaint(paints, before)) {
            state.SkipWithError("the key was never painted");
            break;
        }
    }
    QAccessible::setActive(false);
    editor.viewport()->removeEventFilter(&paints);
}

void BM_TypeBareQScintilla(benchmark::State &state)
{
    const Place place = Place(state.range(0));
    QFile f(fileFor(place));
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    QsciScintilla editor;
    editor.setUtf8(true);
    editor.setLexer(new QsciLexerJava(&editor));
    editor.setMarginLineNumbers(0, true);
    editor.SendScintilla(QsciScintillaBase::SCI_ADDTEXT, static_cast<uintptr_t>(bytes.size()), bytes.constData());
    editor.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    typeKeys(state, editor, place);
}

void BM_TypeKelda(benchmark::State &state)
{
    const Place place = Place(state.range(0));
    kelda::Editor editor(kelda::Profile::byName("linux"));
    kelda::bench::attachEditorFeatures(editor);
    editor.loadFromFile(fileFor(place));
    typeKeys(state, editor, place);
}

void BM_CopyOfHugeText(benchmark::State &state)
{
    static const QByteArray corpus = [] {
        const QByteArray piece = kelda::bench::javaCorpus(100000);
        QByteArray text;
        while (text.size() < 100 * 1024 * 1024)
            text += piece;
        return text;
    }();
    const QString path = fileWith(QStringLiteral("Huge.java"), corpus);
    QTemporaryDir store;
    kelda::Editor editor(kelda::Profile::byName("linux"));
    kelda::bench::attachEditorFeatures(editor);
    auto *keeper = new kelda::RecoveryKeeper(
        editor, [path] { return path; }, [](const QString &) {},
        kelda::RecoveryStore(store.filePath(QStringLiteral("recovery")), store.filePath(QStringLiteral("fallback"))));
    editor.loadFromFile(path);
    editor.resize(1274, 696);
    editor.show();
    editor.setFocus();
    editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(corpus.size() / 2));
    QCoreApplication::processEvents();
    double longest = 0;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(&editor, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(&editor, &release);
        QCoreApplication::processEvents();
        QElapsedTimer slice;
        slice.start();
        keeper->copyAfterPause();
        double iterationLongest = double(slice.nsecsElapsed()) / 1e9;
        const QDeadlineTimer deadline(60000);
        while (keeper->copying() && !deadline.hasExpired()) {
            slice.restart();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            iterationLongest = std::max(iterationLongest, double(slice.nsecsElapsed()) / 1e9);
        }
        if (deadline.hasExpired()) {
            state.SkipWithError("the copy was never written");
            break;
        }
        state.SetIterationTime(iterationLongest);
        longest = std::max(longest, iterationLongest);
    }
    state.counters["longest_ms"] = longest * 1000;
    keeper->finishWrites();
}

void places(benchmark::internal::Benchmark *b)
{
    b->ArgName("place");
    for (int p : {Small, Start, Middle, End, Comment, LongLine, EndAccessible})
        b->Arg(p);
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
}

} // namespace

// place: 0 start, 1 middle, 2 end, 3 block comment, 4 the 1 MB line, 5 end with an assistive client,
// 6 the middle of the small file
BENCHMARK(BM_TypeBareQScintilla)->Apply(places);
BENCHMARK(BM_TypeKelda)->Apply(places);
BENCHMARK(BM_CopyOfHugeText)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);

int main(int argc, char **argv) { return kelda::bench::runWidgetBenchmarks(argc, argv); }
