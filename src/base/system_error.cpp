#include "base/system_error.h"

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#endif

namespace kelda {

#ifdef Q_OS_WIN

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

QString systemErrorText(int code)
{
    wchar_t *buffer = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                            | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, DWORD(code), 0, reinterpret_cast<wchar_t *>(&buffer), 0,
                                        nullptr);
    QString text;
    if (length && buffer)
        text = QString::fromWCharArray(buffer, int(length)).trimmed();
    LocalFree(buffer);
    if (text.isEmpty())
        text = QStringLiteral("Error %1").arg(code);
    return text;
}

#else

int systemErrorCode(SystemFailure failure)
{
    switch (failure) {
    case SystemFailure::NotFound:
        return ENOENT;
    case SystemFailure::AccessDenied:
        return EACCES;
    case SystemFailure::NotAFolder:
        return ENOTDIR;
    }
    return EINVAL;
}

int lastSystemError()
{
    return errno;
}

void clearLastSystemError()
{
    errno = 0;
}

QString systemErrorText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

#endif

} // namespace kelda
