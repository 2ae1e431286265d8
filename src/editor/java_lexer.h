#pragma once

// Java colouring for the QScintilla editor, over kelda's own tokenizer.
//
// Style numbers are the TokenKind values; colours and font styles come from
// kJavaTokenStyles, so the editor and the HTML export look the same. The
// lexer is a container lexer: QScintilla asks for styling through
// SCN_STYLENEEDED and styleText() answers with whole lines. Each line's
// Scintilla line state (SCI_SETLINESTATE) holds the LineState the line
// leaves (LineState::bits(): the lexical mode and the context that decides
// contextual keywords), which is how styling resumes in the middle of a
// document.

#include "java/rules/java_tokenizer.h"

#include <Qsci/qscilexercustom.h>

#include <QFont>

#include <vector>

namespace kelda {

class JavaLexer : public QsciLexerCustom
{
    Q_OBJECT

public:
    explicit JavaLexer(QObject *parent = nullptr);
    ~JavaLexer() override;

    // Styles whole lines from the one containing `start` through the one
    // containing `end - 1`, and further while a line leaves a different state
    // than it did before (so opening a comment re-colours the lines below).
    void styleText(int start, int end) override;

    // Also makes the editor's word moves and double-click selection follow
    // isJavaIdentifierByte() (SCI_SETWORDCHARS), and restores the defaults
    // when the lexer is detached.
    void setEditor(QsciScintilla *editor) override;

    const char *language() const override;
    QString description(int style) const override;
    const char *wordCharacters() const override;
    int braceStyle() const override;

    QColor defaultColor(int style) const override;
    QColor defaultPaper(int style) const override;
    QFont defaultFont(int style) const override;

    // Sets the font of every style to `font`, keeping each kind's bold and
    // italic, and makes it the lexer's default font.
    void setBaseFont(const QFont &font);
    QFont baseFont() const { return m_baseFont; }

private:
    struct Cursor;
    long styleLines(const char *text, long length, unsigned char *styles, Cursor &cursor,
                    bool untilSettled, bool atTextEnd) const;
    const char *rangePointer(long position, long length) const;
    QFont styledFont(int style) const;

    QFont m_baseFont;
    std::vector<unsigned char> m_styles;  // reused between calls
};

}  // namespace kelda
