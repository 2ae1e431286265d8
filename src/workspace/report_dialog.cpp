/*
 * Shows a modal error box with a heading and a detail text, and returns which entry of the detail
 * the user picked. execReportDialog fills the text box, indents and colours its lines, sizes the
 * window and then blocks in exec. While it blocks, cursor moves repaint the band behind the
 * current entry, and an event filter turns Enter or a double-click into a chosen entry and closes
 * the dialog. All of this relies on the block numbers of the text box being the line numbers used
 * in the ReportDetail, so the text must stay as it was set.
 */
#include "workspace/report_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTextEdit>
#include <QTextBlockFormat>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextBlock>

#include <algorithm>

namespace kelda {

namespace {

// Remarks beside the tool's own words stand out in a colour of their own.
const QColor kAsideColour(0x1A, 0x4F, 0xA0);
const QColor kEntryBackground(0xFF, 0xF4, 0xC8);

// Goes to an entry on a double-click or Enter in the detail box.
class EntryActivation : public QObject {
public:
    EntryActivation(QTextEdit &box, const ReportDetail &detail, QDialog &dialog)
        : QObject(&box), m_box(box), m_detail(detail), m_dialog(dialog)
    {
        // Two filters, because key presses reach the text box itself while the mouse events of a
        // scroll area go to its viewport.
        box.installEventFilter(this);
        box.viewport()->installEventFilter(this);
    }

    // Stays -1 unless an entry is chosen; read after exec returns, while the box that owns this
    // object still exists.
    int activated = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && watched == &m_box) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                return activate(m_box.textCursor().blockNumber());
        } else if (event->type() == QEvent::MouseButtonDblClick && watched == m_box.viewport()) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // The position is relative to the viewport, as cursorForPosition expects. A wrapped
            // line is still one block, so a click on any of its rows gives the same number.
            return activate(m_box.cursorForPosition(mouse->position().toPoint()).blockNumber());
        }
        return false;
    }

private:
    // Swallows the event only when the line belongs to an entry; elsewhere entryAt is negative and
    // the event goes on to its usual handling.
    bool activate(int line)
    {
        const int entry = m_detail.entryAt(line);
        if (entry < 0)
            return false;
        activated = entry;
        m_dialog.accept();
        return true;
    }

    QTextEdit &m_box;
    const ReportDetail &m_detail;
    QDialog &m_dialog;
};

void colourAsides(QTextEdit &box, const QList<int> &lines)
{
    // Only the foreground is set, and merging leaves the other properties of the text, such as its
    // font, alone.
    QTextCharFormat aside;
    aside.setForeground(kAsideColour);
    for (int line : lines) {
        const QTextBlock block = box.document()->findBlockByNumber(line);
        if (!block.isValid())
            continue;
        QTextCursor c(block);
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        c.mergeCharFormat(aside);
    }
}

// A wrapped line goes on at its own indent, so an explanation or a javac
// detail line stays apart from the lines around it.
void hangIndents(QTextEdit &box)
{
    const QFontMetricsF metrics(box.font());
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        qreal indent = 0;
        for (const QChar c : text) {
            if (c == QLatin1Char(' '))
                indent += metrics.horizontalAdvance(QLatin1Char(' '));
            else if (c == QLatin1Char('\t'))
                indent += metrics.horizontalAdvance(QLatin1Char(' ')) * 8;
            else
                break;
        }
        // Lines without an indent need no margin, nor does one of blanks alone: four blanks
        // measure 4 widths against a size of 4. As a tab counts for eight, a tab with five letters
        // (8 against 6) is passed over too.
        if (indent <= 0 || indent >= text.size() * metrics.horizontalAdvance(QLatin1Char(' ')))
            continue;
        QTextBlockFormat format = block.blockFormat();
        // The negative text indent cancels the margin for the first row only. With four leading
        // blanks of 8 pixels the margin is 32: the first row starts at 0 and its own blanks carry
        // the text to 32, where the wrapped rows begin.
        format.setLeftMargin(indent);
        format.setTextIndent(-indent);
        QTextCursor(block).setBlockFormat(format);
    }
}

