#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace kelda {

// The titles of the project template window. Slots are counted from 1 (slot 0
// is never used); of the ten slots the first str_count hold titles, the rest
// stay empty.
constexpr int str_capacity = 10;
extern const std::array<QString, str_capacity + 1> str_item;
constexpr int str_count = 5;

// The program behind the title of a slot; no lines for an unused slot.
const QList<QByteArray> &projectTemplateBody(int slot);

// The titles the window's filter shows: those that hold the filter text as a
// contiguous piece, letter case mattering, in their order; an empty filter
// shows every title.
QStringList titlesMatching(const QStringList &titles, const QString &filter);

namespace templateBrowserTexts {
inline const QString caption = QStringLiteral("Шаблоны проектов");
inline const QString filterLabel = QStringLiteral("Фильтр:  ");
inline const QString useButton = QStringLiteral("Использовать");
} // namespace templateBrowserTexts

} // namespace kelda
