/*
 * Supplies the Windows side of system errors, with GetLastError() as the code and the system
 * message table as the text.
 */
#include "base/system_error.h"

#include "base/system_error_platform.h"

#include <windows.h>

namespace kelda {

int systemErrorCode(SystemFailure failure)
{
    switch (failure) {
    case SystemFailure::NotFound:
        return ERROR_FILE_NOT_FOUND;
    case SystemFailure::AccessDenied:
        return ERROR_ACCESS_DENIED;
    case SystemFailure::NotAFolder:
        return ERROR_DIRECTORY;
    }
    return ERROR_INVALID_FUNCTION;
}

int lastSystemError()
{
    return int(GetLastError());
}

void clearLastSystemError()
{
    SetLastError(ERROR_SUCCESS);
}

// Several codes may share one reason: a file locked or held open by another program is reported as
// lacking permission, like a plain access refusal.
const QList<QPair<int, QString>> &commonSystemReasons()
{
    static const QList<QPair<int, QString>> reasons{
        {ERROR_DISK_FULL, systemReasons::noSpace},
        {ERROR_HANDLE_DISK_FULL, systemReasons::noSpace},
        {ERROR_ACCESS_DENIED, systemReasons::noPermission},
        {ERROR_SHARING_VIOLATION, systemReasons::noPermission},
        {ERROR_LOCK_VIOLATION, systemReasons::noPermission},
        {ERROR_FILE_NOT_FOUND, systemReasons::notFound},
        {ERROR_PATH_NOT_FOUND, systemReasons::notFound},
        {ERROR_WRITE_PROTECT, systemReasons::readOnly},
        {ERROR_FILENAME_EXCED_RANGE, systemReasons::nameTooLong},
        {ERROR_FILE_EXISTS, systemReasons::exists},
        {ERROR_ALREADY_EXISTS, systemReasons::exists},
        {ERROR_DIRECTORY, systemReasons::notAFolder},
    };
    return reasons;
}

QString rawSystemText(int code)
{
    wchar_t *buffer = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address in buffer, hence
    // the cast of a pointer to a pointer. IGNORE_INSERTS leaves placeholders such as %1 alone, as
    // no arguments are passed for them.
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                            | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, DWORD(code), 0, reinterpret_cast<wchar_t *>(&buffer), 0,
                                        nullptr);
    QString text;
    if (length && buffer)
        text = QString::fromWCharArray(buffer, int(length)).trimmed();
    // The buffer belongs to the caller and must go back through LocalFree, which accepts null when
    // the lookup failed.
    LocalFree(buffer);
    // A code without a message still gives a readable reason, for example "Error 12345".
    if (text.isEmpty())
        text = QStringLiteral("Error %1").arg(code);
    return text;
}

} // namespace kelda
