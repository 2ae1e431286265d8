/*
 * Turns Java source lines into a coloured HTML page by tokenizing each line in turn and wrapping
 * runs of tokens in spans. The style rules in the head and the spans in the body both take their
 * class from className and leave out the kinds isPlain accepts, so the two stay in step. The
 * tokenizer's state passes from one line to the next, so lines must be handled in order. Source
 * text and the title reach the page through appendHtmlEscaped.
 */
#include "documents/rules/html_page.h"

#include "java/rules/java_tokenizer.h"

#include <array>
#include <vector>

namespace kelda {

namespace {

// Kinds drawn in the default text colour and style need no markup.
bool isPlain(TokenKind kind)
{
    const TokenStyle &s = javaTokenStyle(kind);
    return s.rgb == 0x000000 && !s.bold && !s.italic;
}

// The class of a kind's spans: its name in lower case.
QByteArray className(TokenKind kind)
{
    return QByteArray(tokenKindName(kind)).toLower();
}

// One rule per coloured kind, from the colour table the editor uses.
QList<QByteArray> styleSheet()
{
    QList<QByteArray> rules;
    rules << "<style type=\"text/css\">";
    for (int k = 0; k < kTokenKindCount; ++k) {
        const auto kind = static_cast<TokenKind>(k);
        if (isPlain(kind))
            continue;
        const TokenStyle &s = javaTokenStyle(kind);
        QByteArray rule = "." + className(kind) + " { color: " + htmlColour(s.rgb) + ";";
        if (s.bold)
            rule += " font-weight: bold;";
        if (s.italic)
            rule += " font-style: italic;";
        rules << rule + " }";
    }
    rules << "</style>";
    return rules;
}

} // namespace

QByteArray htmlColour(std::uint32_t rgb)
{
    // Filled from the last digit back: the lowest four bits go to index 6, the next to index 5.
    // For 0x1A2B3C, i = 0 writes C at index 6 and i = 5 writes 1 at index 1. Bits above the lower
    // 24 are ignored.
    static const char digits[] = "0123456789ABCDEF";
    QByteArray out("#000000");
    for (int i = 0; i < 6; ++i)
        out[6 - i] = digits[(rgb >> (4 * i)) & 0xF];
    return out;
}

void appendHtmlEscaped(QByteArray &out, QByteArrayView text)
{
    // Start of the run not yet copied. For a<b, the step at i = 1 appends "a" and the reference,
    // then sets this to 2, and the tail "b" follows after the loop.
    qsizetype plainFrom = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char *reference = nullptr;
        switch (text[i]) {
        case '&': reference = "&amp;"; break;
        case '<': reference = "&lt;"; break;
        case '>': reference = "&gt;"; break;
        case '"': reference = "&quot;"; break;
        case '\'': reference = "&#39;"; break;
        default: continue;
        }
        out.append(text.sliced(plainFrom, i - plainFrom));
        out.append(reference);
        plainFrom = i + 1;
    }
    // When the text ends in an escaped character, plainFrom equals the size and this appends
    // nothing.
    out.append(text.sliced(plainFrom));
}

QList<QByteArray> javaHtmlPage(const QList<QByteArray> &sourceLines, std::uint32_t pageBackgroundRgb,
                               const QString &title)
{
    QList<QByteArray> page;
    page.reserve(sourceLines.size() + 12);
    page << "<!DOCTYPE html>"
         << "<html>"
         << "<head>"
         << "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">";
    QByteArray titleLine("<title>");
    appendHtmlEscaped(titleLine, title.toUtf8());
    titleLine += "</title>";
    page << titleLine << styleSheet() << "</head>"
         << "<body bgcolor=\"" + htmlColour(pageBackgroundRgb) + "\" text=\"#000000\">";

    const QByteArray preOpen = "<pre><font face=\"Courier New, monospace\" size=\"3\">";
    const QByteArray preClose = "</font></pre>";

    // Indexed by the kind's numeric value and built once, so the token loop only appends. Plain
    // kinds get an entry too, but it is not used.
    std::array<QByteArray, kTokenKindCount> spanOpen;
    for (int k = 0; k < kTokenKindCount; ++k)
        spanOpen[k] = "<span class=\"" + className(static_cast<TokenKind>(k)) + "\">";

    std::vector<Token> tokens;
    LineState state = LineState::Normal;
    for (qsizetype n = 0; n < sourceLines.size(); ++n) {
        const QByteArray &source = sourceLines[n];
        QByteArray line;
        line.reserve(source.size() + source.size() / 2 + 32);
        // The opening tags share the first source line; on a line of their own they would show as
        // a blank line above the text.
        if (n == 0)
            line += preOpen;
        tokens.clear();
        // Whatever this line leaves open goes into the next call through state. The last argument
        // is true for the final line alone.
        state = tokenizeJavaLine(source, state, tokens, n + 1 == sourceLines.size());
        // Neighbouring tokens of one kind share one span, with the blanks
        // between them; blanks at a span's edge stay outside it.
        TokenKind open = TokenKind::Default; // Default: no span open
        // Default text seen but not yet written, held back until the next token tells whether it
        // falls inside a span or between two.
        QByteArrayView blanks;
        for (const Token &t : tokens) {
            const QByteArrayView text = QByteArrayView(source).sliced(t.start, t.length);
            if (t.kind == TokenKind::Default) {
                // Joining only lengthens the first view over the source bytes, so it relies on
                // consecutive tokens touching without a gap.
                blanks = blanks.isEmpty() ? text : QByteArrayView(blanks.data(), blanks.size() + text.size());
                continue;
            }
            // Closing before the blanks are written keeps them outside the span. Two keywords with
            // a blank between them share one span; a keyword followed by another kind ends its
            // span before the blank.
            if (open != TokenKind::Default && open != t.kind) {
                line += "</span>";
                open = TokenKind::Default;
            }
            appendHtmlEscaped(line, blanks);
            blanks = QByteArrayView();
            // A plain token opens nothing, so open stays Default and its text goes in bare.
            if (open == TokenKind::Default && !isPlain(t.kind)) {
                line += spanOpen[static_cast<unsigned char>(t.kind)];
                open = t.kind;
            }
            appendHtmlEscaped(line, text);
        }
        if (open != TokenKind::Default)
            line += "</span>";
        appendHtmlEscaped(line, blanks);
        if (n == sourceLines.size() - 1)
            line += preClose;
        page << line;
    }
    // The loop wrote no tags for an empty source, so both go on one line here.
    if (sourceLines.isEmpty())
        page << preOpen + preClose;

    page << "</body>" << "</html>";
    return page;
}

} // namespace kelda
