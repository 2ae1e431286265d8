#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QPlainTextEdit;

namespace kelda {

class Editor;

// A line said in the output pane, which may name a place in the source.
struct OutputLine {
    QString text;
    int line = -1;   // counted from 0; -1: leads nowhere
    int column = -1; // characters into the line; -1: the line's start
};

// Lines of the output pane that lead to a place in the editor: a
// double-click or Enter on one puts the caret there. They lead there as long
// as the pane shows them; a command that clears the pane ends that.
class OutputPlaces : public QObject {
    Q_OBJECT

public:
    OutputPlaces(QPlainTextEdit &pane, Editor &editor);

    // Puts the lines below what the pane shows.
    void say(const QList<OutputLine> &lines);
    // Goes to the place of that line of the pane, counted from 0; false
    // when it names none.
    bool go(int paneLine);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Placed {
        int paneLine;
        OutputLine line;
    };

    QPlainTextEdit &m_pane;
    Editor &m_editor;
    QList<Placed> m_placed;
};

} // namespace kelda
