// What an assistive client reads of the editor: the text, the caret and the
// changes, with offsets in characters over multi-byte UTF-8 text.
#include "editor/editor.h"
#include "editor/editor_accessibility.h"

#include <QAccessible>
#include <QAccessibleEvent>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>

using namespace kelda;

namespace {

// Records the accessibility events the editor announces and checks them, with the text interface,
// against offsets counted in characters. A recording function stands in as the announcer and files
// events of the watched editor in a shared list, which the tests read by event type. The setup
// empties that list and marks a client as active before a test; the cleanup undoes this. A test
// that expects events, or their absence, must name its editor as the watched object first, since
// others are dropped.
struct Seen {
    QAccessible::Event type;
    int offset;
    QString text;
};

QList<Seen> g_seen;
// Only compared with an event's object, never dereferenced. While it is null, events that come
// from an object are not recorded.
const QObject *g_watched = nullptr;

void recordEvent(QAccessibleEvent *event)
{
    if (event->object() != g_watched)
        return;
    // The type is checked before the cast, as each event class keeps its offset and text under its
    // own accessors. The values are copied, so nothing refers to the event after the call.
    switch (event->type()) {
    case QAccessible::TextInserted: {
        auto *e = static_cast<QAccessibleTextInsertEvent *>(event);
        g_seen.append({e->type(), e->changePosition(), e->textInserted()});
        break;
    }
    case QAccessible::TextRemoved: {
        auto *e = static_cast<QAccessibleTextRemoveEvent *>(event);
        g_seen.append({e->type(), e->changePosition(), e->textRemoved()});
        break;
    }
    case QAccessible::TextCaretMoved: {
        auto *e = static_cast<QAccessibleTextCursorEvent *>(event);
        g_seen.append({e->type(), e->cursorPosition(), QString()});
        break;
    }
    default:
        break;
    }
}

// Keeps the order of arrival, so last() on the result is the newest event of that type.
QList<Seen> seenOf(QAccessible::Event type)
{
    QList<Seen> result;
    for (const Seen &s : std::as_const(g_seen))
        if (s.type == type)
            result.append(s);
    return result;
}

} // namespace

class EditorAccessibleTest : public QObject {
    Q_OBJECT

    // "// привет" is 9 characters and 15 bytes; each line break one of each.
    const QList<QByteArray> kLines{"// привет", "int x;", "String s = \"ёж\";"};

private slots:
    void initTestCase()
    {
        // The platform's bridge stands idle here (QAccessible::isActive()
        // stays false offscreen), so the test takes its place: it announces
        // a client with QAccessible::setActive() and hears what the editor
        // tells it.
        EditorAccessibility::clientActive();
    }
    void init()
    {
        g_seen.clear();
        EditorAccessibility::setAnnouncer(recordEvent);
        QAccessible::setActive(true);
    }
    // Qt Test runs this after a failed test too, so the watched pointer does not outlive the
    // test's local editor into the next one.
    void cleanup()
    {
        QAccessible::setActive(false);
        EditorAccessibility::setAnnouncer(nullptr);
        g_watched = nullptr;
    }

