/*
 * Turns system error codes, and reasons already given as text, into the common Russian reasons.
 * Codes go straight through a switch in systemErrorText; a text is first traced back to its code
 * by comparing it with the system's own wording. Each platform has its own set of the same
 * functions, chosen when compiling.
 */
#include "base/system_error.h"

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#endif

namespace kelda {

namespace {

// Declared early because inOwnWords, shared by both platforms, needs it before either definition
// appears.
QString rawSystemText(int code);

// The codes whose reason is said in Russian.
#ifdef Q_OS_WIN
const int kCommonCodes[] = {ERROR_DISK_FULL, ERROR_HANDLE_DISK_FULL, ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION,
                            ERROR_LOCK_VIOLATION, ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_WRITE_PROTECT,
                            ERROR_FILENAME_EXCED_RANGE, ERROR_FILE_EXISTS, ERROR_ALREADY_EXISTS, ERROR_DIRECTORY};
#else
// Keep this in step with the cases of systemErrorText: a code missing here is not recognised by
// inOwnWords, and one missing there comes back in the system's own words.
const int kCommonCodes[] = {ENOSPC, EDQUOT, EFBIG, EACCES, EPERM, ENOENT, EROFS, ENAMETOOLONG, EEXIST, EISDIR, ENOTDIR, ELOOP};
#endif

} // namespace

// Looks for the code whose system text equals the reason. With English system messages, "No such
// file or directory" matches ENOENT and comes back as notFound. A reason without a match is
// returned untouched, blanks included.
QString inOwnWords(const QString &reason)
{
    const QString trimmed = reason.trimmed();
    for (const int code : kCommonCodes) {
        if (trimmed.compare(rawSystemText(code).trimmed(), Qt::CaseInsensitive) == 0)
            return systemErrorText(code);
    }
    return reason;
}

#ifdef Q_OS_WIN

// The value after the switch answers only for a number outside the enumerators.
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

// Read it straight after the failed call, as a later system call may replace the code.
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
    switch (code) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return systemReasons::noSpace;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return systemReasons::noPermission;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return systemReasons::notFound;
    case ERROR_WRITE_PROTECT:
        return systemReasons::readOnly;
    case ERROR_FILENAME_EXCED_RANGE:
        return systemReasons::nameTooLong;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return systemReasons::exists;
    case ERROR_DIRECTORY:
        return systemReasons::notAFolder;
    default:
        return rawSystemText(code);
    }
}

namespace {

// The system allocates the buffer, so it must be released with LocalFree once the text is copied
// out.
QString rawSystemText(int code)
{
    wchar_t *buffer = nullptr;
    // No arguments are passed for placeholders in the message, so they have to be left unexpanded.
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                            | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, DWORD(code), 0, reinterpret_cast<wchar_t *>(&buffer), 0,
                                        nullptr);
    QString text;
    if (length && buffer)
        text = QString::fromWCharArray(buffer, int(length)).trimmed();
    LocalFree(buffer);
    // A code without a message still gives a text: 12345 would read "Error 12345".
    if (text.isEmpty())
        text = QStringLiteral("Error %1").arg(code);
    return text;
}

} // namespace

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

// A successful call need not reset errno, so it is cleared beforehand; a code found afterwards
// then does not date from before, and 0 means none was left.
void clearLastSystemError()
{
    errno = 0;
}

QString systemErrorText(int code)
{
    switch (code) {
    case ENOSPC:
        return systemReasons::noSpace;
    case EDQUOT:
        return systemReasons::quota;
    case EFBIG:
        return systemReasons::tooLarge;
    // Both refusals mean the same to the user, so they share one reason.
    case EACCES:
    case EPERM:
        return systemReasons::noPermission;
    case ENOENT:
        return systemReasons::notFound;
    case EROFS:
        return systemReasons::readOnly;
    case ENAMETOOLONG:
        return systemReasons::nameTooLong;
    case EEXIST:
        return systemReasons::exists;
    case EISDIR:
        return systemReasons::isAFolder;
    case ENOTDIR:
        return systemReasons::notAFolder;
    case ELOOP:
        return systemReasons::link;
    default:
        return rawSystemText(code);
    }
}

namespace {

// The text is in the locale's encoding and is copied at once, since a later strerror call may
// overwrite its buffer.
QString rawSystemText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

#endif

} // namespace kelda
