#include "edit_commands/brace_indent.h"

#include "edit_commands/rules/indent_rules.h"
#include "editor/editor.h"

namespace kelda {

namespace {

using Sci = QsciScintillaBase;

} // namespace

BraceIndent::BraceIndent(Editor &editor) : EditorAttachment(editor)
{
    // After the editor's own handler, which has kept the line's indent.
    connect(&editor, &QsciScintillaBase::SCN_CHARADDED, this, &BraceIndent::onCharAdded);
}

// Only the keys that matter here read anything of the text, and only the
// caret's line and the one above it.
void BraceIndent::onCharAdded(int ch)
{
    if (ch != '\n' && ch != '\r' && ch != '}')
        return;
    const long caret = send(Sci::SCI_GETCURRENTPOS);
    if (ch == '}') {
        alignClosingBrace(int(caret) - 1);
        return;
    }
    // CR LF comes as two characters; the second time the indent is already
    // right and nothing changes.
    const int line = int(send(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret)));
    if (line > 0)
        indentNewLine(line);
}

void BraceIndent::indentNewLine(int line)
{
    const Editor &e = editor();
    const int previous = line - 1;
    const LineState entering =
        previous > 0 ? LineState::fromBits(std::uint32_t(send(Sci::SCI_GETLINESTATE, static_cast<unsigned long>(previous - 1))))
                     : LineState::Normal;
    const auto indentOf = [this](int l) { return int(send(Sci::SCI_GETLINEINDENTATION, static_cast<unsigned long>(l))); };
    const int indent = indentAfterEnter(e.line(previous), entering, indentOf(previous), e.line(line), indentOf(line),
                                        e.tabWidth());
    setIndent(line, indent);
}

void BraceIndent::alignClosingBrace(int bracePosition)
{
    const int line = int(send(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(bracePosition)));
    const long lineStart = send(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    if (!braceIsFirstOnLine(editor().line(line), bracePosition - lineStart))
        return;
    // The brace just typed is coloured first, so that the match skips the
    // braces of strings and comments as the colouring sees them.
    send(Sci::SCI_COLOURISE, static_cast<unsigned long>(lineStart), long(bracePosition + 1));
    const long opening = send(Sci::SCI_BRACEMATCH, static_cast<unsigned long>(bracePosition));
    if (opening < 0)
        return;
    const long openingLine = send(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(opening));
    setIndent(line, int(send(Sci::SCI_GETLINEINDENTATION, static_cast<unsigned long>(openingLine))));
    // The caret stays just after the brace.
    send(Sci::SCI_GOTOPOS, static_cast<unsigned long>(send(Sci::SCI_GETLINEINDENTPOSITION, static_cast<unsigned long>(line)) + 1));
}

// The caret, standing in the line's indent, ends at the indent's end.
void BraceIndent::setIndent(int line, int columns)
{
    const auto l = static_cast<unsigned long>(line);
    if (int(send(Sci::SCI_GETLINEINDENTATION, l)) == columns)
        return;
    const long caret = send(Sci::SCI_GETCURRENTPOS);
    const bool caretInIndent = caret <= send(Sci::SCI_GETLINEINDENTPOSITION, l)
                               && caret >= send(Sci::SCI_POSITIONFROMLINE, l);
    send(Sci::SCI_SETLINEINDENTATION, l, long(columns));
    if (caretInIndent)
        send(Sci::SCI_GOTOPOS, static_cast<unsigned long>(send(Sci::SCI_GETLINEINDENTPOSITION, l)));
}

} // namespace kelda
