#pragma once

#include "editor/editor_attachment.h"

#include <QList>
#include <QString>
#include <utility>

namespace kelda {

// Where javac found fault with the source, shown in the editor after a
// compile (the errors of a failed one, the warnings of one that worked): a sign in the gutter at the line, the place underlined, errors and
// warnings in two colours, and the explanation when the pointer rests on
// either. Marks are no part of the text: saving, printing and the HTML export
// never see them. A mark goes when its line is edited.
class ErrorMarks : public EditorAttachment {
    Q_OBJECT

public:
    struct Mark {
        int line = 0;        // counted from 0
        int column = -1;     // characters into the line; -1: the whole line has no underline
        int length = 0;      // characters underlined; 0: the word that starts there, else one character
        bool warning = false;
        QString text;        // shown when the pointer rests on the mark
    };

    explicit ErrorMarks(Editor &editor);

    // Replaces every mark; marks past the last line are left out.
    void show(const QList<Mark> &marks);
    void clear();

    // The marks still standing, each at the line it has moved to.
    QList<Mark> standing() const;
    // The text shown for the pointer resting there: over the underline, or in
    // the gutter beside a marked line; empty where no mark is.
    QString textAt(int position, bool inGutter) const;

private:
    struct Placed {
        Mark mark;
        int handle = -1;    // the gutter sign's handle; it follows its line
    };

    int lineOf(const Placed &p) const;
    int lineAt(int position) const;
    std::pair<int, int> underline(int line, const Mark &mark) const;
    void setUnderline(const Placed &p, int line, bool on);
    void forgetLines(int first, int last);
    void textChanging(const TextChange &change) override;
    void onDwellStart(int position, int x, int y);
    void updateGutter();

    QList<Placed> m_marks;
};

} // namespace kelda
