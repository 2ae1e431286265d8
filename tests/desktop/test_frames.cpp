// The frames a window manager gives the secondary windows: a close box only,
// no resizing, no maximising.
#include "desktop_harness.h"

#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace kelda::desktop;

namespace {

// _MOTIF_WM_HINTS: flags, functions, decorations, ...
enum : uint {
    // Bits of the first value: each says whether the value for functions or for decorations counts
    // at all.
    kHasFunctions = 1, kHasDecorations = 2,
    // kFuncAll turns the meaning round: when it is set, the other bits name what is taken away.
    kFuncAll = 1, kFuncMinimize = 8, kFuncMaximize = 16, kFuncClose = 32,
    kDecorAll = 1, kDecorMinimize = 32, kDecorMaximize = 64,
};

// Turns the printed property into numbers: "= 0x3, 0x24, 0xa" gives 3, 36, 10. Text without '='
// gives an empty list; an item that is not hexadecimal still takes its place, as 0.
QList<uint> motifHints(const QString &property)
{
    QList<uint> values;
    const QString list = property.section(QLatin1Char('='), 1);
    for (const QString &item : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
        values << item.trimmed().toUInt(nullptr, 16);
    return values;
}

// "minimum size: 400 by 300" gives 400x300; a hint that is not there gives an invalid size.
QSize sizeHint(const QString &normalHints, const QString &which)
{
    const QRegularExpression re(which + QStringLiteral(" size: (\\d+) by (\\d+)"));
    const QRegularExpressionMatch m = re.match(normalHints);
    return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
}

} // namespace

class FramesTest : public QObject {
    Q_OBJECT

    Desktop m_desktop;
    // One running program serves all rows, so each row has to leave only the main window active.
    std::unique_ptr<Kelda> m_kelda;

private slots:
    void initTestCase()
    {
        QVERIFY2(m_desktop.start(), qPrintable(m_desktop.error()));
        // Created only now, since the program needs the desktop already started.
        m_kelda = std::make_unique<Kelda>(m_desktop);
        QVERIFY2(m_kelda->start(), qPrintable(m_kelda->error()));
    }
    // Ends the program while m_desktop still exists.
    void cleanupTestCase() { m_kelda.reset(); }

    // A window left open by a failed check is closed before the next one.
    void cleanup()
    {
        if (m_desktop.activeWindow() != m_kelda->mainWindow()) {
            m_desktop.keys({"Escape"});
            // The result is not checked here: the next row begins with the same wait and fails
            // there.
            m_kelda->waitForMainWindowActive();
        }
    }

    void closeBoxOnly_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::newRow("keyword list") << "ctrl+F12";
        QTest::newRow("settings") << "F12";
        QTest::newRow("Jar+") << "ctrl+shift+j";
        QTest::newRow("about") << "F11";
        QTest::newRow("participants") << "ctrl+F11";
    }
    void closeBoxOnly()
    {
        QFETCH(QString, keys);
        // Keys go to the active window, and the one from the row before may still be closing.
        QVERIFY(m_kelda->waitForMainWindowActive());
        QVERIFY(m_desktop.keys({keys}));
        const QString window = m_kelda->waitForOtherWindow();
        QVERIFY2(!window.isEmpty(), "the window did not open");

        // What the window manager allows.
        const QString actions = m_desktop.property(window, "_NET_WM_ALLOWED_ACTIONS");
        // Checked first, so that an empty property fails here instead of passing the denials
        // below.
        QVERIFY2(actions.contains("_NET_WM_ACTION_CLOSE"), qPrintable(actions));
        for (const char *denied : {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                                   "_NET_WM_ACTION_RESIZE"})
            QVERIFY2(!actions.contains(denied), qPrintable(actions));

        // What the window asks for: a fixed size ...
        const QString normalHints = m_desktop.property(window, "WM_NORMAL_HINTS");
        const QSize minimum = sizeHint(normalHints, "minimum");
        // Without isValid() two missing hints would compare equal and pass.
        QVERIFY2(minimum.isValid() && minimum == sizeHint(normalHints, "maximum"), qPrintable(normalHints));

        // ... and a close box without minimise and maximise boxes.
        const QString motif = m_desktop.property(window, "_MOTIF_WM_HINTS");
        const QList<uint> hints = motifHints(motif);
        // Guards the indexes below, as a failed check leaves the function.
        QVERIFY2(hints.size() >= 3, qPrintable(motif));
        QVERIFY2((hints[0] & kHasFunctions) && (hints[0] & kHasDecorations), qPrintable(motif));
        QVERIFY2(hints[1] & kFuncClose, qPrintable(motif));
        // With functions 36 (32 + 4) close is set and none of these is; kFuncAll would make
        // kFuncClose mean "no close".
        QVERIFY2(!(hints[1] & (kFuncAll | kFuncMinimize | kFuncMaximize)), qPrintable(motif));
        QVERIFY2(!(hints[2] & (kDecorAll | kDecorMinimize | kDecorMaximize)), qPrintable(motif));

        QVERIFY(m_desktop.keys({"Escape"}));
        QVERIFY2(m_kelda->waitForMainWindowActive(), "the window did not close");
    }
};

QTEST_GUILESS_MAIN(FramesTest)
#include "test_frames.moc"
