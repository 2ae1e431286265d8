#include "editor/java_lexer.h"

#include <Qsci/qsciscintilla.h>

#include <QByteArrayView>
#include <QColor>

#include <algorithm>
#include <cstring>

namespace kelda {

namespace {

using Sci = QsciScintillaBase;

bool isStyle(int style)
{
    return style >= 0 && style < kTokenKindCount;
}

LineState toLineState(long stored)
{
    return LineState::fromBits(static_cast<std::uint32_t>(stored));
}

}  // namespace

// Where styling stands while styleText() walks down the document.
struct JavaLexer::Cursor {
    long line;            // document line about to be styled
    LineState state;      // state that line enters with
    bool lastChanged;     // the last styled line left another state than before
};

JavaLexer::JavaLexer(QObject *parent)
    : QsciLexerCustom(parent)
{
    // Courier New as the editor shows it; the editor replaces it through
    // setBaseFont(). QScintilla takes font sizes in points.
    m_baseFont = QFont(QStringLiteral("Courier New"), 11);
    m_baseFont.setStyleHint(QFont::TypeWriter);
    m_baseFont.setFixedPitch(true);
    setDefaultFont(m_baseFont);
    setDefaultColor(QColor(QRgb(javaTokenStyle(TokenKind::Default).rgb)));
    setDefaultPaper(QColor(QRgb(kJavaPaperRgb)));
}

JavaLexer::~JavaLexer() = default;

void JavaLexer::setEditor(QsciScintilla *newEditor)
{
    if (QsciScintilla *old = editor(); old && old != newEditor)
        old->SendScintilla(Sci::SCI_SETCHARSDEFAULT);
    QsciLexerCustom::setEditor(newEditor);
    if (newEditor) {
        // In UTF-8 mode Scintilla classifies non-ASCII characters itself
        // (letters and digits are word characters); the bytes >= 0x80 listed
        // here count when the editor shows single bytes.
        static const QByteArray wordBytes = [] {
            QByteArray b;
            for (int c = 1; c < 256; ++c) {
                if (isJavaIdentifierByte(static_cast<unsigned char>(c)))
                    b.append(static_cast<char>(c));
            }
            return b;
        }();
        newEditor->SendScintilla(Sci::SCI_SETWORDCHARS, static_cast<uintptr_t>(0), wordBytes.constData());
    }
}

const char *JavaLexer::language() const
{
    return "Java";
}

QString JavaLexer::description(int style) const
{
    return isStyle(style) ? QString::fromLatin1(tokenKindName(static_cast<TokenKind>(style)))
                          : QString();
}

const char *JavaLexer::wordCharacters() const
{
    // The ASCII part of isJavaIdentifierByte(); Scintilla treats the bytes of
    // non-ASCII characters as word characters by itself.
    return "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_$";
}

int JavaLexer::braceStyle() const
{
    // Brackets in strings and comments are not matched.
    return static_cast<int>(TokenKind::Symbol);
}

QColor JavaLexer::defaultColor(int style) const
{
    if (!isStyle(style))
        return QsciLexerCustom::defaultColor(style);
    return QColor(QRgb(javaTokenStyle(static_cast<TokenKind>(style)).rgb));
}

QColor JavaLexer::defaultPaper(int style) const
{
    Q_UNUSED(style);
    return QColor(QRgb(kJavaPaperRgb));
}

QFont JavaLexer::defaultFont(int style) const
{
    return styledFont(style);
}

QFont JavaLexer::styledFont(int style) const
{
    QFont f = m_baseFont;
    if (isStyle(style)) {
        const TokenStyle &ts = javaTokenStyle(static_cast<TokenKind>(style));
        f.setBold(ts.bold);
        f.setItalic(ts.italic);
    }
    return f;
}

void JavaLexer::setBaseFont(const QFont &font)
{
    m_baseFont = font;
    setDefaultFont(font);
    for (int style = 0; style < kTokenKindCount; ++style)
        setFont(styledFont(style), style);
}

const char *JavaLexer::rangePointer(long position, long length) const
{
    // SCI_GETRANGEPOINTER only moves the gap when the range straddles it, but
    // its result comes back as a long, which cannot hold a pointer on 64-bit
    // Windows; there the whole-document pointer (which moves the gap to the
    // end) is the safe choice.
    if constexpr (sizeof(long) >= sizeof(void *)) {
        return reinterpret_cast<const char *>(
            editor()->SendScintilla(Sci::SCI_GETRANGEPOINTER, static_cast<unsigned long>(position),
                                    length));
    } else {
        return static_cast<const char *>(
                   editor()->SendScintillaPtrResult(Sci::SCI_GETCHARACTERPOINTER))
            + position;
    }
}

// Styles whole lines of text[0 .. length) into styles[0 ..), starting at
// cursor.line, storing each line's leaving state as its Scintilla line state.
// With untilSettled, stops after the first line that leaves the state it left
// before. atTextEnd says that the text given ends the document. Returns the
// number of bytes styled.
long JavaLexer::styleLines(const char *text, long length, unsigned char *styles, Cursor &cursor,
                           bool untilSettled, bool atTextEnd) const
{
    QsciScintilla *ed = editor();
    long pos = 0;
    while (pos < length) {
        const char *line = text + pos;
        const long rest = length - pos;
        const auto *lf = static_cast<const char *>(std::memchr(line, '\n', rest));
        const long beforeLf = lf ? lf - line : rest;
        const auto *cr = static_cast<const char *>(std::memchr(line, '\r', beforeLf));
        const long textLength = cr ? cr - line : beforeLf;
        long breakLength = 0;
        if (cr)
            breakLength = (textLength + 1 < rest && line[textLength + 1] == '\n') ? 2 : 1;
        else if (lf)
            breakLength = 1;

        // The text's last line ends without a break; a Ctrl-Z there is ignored.
        const bool lastLine = breakLength == 0 && atTextEnd;
        cursor.state =
            styleJavaLine(QByteArrayView(line, textLength), cursor.state, styles + pos, lastLine);
        std::memset(styles + pos + textLength, static_cast<int>(TokenKind::Default),
                    static_cast<std::size_t>(breakLength));
        pos += textLength + breakLength;

        const long leaving = static_cast<long>(cursor.state.bits());
        cursor.lastChanged = ed->SendScintilla(Sci::SCI_GETLINESTATE, cursor.line) != leaving;
        if (cursor.lastChanged)
            ed->SendScintilla(Sci::SCI_SETLINESTATE, cursor.line, leaving);
        ++cursor.line;
        if (untilSettled && !cursor.lastChanged)
            break;
    }
    return pos;
}

void JavaLexer::styleText(int start, int end)
{
    QsciScintilla *ed = editor();
    if (!ed)
        return;
    const long docLength = ed->SendScintilla(Sci::SCI_GETLENGTH);
    const long requestEnd = std::min<long>(end, docLength);
    if (start < 0 || start >= requestEnd)
        return;

    const long firstLine = ed->SendScintilla(Sci::SCI_LINEFROMPOSITION, start);
    const long first = ed->SendScintilla(Sci::SCI_POSITIONFROMLINE, firstLine);
    const long lastLine = ed->SendScintilla(Sci::SCI_LINEFROMPOSITION, requestEnd - 1);
    long rangeEnd = ed->SendScintilla(Sci::SCI_POSITIONFROMLINE, lastLine + 1);
    if (rangeEnd < 0 || rangeEnd > docLength)
        rangeEnd = docLength;

    Cursor cursor{firstLine,
                  firstLine > 0 ? toLineState(ed->SendScintilla(Sci::SCI_GETLINESTATE, firstLine - 1))
                                : LineState::Normal,
                  false};

    const long rangeLength = rangeEnd - first;
    if (m_styles.size() < static_cast<std::size_t>(rangeLength))
        m_styles.resize(static_cast<std::size_t>(rangeLength));
    long styled = styleLines(rangePointer(first, rangeLength), rangeLength, m_styles.data(),
                             cursor, false, rangeEnd == docLength);

    // The last requested line leaves another state than before: the lines
    // below were styled for the old state, so go on until they agree again.
    if (cursor.lastChanged && rangeEnd < docLength) {
        const long restLength = docLength - rangeEnd;
        if (m_styles.size() < static_cast<std::size_t>(rangeLength + restLength))
            m_styles.resize(static_cast<std::size_t>(rangeLength + restLength));
        styled += styleLines(rangePointer(rangeEnd, restLength), restLength,
                             m_styles.data() + styled, cursor, true, true);
    }

    startStyling(static_cast<int>(first));
    ed->SendScintilla(Sci::SCI_SETSTYLINGEX, static_cast<uintptr_t>(styled),
                      reinterpret_cast<const char *>(m_styles.data()));
}

}  // namespace kelda
