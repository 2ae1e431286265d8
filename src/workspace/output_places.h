#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QPlainTextEdit;

namespace kelda {

class Editor;

// A line said in the output pane, which may name a place in the source.
struct OutputLine {
    QString text;
    int line = -1;   // counted from 0; -1: leads nowhere
    int column = -1; // characters into the line; -1: the line's start
};

// Lines of the output pane that do something on a double-click or Enter.
// A line that names a place in the editor puts the caret there, as long as
// the pane shows it (a command that clears the pane ends that). A line given
// an action runs it; such a line is known by its text, so it keeps its
// action however the pane's text is put together.
class OutputPlaces : public QObject {
    Q_OBJECT

public:
    OutputPlaces(QPlainTextEdit &pane, Editor &editor);

    // Puts the lines below what the pane shows.
    void say(const QList<OutputLine> &lines);
    // Goes to the place of that line of the pane, counted from 0; false
    // when it names none.
    bool go(int paneLine);
    // How many lines the pane shows at once; at least one.
    int visibleLines() const;
    // Scrolls the pane so that this line of it, counted from 0, is the top
    // one in view, as far as the lines below it reach; the pane's cursor goes
    // there too, so Enter on it goes to its place.
    void showFrom(int paneLine);
    // Gives the line with this text an action.
    void addAction(const QString &line, std::function<void()> action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool activate(int paneLine);
    bool runAction(const QString &line);

    struct Placed {
        int paneLine;
        OutputLine line;
    };

    QPlainTextEdit &m_pane;
    Editor &m_editor;
    QList<Placed> m_placed;
    QHash<QString, std::function<void()>> m_actions;
};

} // namespace kelda
