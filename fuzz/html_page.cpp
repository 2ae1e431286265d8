// The HTML export on any source: the page holds the head, one line per
// source line and the end; in the body no markup comes from the source (every
// tag is one of the page's own spans), and reading the character references
// back gives every source line, and the title, byte for byte.
#include "fuzz_check.h"

#include "documents/rules/html_page.h"
#include "base/rules/lines.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace kelda;

namespace {

const QByteArray preOpen = "<pre><font face=\"Courier New, monospace\" size=\"3\">";
const QByteArray preClose = "</font></pre>";

// The text of one body line, the page's own spans taken out and the
// character references read back.
QByteArray textOf(QByteArrayView html)
{
    static const QByteArray spanOpen = "<span class=\"";
    static const QByteArray spanClose = "</span>";
    QByteArray out;
    for (qsizetype i = 0; i < html.size();) {
        const char c = html[i];
        if (c == '<') {
            if (html.sliced(i).startsWith(spanClose)) {
                i += spanClose.size();
                continue;
            }
            KELDA_FUZZ_CHECK(html.sliced(i).startsWith(spanOpen));
            qsizetype j = i + spanOpen.size();
            while (j < html.size() && html[j] >= 'a' && html[j] <= 'z')
                ++j;
            KELDA_FUZZ_CHECK(j > i + spanOpen.size() && html.sliced(j).startsWith("\">"));
            i = j + 2;
            continue;
        }
        KELDA_FUZZ_CHECK(c != '>' && c != '"' && c != '\'');
        if (c == '&') {
            static const struct {
                const char *reference;
                char text;
            } references[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};
            bool known = false;
            for (const auto &r : references) {
                if (html.sliced(i).startsWith(r.reference)) {
                    out.append(r.text);
                    i += qsizetype(std::strlen(r.reference));
                    known = true;
                    break;
                }
            }
            KELDA_FUZZ_CHECK(known);
            continue;
        }
        out.append(c);
        ++i;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    // The first line names the page, the rest is the source.
    const qsizetype firstBreak = input.indexOf('\n');
    const QByteArray titleBytes = firstBreak < 0 ? QByteArray() : input.left(firstBreak);
    const QString title = QString::fromUtf8(titleBytes);
    const QList<QByteArray> source = splitLines(firstBreak < 0 ? input : input.mid(firstBreak + 1));

    const QList<QByteArray> page = javaHtmlPage(source, 0xFFFFF0, title);

    qsizetype head = 0;
    while (head < page.size() && !page[head].startsWith("<body"))
        ++head;
    KELDA_FUZZ_CHECK(head < page.size());
    ++head;
    const qsizetype bodyLines = source.isEmpty() ? 1 : source.size();
    KELDA_FUZZ_CHECK(page.size() == head + bodyLines + 2);
    KELDA_FUZZ_CHECK(page[page.size() - 2] == "</body>" && page.last() == "</html>");

    for (qsizetype i = 0; i < bodyLines; ++i) {
        QByteArrayView line = page[head + i];
        if (i == 0) {
            KELDA_FUZZ_CHECK(line.startsWith(preOpen));
            line = line.sliced(preOpen.size());
        }
        if (i == bodyLines - 1) {
            KELDA_FUZZ_CHECK(line.endsWith(preClose));
            line.chop(preClose.size());
        }
        KELDA_FUZZ_CHECK(textOf(line) == (source.isEmpty() ? QByteArray() : source[i]));
    }

    for (const QByteArray &line : page.first(head)) {
        if (line.startsWith("<title>")) {
            KELDA_FUZZ_CHECK(line.endsWith("</title>"));
            KELDA_FUZZ_CHECK(textOf(QByteArrayView(line).sliced(7, line.size() - 15)) == title.toUtf8());
        }
    }
    return 0;
}
