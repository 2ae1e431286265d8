// Compiled: rules that read the clock through headers on the rules'
// allowlist, which the text shows no sign of; the objects' symbols do.
// Each flagged line holds one effect, so that it keeps its line at any
// optimisation.
#include <QDateTime>
#include <QString>

namespace planted {

// A date as a value, given to the rule: no effect.
QString stampOf(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString now()
{
    return QDateTime::currentDateTime().toString(); // flagged: a rule reads the clock: its object refers to QDateTime::currentDateTime()
}

QString nowUtc()
{
    return stampOf(QDateTime::currentDateTimeUtc()); // flagged: a rule reads the clock: its object refers to QDateTime::currentDateTimeUtc()
}

QString today()
{
    return QDate::currentDate().toString(); // flagged: a rule reads the clock: its object refers to QDate::currentDate()
}

QString timeOfDay()
{
    return QTime::currentTime().toString(); // flagged: a rule reads the clock: its object refers to QTime::currentTime()
}

qint64 milliseconds()
{
    return QDateTime::currentMSecsSinceEpoch(); // flagged: a rule reads the clock: its object refers to QDateTime::currentMSecsSinceEpoch()
}

long long ticks()
{
    return std::chrono::system_clock::now().time_since_epoch().count(); // flagged: a rule reads the clock: its object refers to std::chrono::_V2::system_clock::now()
}

long long seconds()
{
    return static_cast<long long>(time(nullptr)); // flagged: a rule reads the clock: its object refers to time
}

} // namespace planted
