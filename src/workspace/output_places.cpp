#include "workspace/output_places.h"

#include "editor/editor.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>

namespace kelda {

OutputPlaces::OutputPlaces(QPlainTextEdit &pane, Editor &editor) : QObject(&pane), m_pane(pane), m_editor(editor)
{
    pane.installEventFilter(this);
    pane.viewport()->installEventFilter(this);
}

void OutputPlaces::say(const QList<OutputLine> &lines)
{
    if (lines.isEmpty())
        return;
    QString text = m_pane.toPlainText();
    const bool empty = text.isEmpty();
    // Block numbers start at 0, so the block count is the number of the next line. Text "a\nb\n"
    // has three blocks, the last one empty; the first new line fills it and gets number 2. "a\nb"
    // has two, and the added newline makes the new line number 2 as well.
    int paneLine = empty ? 0 : m_pane.document()->blockCount();
    if (!empty && text.endsWith(QLatin1Char('\n')))
        --paneLine;
    else if (!empty)
        text += QLatin1Char('\n');
    // Places said before and no longer shown lead nowhere.
    m_placed.clear();
    const int firstSaid = paneLine;
    QStringList said;
    for (const OutputLine &line : lines) {
        // A line of the pane is one line of text.
        QString shown = line.text;
        // A newline left inside would add a block and shift the number of every later line away
        // from its recorded place.
        shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
        said.append(shown);
        if (line.line >= 0)
            m_placed.append({paneLine, OutputLine{shown, line.line, line.column}});
        ++paneLine;
    }
    m_pane.setPlainText(text + said.join(QLatin1Char('\n')));
    // The pane is low: the first line said is the one in view.
    m_pane.setTextCursor(QTextCursor(m_pane.document()->findBlockByNumber(firstSaid)));
    m_pane.ensureCursorVisible();
}

// Scrolled, the pane's rows start at its top edge; the document's margin
// stays below the last one.
int OutputPlaces::visibleLines() const
{
    const int room = m_pane.viewport()->height() - int(m_pane.document()->documentMargin());
    return std::max(1, room / std::max(1, m_pane.fontMetrics().lineSpacing()));
}

void OutputPlaces::showFrom(int paneLine)
{
    const QTextBlock target = m_pane.document()->findBlockByNumber(paneLine);
    if (!target.isValid())
        return;
    // The pane counts its scroll in rows, and a long line takes more than
    // one: the rows above are known once their lines are laid out.
    QAbstractTextDocumentLayout *layout = m_pane.document()->documentLayout();
    for (QTextBlock b = m_pane.document()->firstBlock(); b.isValid() && b != target; b = b.next())
        layout->blockBoundingRect(b);
    m_pane.setTextCursor(QTextCursor(target));
    m_pane.verticalScrollBar()->setValue(target.firstLineNumber());
}

bool OutputPlaces::go(int paneLine)
{
    const QTextBlock block = m_pane.document()->findBlockByNumber(paneLine);
    if (!block.isValid())
        return false;
    for (const Placed &p : std::as_const(m_placed)) {
        // The pane may have been cleared and filled again since.
        if (p.paneLine != paneLine || block.text() != p.line.text)
            continue;
        if (p.line.line >= m_editor.lineCount())
            return false;
        const auto send = [this](unsigned int message, long w, long l = 0) {
            return long(m_editor.SendScintilla(message, static_cast<unsigned long>(w), l));
        };
        const long start = send(QsciScintillaBase::SCI_POSITIONFROMLINE, p.line.line);
        const long end = send(QsciScintillaBase::SCI_GETLINEENDPOSITION, p.line.line);
        long position = start;
        if (p.line.column > 0) {
            // Characters, not bytes; past the line's end the caret stays at it.
            position = send(QsciScintillaBase::SCI_POSITIONRELATIVE, start, p.line.column);
            // SCI_POSITIONRELATIVE gives 0 when the count runs past the document's end, so 0 also
            // means the end of the line here.
            if (position <= 0 || position > end)
                position = end;
        }
        send(QsciScintillaBase::SCI_GOTOPOS, position);
        m_editor.setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

void OutputPlaces::addAction(const QString &line, std::function<void()> action)
{
    m_actions.insert(line, std::move(action));
}

bool OutputPlaces::runAction(const QString &line)
{
    const auto found = m_actions.constFind(line);
    if (found == m_actions.constEnd())
        return false;
    // A copy: the action may replace what the pane shows.
    const std::function<void()> action = found.value();
    action();
    return true;
}

bool OutputPlaces::activate(int paneLine)
{
    // When go() fails, even for a place past the editor's last line, the text is still tried as an
    // action.
    return go(paneLine) || runAction(m_pane.document()->findBlockByNumber(paneLine).text());
}

bool OutputPlaces::eventFilter(QObject *watched, QEvent *event)
{
    // Keys reach the pane itself but mouse events its viewport, hence two watched objects.
    // Returning true keeps the event from the pane; a line that leads nowhere gets the usual
    // handling.
    if (event->type() == QEvent::KeyPress && watched == &m_pane) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return activate(m_pane.textCursor().blockNumber());
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == m_pane.viewport()) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            return activate(m_pane.cursorForPosition(mouse->position().toPoint()).blockNumber());
    }
    return false;
}

} // namespace kelda
