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

// The reasons a pupil meets most, said in Russian whatever the system's
// language.
namespace systemReasons {
inline const QString noSpace = QStringLiteral("на диске нет места");
inline const QString quota = QStringLiteral("превышена квота на диске");
inline const QString tooLarge = QStringLiteral("файл слишком велик для этого диска");
inline const QString noPermission = QStringLiteral("нет прав доступа");
inline const QString notFound = QStringLiteral("нет такого файла или папки");
inline const QString readOnly = QStringLiteral("диск открыт только для чтения");
inline const QString nameTooLong = QStringLiteral("слишком длинное имя файла");
inline const QString exists = QStringLiteral("файл уже существует");
inline const QString isAFolder = QStringLiteral("это папка, а не файл");
inline const QString notAFolder = QStringLiteral("это не папка");
inline const QString link = QStringLiteral("на месте файла символическая ссылка");
} // namespace systemReasons

// The text for one of the system's codes: the common reasons above in
// Russian, any other the system's own text (strerror on POSIX systems, the
// system's message table on Windows).
QString systemErrorText(int code);
inline QString systemErrorText(SystemFailure failure)
{
    return systemErrorText(systemErrorCode(failure));
}

// A reason a library gave as the system's own text (QFile::errorString()),
// said in Russian when it is one of the common reasons; any other as it is.
QString inOwnWords(const QString &reason);

} // namespace kelda
