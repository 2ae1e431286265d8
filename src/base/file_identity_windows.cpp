#include "base/file_identity.h"

#include "base/rules/errors.h"
#include "base/system_error.h"

#include <QFile>
#include <QFileInfo>

#include <windows.h>

#include <aclapi.h>

namespace kelda {

namespace {

// The user this program runs as; empty when it cannot be told.
QByteArray currentUser()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return QByteArray();
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    QByteArray buffer(qsizetype(size), '\0');
    const bool ok = size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
    CloseHandle(token);
    if (!ok)
        return QByteArray();
    const PSID sid = reinterpret_cast<const TOKEN_USER *>(buffer.constData())->User.Sid;
    return QByteArray(static_cast<const char *>(sid), qsizetype(GetLengthSid(sid)));
}

// Only writing the file itself keeps it the same file: it has more than one
// name (hard links), or belongs to another user, while a new file beside it
// would be this user's.
bool hasSharedIdentity(const QString &target)
{
    HANDLE file = CreateFileW(reinterpret_cast<const wchar_t *>(target.utf16()), READ_CONTROL | FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false; // what cannot be opened is reported by the write itself
    bool shared = false;
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(file, &info) && info.nNumberOfLinks > 1)
        shared = true;

    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!shared
        && GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                           &descriptor)
               == ERROR_SUCCESS) {
        const QByteArray user = currentUser();
        if (owner && !user.isEmpty() && !EqualSid(owner, const_cast<char *>(user.constData())))
            shared = true;
    }
    if (descriptor)
        LocalFree(descriptor);
    CloseHandle(file);
    return shared;
}

} // namespace

OldFile inspectOldFile(const QString &target)
{
    constexpr auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    OldFile old;
    const QFileInfo info(target);
    if (!info.exists())
        return old;
    old.exists = true;
    old.plain = info.isFile();
    if (!info.isWritable() || !(info.permissions() & anyWrite))
        old.writeRefusal = systemErrorCode(SystemFailure::AccessDenied);
    old.sharedIdentity = old.plain && hasSharedIdentity(target);
    return old;
}

bool takeOldIdentity(QSaveFile &, const OldFile &, const QString &)
{
    return true;
}

void writeInPlace(const QString &path, const QString &target, const QByteArray &bytes)
{
    QFile file(target);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        errors::cannotWrite(path, inOwnWords(file.errorString()));
    const QByteArray oldText = file.readAll();
    const bool readOld = file.error() == QFileDevice::NoError;
    // Growing the file first takes the room for the whole text.
    bool ok = (bytes.size() <= oldText.size() || file.resize(bytes.size())) && file.seek(0)
        && file.write(bytes) == bytes.size() && file.resize(bytes.size()) && file.flush();
    if (!ok) {
        const QString reason = inOwnWords(file.errorString());
        if (readOld && file.seek(0) && file.write(oldText) == oldText.size())
            file.resize(oldText.size());
        errors::cannotWrite(path, reason);
    }
}

} // namespace kelda