    void readsTextCaretAndLinesInCharacters()
    {
        Editor e(Profile::byName("linux"));
        new EditorAccessibility(e);
        e.setLines(kLines);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&e);
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::EditableText);
        QAccessibleTextInterface *text = iface->textInterface();
        QVERIFY(text);
        const QString whole = QString::fromUtf8(e.rawText());
        QCOMPARE(text->characterCount(), whole.size());
        QCOMPARE(text->text(0, text->characterCount()), whole);
        // The end offset is exclusive: "// " takes characters 0 to 2 and the word takes 3 to 8.
        QCOMPARE(text->text(3, 9), QStringLiteral("привет"));
        QCOMPARE(iface->text(QAccessible::Value), whole);

        e.setCursorPosition(2, 12); // after `"` on the third line
        // Two lines of 9 and 6 characters with a break after each, then 12 on the third line: 29.
        // In bytes the first line alone would take 15.
        QCOMPARE(text->cursorPosition(), 9 + 1 + 6 + 1 + 12);
        text->setCursorPosition(5); // between "пр" and "ивет"
        // Character 5 is byte 7: three ASCII characters of one byte and two Cyrillic letters of
        // two bytes each.
        QCOMPARE(e.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), 3L + 4);

        int start = -1;
        int end = -1;
        QCOMPARE(text->textAtOffset(12, QAccessible::LineBoundary, &start, &end), QStringLiteral("int x;\n"));
        // The second line starts after 9 characters and a break. Its end, 17, takes in its own
        // break, as the text returned does.
        QCOMPARE(start, 10);
        QCOMPARE(end, 17);

        text->setSelection(0, 3, 9);
        text->selection(0, &start, &end);
        QCOMPARE(std::make_pair(start, end), std::make_pair(3, 9));
        QCOMPARE(e.selectedText(), QStringLiteral("привет"));
    }

    void typingAndDeletingAreAnnouncedAtCharacterOffsets()
    {
        Editor e(Profile::byName("linux"));
        new EditorAccessibility(e);
        g_watched = &e;
        e.setLines(kLines);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        e.setCursorPosition(0, 9); // end of "// привет" (QScintilla counts characters here)
        QApplication::processEvents();
        // Drops the events caused by setLines() and by placing the caret, so the counts below
        // cover only the typing.
        g_seen.clear();

        // The letter travels as the event's text with key code 0, since it does not fit the single
        // char that QTest::keyClick() takes.
        QKeyEvent letter(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("ё"));
        QApplication::sendEvent(&e, &letter);
        QCOMPARE(e.line(0), QByteArray("// приветё"));
        QTest::keyClick(&e, Qt::Key_Backspace);
        e.setCursorPosition(2, 0);
        // Waits for the caret event of the third line's start, 9 + 1 + 6 + 1 = 17. The list is
        // tested for emptiness first because last() needs an element.
        QTRY_VERIFY(!seenOf(QAccessible::TextCaretMoved).isEmpty()
                    && seenOf(QAccessible::TextCaretMoved).last().offset == 17);

        const QList<Seen> inserted = seenOf(QAccessible::TextInserted);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted[0].offset, 9);
        QCOMPARE(inserted[0].text, QStringLiteral("ё"));
        const QList<Seen> removed = seenOf(QAccessible::TextRemoved);
        QCOMPARE(removed.size(), 1);
        // The letter was inserted and removed at the same character offset, 9, where a byte offset
        // would be 15.
        QCOMPARE(removed[0].offset, 9);
        QCOMPARE(removed[0].text, QStringLiteral("ё"));

        // A change of many lines, made by a command, is one event.
        g_seen.clear();
        e.replaceLine(1, "int y = 0;");
        // Delivers the pending change now, so the check can follow without a turn of the event
        // loop.
        e.flushChanges();
        const QList<Seen> replaced = seenOf(QAccessible::TextInserted);
        QCOMPARE(replaced.size(), 1);
        QCOMPARE(replaced[0].offset, 10);
        QCOMPARE(replaced[0].text, QStringLiteral("int y = 0;"));
    }

    void nothingIsAnnouncedWithoutAClient()
    {
        // Takes back what init() set, before the editor exists, so it never sees an active client.
        QAccessible::setActive(false);
        Editor e(Profile::byName("linux"));
        new EditorAccessibility(e);
        // Watched all the same, so an empty list means nothing was announced and not that the
        // filter dropped it.
        g_watched = &e;
        e.setLines(kLines);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        e.setCursorPosition(0, 0);
        QTest::keyClicks(&e, QStringLiteral("ab"));
        QApplication::processEvents();
        QVERIFY(g_seen.isEmpty());
        // Shows that the typing did reach the editor; otherwise the empty list above would prove
        // nothing.
        QCOMPARE(e.line(0), QByteArray("ab// привет"));
    }
};

QTEST_MAIN(EditorAccessibleTest)
#include "test_editor_accessible.moc"
