#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class QPlainTextEdit;

namespace kelda {

// Lines of the output pane that do something: a double-click on such a line,
// or Enter with the cursor in it, runs its action. A line is known by its
// text, so it keeps its action however the pane's text is put together.
class OutputLineActions : public QObject {
    Q_OBJECT

public:
    explicit OutputLineActions(QPlainTextEdit &pane);
    void add(const QString &line, std::function<void()> action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool run(const QString &line);

    QPlainTextEdit &m_pane;
    QHash<QString, std::function<void()>> m_actions;
};

} // namespace kelda