// Extra selections are painted without changing the document or the user's own selection. The new
// list replaces the former one, so an empty list clears the band when the cursor is outside the
// entries.
void highlightEntry(QTextEdit &box, const ReportDetail &detail)
{
    QList<QTextEdit::ExtraSelection> selections;
    const int entry = detail.entryAt(box.textCursor().blockNumber());
    if (entry >= 0) {
        const ReportEntry &e = detail.entries[entry];
        for (int line = e.firstLine; line < e.firstLine + e.lineCount; ++line) {
            QTextEdit::ExtraSelection s;
            // The whole line with its break, so each row it wraps into
            // carries the band to the box's edge.
            s.cursor = QTextCursor(box.document()->findBlockByNumber(line));
            s.cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            s.cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
            s.format.setBackground(kEntryBackground);
            s.format.setProperty(QTextFormat::FullWidthSelection, true);
            selections.append(s);
        }
    }
    box.setExtraSelections(selections);
}

} // namespace

int execReportDialog(QWidget *parent, const QString &text, const ReportDetail &detail)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("ErrorReport"));
    dialog.setWindowTitle(QApplication::applicationDisplayName());

    auto *icon = new QLabel(&dialog);
    const int iconSize = dialog.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &dialog);
    icon->setPixmap(dialog.style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, &dialog).pixmap(iconSize));
    icon->setAlignment(Qt::AlignTop);

    auto *heading = new QLabel(text, &dialog);
    heading->setObjectName(QStringLiteral("ErrorText"));
    // Plain text, so that a message holding something like List<String> is not taken for markup.
    heading->setTextFormat(Qt::PlainText);
    heading->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *box = new QTextEdit(&dialog);
    box->setObjectName(QStringLiteral("ErrorDetail"));
    box->setReadOnly(true);
    // Set after setReadOnly, which chooses interaction flags of its own. The keyboard flag lets
    // the arrow keys move the cursor from entry to entry.
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The desktop's fixed font, asked for as fixed pitch in so many words:
    // a desktop whose "monospace" family is not marked as such still picks a
    // fixed-pitch face for the columns of javac's carets.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setFixedPitch(true);
    fixed.setStyleHint(QFont::TypeWriter);
    box->setFont(fixed);
    box->setLineWrapMode(QTextEdit::WidgetWidth);
    box->setAcceptRichText(false);
    box->setPlainText(detail.text);
    // Needs the blocks made by setPlainText and the font set above, which it measures the blanks
    // with.
    hangIndents(*box);
    colourAsides(*box, detail.asideLines);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);

    auto *grid = new QGridLayout(&dialog);
    grid->addWidget(icon, 0, 0);
    grid->addWidget(heading, 0, 1);
    grid->addWidget(box, 1, 0, 1, 2);
    grid->addWidget(buttons, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);

    // About a hundred columns by twenty lines, within the screen.
    const QFontMetrics metrics(box->font());
    QSize size(metrics.horizontalAdvance(QLatin1Char('x')) * 100, metrics.lineSpacing() * 20);
    size += QSize(iconSize, heading->sizeHint().height() + buttons->sizeHint().height() + iconSize);
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QSize room = screen->availableSize() * 9 / 10;
        size = size.boundedTo(room);
    }
    // Wide enough for the title, the program's name, beside the frame's buttons.
    const QFontMetrics titleMetrics(QApplication::font("QMdiSubWindowTitleBar"));
    const int titleWidth = titleMetrics.horizontalAdvance(dialog.windowTitle()) + 8 * titleMetrics.height();
    // Applied after the limit to the screen, so the title's width wins over it.
    size.setWidth(std::max(size.width(), titleWidth));
    dialog.setMinimumWidth(std::min(titleWidth, size.width()));
    dialog.resize(size);

    EntryActivation *activation = nullptr;
    if (detail.entries.isEmpty()) {
        buttons->button(QDialogButtonBox::Ok)->setFocus();
    } else {
        activation = new EntryActivation(*box, detail, dialog);
        QObject::connect(box, &QTextEdit::cursorPositionChanged, box,
                         [box, &detail]() { highlightEntry(*box, detail); });
        if (detail.startEntry >= 0 && detail.startEntry < detail.entries.size()) {
            box->setTextCursor(QTextCursor(box->document()->findBlockByNumber(detail.entries[detail.startEntry].firstLine)));
            box->ensureCursorVisible();
        }
        // Called directly as well, because a cursor that is already at the start entry's line does
        // not move and so sends no signal.
        highlightEntry(*box, detail);
        box->setFocus();
    }
    dialog.exec();
    // The result of exec would not tell an activated entry from the OK button, since both accept
    // the dialog.
    return activation ? activation->activated : -1;
}

} // namespace kelda
