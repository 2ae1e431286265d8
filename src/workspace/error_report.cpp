#include "workspace/error_report.h"

#include "workspace/dialogs.h"
#include "base/rules/errors.h"

namespace kelda {

bool ErrorReport::run(const std::function<void()> &command) const noexcept
{
    try {
        command();
        return true;
    } catch (const CommandCancelled &) {
        // asked and answered: nothing more to say
    } catch (const KeldaError &e) {
        show(e.text());
    } catch (const std::exception &e) {
        show(QString::fromUtf8(e.what()));
    } catch (...) {
        show(QStringLiteral("Неизвестная ошибка"));
    }
    return false;
}

void ErrorReport::show(const QString &text, const QString &detail) const noexcept
{
    try {
        m_dialogs.showError(m_parent, text, detail);
    } catch (...) {
        // A report that cannot be shown must not take the program down.
    }
}

int ErrorReport::show(const QString &text, const ReportDetail &detail) const noexcept
{
    try {
        return m_dialogs.showReport(m_parent, text, detail);
    } catch (...) {
        return -1;
    }
}

} // namespace kelda
