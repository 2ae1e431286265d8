/*
 * Supplies the POSIX side of system errors, with errno as the code and strerror as the text.
 */
#include "base/system_error.h"

#include "base/system_error_platform.h"

#include <cerrno>
#include <cstring>

namespace kelda {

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

// Successful calls need not reset errno, so without this an older failure could be taken for the
// reason of the next one. Zero then means that no code was left.
void clearLastSystemError()
{
    errno = 0;
}

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const QList<QPair<int, QString>> &commonSystemReasons()
{
    static const QList<QPair<int, QString>> reasons{
        {ENOSPC, systemReasons::noSpace},
        {EDQUOT, systemReasons::quota},
        {EFBIG, systemReasons::tooLarge},
        {EACCES, systemReasons::noPermission},
        {EPERM, systemReasons::noPermission},
        {ENOENT, systemReasons::notFound},
        {EROFS, systemReasons::readOnly},
        {ENAMETOOLONG, systemReasons::nameTooLong},
        {EEXIST, systemReasons::exists},
        {EISDIR, systemReasons::isAFolder},
        {ENOTDIR, systemReasons::notAFolder},
        {ELOOP, systemReasons::link},
    };
    return reasons;
}

QString rawSystemText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace kelda
