#pragma once

#include "editor/editor_attachment.h"

#include <QString>

namespace kelda {

// Where the caret stands, as the status line shows it: "Строка 12, столбец
// 8", and how many characters are selected when some are. The column counts
// as the editor draws (a tab to its stop) and goes on past the line's end
// where the caret does.
//
// On the typing path it reads what the editor has just found for itself
// (the caret's line and column); the column is counted again only when an
// edit before the caret left the caret where it was.
class CaretStatus : public EditorAttachment {
    Q_OBJECT

public:
    explicit CaretStatus(Editor &editor);

    const QString &text() const { return m_text; }

signals:
    void changed(const QString &text);

private:
    void textChanged(const TextChange &change) override;
    void textTaken() override;
    void onCaretMoved(int line, int column);
    void onUpdateUi(int updated);
    void update();

    int m_line = 0;
    int m_column = 0;   // columns from the line's start
    bool m_stale = false;
    QString m_text;
};

} // namespace kelda
