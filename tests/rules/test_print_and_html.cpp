// The printout's page breaks and the HTML page of the export.
#include "documents/rules/html_page.h"
#include "documents/rules/print_layout.h"
#include "java/rules/java_tokenizer.h"

#include <QRegularExpression>
#include <QTest>

using namespace kelda;

using Lines = QList<QByteArray>;

class PrintAndHtml : public QObject {
    Q_OBJECT

    static QByteArray body(const Lines &page)
    {
        const QByteArray all = page.join('\n');
        const qsizetype from = all.indexOf("<pre>");
        const qsizetype to = all.indexOf("</pre>");
        return all.mid(from, to + 6 - from);
    }

private slots:
    void pageBreaks_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("lineHeight");
        QTest::addColumn<int>("pageEnd");
        QTest::addColumn<QList<int>>("pageStarts");
        // From y = 100, 10 high: tops at 100 … 190; after the tenth line y is 200.
        QTest::newRow("no lines, no pages") << 0 << 10 << 200 << QList<int>{};
        QTest::newRow("one line") << 1 << 10 << 200 << QList<int>{0};
        QTest::newRow("nine lines fit") << 9 << 10 << 200 << QList<int>{0};
        QTest::newRow("exactly full: no blank page after") << 10 << 10 << 200 << QList<int>{0};
        QTest::newRow("one more starts a page") << 11 << 10 << 200 << QList<int>{0, 10};
        QTest::newRow("three pages") << 25 << 10 << 200 << QList<int>{0, 10, 20};
        // The ninth line starts at 188, above the end at 197, and reaches past it.
        QTest::newRow("last line may reach past the end") << 12 << 11 << 197 << QList<int>{0, 9};
        QTest::newRow("page smaller than the top margin: a line a page") << 3 << 10 << 50 << QList<int>{0, 1, 2};
        QTest::newRow("zero height counts as one") << 3 << 0 << 102 << QList<int>{0, 2};
    }
    void pageBreaks()
    {
        QFETCH(int, lines);
        QFETCH(int, lineHeight);
        QFETCH(int, pageEnd);
        QFETCH(QList<int>, pageStarts);
        const PrintLayout layout = paginate(lines, lineHeight, pageEnd);
        QCOMPARE(layout.pageStarts, pageStarts);
        if (!pageStarts.isEmpty()) {
            QCOMPARE(layout.lineTop(pageStarts.constLast(), layout.pageCount() - 1), PrintLayout::kTop);
            // Every line starts above the page end, or is the first of its page.
            for (int page = 0; page < layout.pageCount(); ++page) {
                const int end = page + 1 < layout.pageCount() ? pageStarts[page + 1] : lines;
                for (int i = pageStarts[page] + 1; i < end; ++i)
                    QVERIFY(layout.lineTop(i, page) < pageEnd);
            }
        }
    }

    void pageHead()
    {
        const Lines page = javaHtmlPage({"int x;"}, 0xF0F0F0, "File_export_html");
        const QByteArray all = page.join('\n');
        QVERIFY(all.startsWith("<!DOCTYPE html>\n<html>\n<head>\n"));
        QVERIFY(all.contains("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"));
        QVERIFY(all.contains("<title>File_export_html</title>"));
        QVERIFY(all.contains("<body bgcolor=\"#F0F0F0\" text=\"#000000\">"));
        QVERIFY(all.contains("<pre><font face=\"Courier New, monospace\" size=\"3\">"));
        QVERIFY(all.endsWith("</font></pre>\n</body>\n</html>"));
        QCOMPARE(htmlColour(0x0A0B0C), QByteArray("#0A0B0C"));
    }

    void tokensInTheirColours()
    {
        const Lines source{
            "@Override",
            "public void f() { // note",
            "  String s = \"hi\"; int n = 42;",
            "  /* one",
            "     two */ return;",
        };
        const Lines page = javaHtmlPage(source, 0xFFFFFF, "t");
        // The head defines each kind's class with the editor's colour and style.
        const QList<QPair<TokenKind, QByteArray>> rules{
            {TokenKind::Keyword, ".keyword { color: #0000FF; font-weight: bold; }"},
            {TokenKind::Annotation, ".annotation { color: #800000; }"},
            {TokenKind::Comment, ".comment { color: #008000; font-style: italic; }"},
            {TokenKind::String, ".string { color: #008000; }"},
            {TokenKind::Number, ".number { color: #FF0000; }"},
        };
        for (const auto &[kind, rule] : rules) {
            QVERIFY2(page.contains(rule), rule.constData());
            const TokenStyle &style = javaTokenStyle(kind); // the same table as the editor's
            QVERIFY(rule.contains(htmlColour(style.rgb)));
            QCOMPARE(rule.contains("bold"), style.bold);
            QCOMPARE(rule.contains("italic"), style.italic);
        }
        QVERIFY(!page.join('\n').contains(".identifier")); // drawn in the default colour
        const QByteArray pre = body(page);
        QVERIFY(pre.contains("<span class=\"annotation\">@Override</span>"));
        // Neighbouring keywords share one span, with the blank between them.
        QVERIFY(pre.contains("<span class=\"keyword\">public void</span> f"));
        QVERIFY(pre.contains("<span class=\"comment\">// note</span>"));
        QVERIFY(pre.contains("<span class=\"string\">&quot;hi&quot;</span>"));
        QVERIFY(pre.contains("<span class=\"number\">42</span>"));
        // A block comment keeps its colour on every line, each line closed.
        QVERIFY(pre.contains("<span class=\"comment\">/* one</span>\n"));
        QVERIFY(pre.contains("\n<span class=\"comment\">     two */</span> <span class=\"keyword\">return</span>"));
        // Identifiers and blanks go without markup.
        QVERIFY(pre.contains("\n  String s "));
    }

    // With the page's own tags taken out, what is left is the source, every
    // markup character written as a reference.
    void markupStaysText()
    {
        const Lines source{"String h = \"<b>&amp;</b>\"; // a<b && c>d 'q'", "</pre><script>x</script>", ""};
        const QByteArray page = body(javaHtmlPage(source, 0xFFFFFF, "t"));
        QString text = QString::fromUtf8(page);
        text.remove(QRegularExpression("<(/?span[^>]*|/?pre|/?font[^>]*)>"));
        QVERIFY(!text.contains('<') && !text.contains('>') && !text.contains('"') && !text.contains('\''));
        QCOMPARE(text, QString("String h = &quot;&lt;b&gt;&amp;amp;&lt;/b&gt;&quot;; // a&lt;b &amp;&amp; c&gt;d &#39;q&#39;\n"
                                  "&lt;/pre&gt;&lt;script&gt;x&lt;/script&gt;\n"));
        QCOMPARE(page.count("</pre>"), 1);
        const Lines titled = javaHtmlPage({}, 0, "a<b>&\"");
        QVERIFY(titled.contains("<title>a&lt;b&gt;&amp;&quot;</title>"));
    }

    void linesAndBytesKept()
    {
        // Empty lines stay lines; bytes outside ASCII pass unchanged.
        const Lines source{"int a;", "", "  // \xd0\xbf\xd1\x80\xcf"};
        const Lines page = javaHtmlPage(source, 0xFFFFFF, "t");
        const QByteArray pre = body(page);
        QCOMPARE(pre.count('\n'), 2);
        QVERIFY(pre.contains("\xd0\xbf\xd1\x80\xcf"));
        QVERIFY(pre.startsWith("<pre><font face=\"Courier New, monospace\" size=\"3\">" + QByteArray("<span")));
    }

    void finalCtrlZIsABlankAsInTheEditor()
    {
        // A Ctrl-Z ending the text is ignored by Java; inside the text it is an error.
        const QByteArray last = body(javaHtmlPage({"int a;", "int b;\x1a"}, 0xFFFFFF, "t"));
        QVERIFY(!last.contains("class=\"invalid\""));
        const QByteArray inner = body(javaHtmlPage({"int a;\x1a", "int b;"}, 0xFFFFFF, "t"));
        QVERIFY(inner.contains("class=\"invalid\""));
    }

    void emptyEditorGivesAPageWithoutText()
    {
        const Lines page = javaHtmlPage({}, 0xFFFFFF, "File_export_html");
        QVERIFY(page.contains("<pre><font face=\"Courier New, monospace\" size=\"3\"></font></pre>"));
        QVERIFY(page.contains("<title>File_export_html</title>"));
    }
};

QTEST_APPLESS_MAIN(PrintAndHtml)
#include "test_print_and_html.moc"
