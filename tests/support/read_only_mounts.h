#pragma once

#include <QString>
#include <QStringList>

namespace kelda::test {

// Folders and files made read-only as an admin's are for a pupil, in a way
// that holds for root too (root ignores permissions): a read-only bind mount
// of the path onto itself, in a mount namespace of this test program's own
// (with a user namespace of its own when it is not root), so nothing outside
// the test sees it.

// Enters the namespace; call it first in main(), before any thread starts.
// "" when it holds, else why not (another system, no namespaces allowed).
QString enterOwnMountNamespace();

// Made read-only while this lives (and the namespace holds).
class ReadOnlyMounts {
public:
    ReadOnlyMounts() = default;
    ~ReadOnlyMounts();
    ReadOnlyMounts(const ReadOnlyMounts &) = delete;
    ReadOnlyMounts &operator=(const ReadOnlyMounts &) = delete;

    // "" when the path is read-only now, else why not.
    QString add(const QString &path);
    // Writable again, before the test removes the files.
    void clear();

private:
    QStringList m_paths;
};

} // namespace kelda::test
