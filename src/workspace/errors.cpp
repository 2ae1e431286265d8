/*
 * Carries failures from where they arise to the user. The functions in errors build a message and
 * always leave by throwing a KeldaError, so code after a call to them does not run.
 * ErrorReport::run is the other end: it turns whatever a command throws into a message box and a
 * false result.
 */
#include "workspace/errors.h"

#include "workspace/dialogs.h"

#include <QCoreApplication>
#include <QStringList>

namespace kelda {

// The UTF-8 copy is made from the member because the parameter has already been moved from; this
// relies on m_text being declared before m_utf8.
KeldaError::KeldaError(QString text) : m_text(std::move(text)), m_utf8(m_text.toUtf8()) {}

namespace errors {

void cannotRead(const QString &path, const QString &reason)
{
    throw KeldaError(QStringLiteral("Не удалось прочитать файл %1\n%2").arg(path, reason));
}

void cannotWrite(const QString &path, const QString &reason)
{
    throw KeldaError(QStringLiteral("Не удалось записать файл %1\n%2").arg(path, reason));
}

void cannotChangeDir(const QString &path, const QString &reason)
{
    throw KeldaError(QStringLiteral("Не удалось перейти в папку %1\n%2").arg(path, reason));
}

void cannotStart(const QString &commandLine, int code, const QString &reason)
{
    QString text = QStringLiteral("Failed to execute %1 : %2").arg(commandLine).arg(code);
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    throw KeldaError(text);
}

void noTerminal(const QString &commandLine, const QStringList &tried)
{
    throw KeldaError(QStringLiteral("Failed to execute %1 : 2\n"
                                    "Не найден эмулятор терминала (искали: %2)")
                         .arg(commandLine, tried.join(QStringLiteral(", "))));
}

} // namespace errors

// KeldaError is caught first so that its QString is shown as it is, without a detour through
// what().
bool ErrorReport::run(const std::function<void()> &command) const noexcept
{
    try {
        command();
        return true;
    } catch (const KeldaError &e) {
        show(e.text());
    } catch (const std::exception &e) {
        show(QString::fromUtf8(e.what()));
    } catch (...) {
        show(QStringLiteral("Неизвестная ошибка"));
    }
    return false;
}

void ErrorReport::show(const QString &text) const noexcept
{
    try {
        m_dialogs.showError(m_parent, text);
    } catch (...) {
        // A report that cannot be shown must not take the program down.
    }
}

} // namespace kelda
