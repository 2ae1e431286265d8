#pragma once

#include <QString>

namespace kelda::findTexts {

// The find bar.
inline const QString findLabel = QStringLiteral("Найти:");
inline const QString replaceLabel = QStringLiteral("Заменить на:");
inline const QString matchCase = QStringLiteral("Учитывать регистр");
inline const QString replaceOne = QStringLiteral("Заменить");
inline const QString replaceAll = QStringLiteral("Заменить все");
inline const QString close = QStringLiteral("Закрыть");
inline const QString notFound = QStringLiteral("Не найдено");
inline const QString wrapped = QStringLiteral("Найдено с начала текста");
inline const QString noMore = QStringLiteral("Больше не найдено");
inline const QString closeHint = QStringLiteral("Закрыть (Esc)");
inline QString replacedCount(qsizetype count)
{
    return QStringLiteral("Заменено: %1").arg(count);
}

// The go-to-line bar.
inline const QString lineLabel = QStringLiteral("Перейти к строке:");
inline const QString lineHint = QStringLiteral("номер строки или строка:столбец, например 42 или 42:8");
inline const QString lineNotANumber = QStringLiteral("Нужен номер строки, например 42 или 42:8");

// The status line below the output pane: where the caret stands, counted
// from 1, and how many characters are selected, if any.
inline QString caretPlace(int line, int column, qsizetype selected)
{
    QString text = QStringLiteral("Строка %1, столбец %2").arg(line).arg(column);
    if (selected > 0)
        text += QStringLiteral(", выделено символов: %1").arg(selected);
    return text;
}

} // namespace kelda::findTexts
