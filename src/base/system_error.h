#pragma once

#include <QString>

namespace kelda {

// The failures the program finds by itself, before the system is asked.
enum class SystemFailure {
    NotFound,     // no such file or folder
    AccessDenied, // there, but not to be used that way
    NotAFolder,   // a file where a folder is needed
};

// The system's own code for such a failure: an errno value on POSIX systems,
// a Windows error code on Windows (ERROR_FILE_NOT_FOUND is 2, like ENOENT).
int systemErrorCode(SystemFailure failure);

// The code the last failed system call left: errno, or GetLastError() on Windows.
int lastSystemError();
void clearLastSystemError();

// The system's own text for one of its codes, in the user's language where
// the system has one: strerror on POSIX systems, the system's message table
// on Windows.
QString systemErrorText(int code);
inline QString systemErrorText(SystemFailure failure)
{
    return systemErrorText(systemErrorCode(failure));
}

} // namespace kelda
