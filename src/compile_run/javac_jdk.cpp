/*
 * Finds the JDK folder and its javac, either from the folder given or by following the javac on
 * the search path, then reads the release file there. Each step that fails ends the search with no
 * result. The identity is put together last, from the real folder, the release text and the size
 * and time of lib/modules.
 */
#include "compile_run/javac_jdk.h"

#include "base/rules/errors.h"
#include "base/text_file.h"
#include "toolchain/rules/jdk_choice.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace kelda {

std::optional<JavacJdk> findJavacJdk(const Profile &profile, const QString &jdkDir, const ExecutableFinder &find)
{
    JavacJdk jdk;
    if (jdkDir.isEmpty()) {
        // /usr/bin/javac -> /etc/alternatives/javac -> /usr/lib/jvm/<jdk>/bin/javac
        const QString found = find ? find(QStringLiteral("javac")) : QString();
        // canonicalFilePath is empty for a link whose target is gone, so a broken link ends like a
        // javac not found.
        const QString real = found.isEmpty() ? QString() : QFileInfo(found).canonicalFilePath();
        if (real.isEmpty())
            return std::nullopt;
        QDir folder = QFileInfo(real).dir();
        if (!folder.cdUp())
            return std::nullopt;
        jdk.folder = folder.absolutePath();
        jdk.javac = real;
    } else {
        jdk.folder = jdkDir;
        jdk.javac = toolPath(jdkDir, profile.binSubdir, QStringLiteral("javac"));
    }
    const QString releasePath = jdk.folder + QStringLiteral("/release");
    if (!QFileInfo(releasePath).isFile())
        return std::nullopt;
    QByteArray release;
    try {
        release = readFileBytes(releasePath);
    } catch (const KeldaError &) {
        return std::nullopt;
    }
    jdk.release = parseJdkRelease(release);
    if (jdk.release.feature == 0)
        return std::nullopt;
    // An upgrade in place changes the release file or the modules image.
    const QFileInfo modules(jdk.folder + QStringLiteral("/lib/modules"));
    // Two links to one JDK share an identity this way; a folder that cannot be resolved counts as
    // written.
    const QString canonical = QFileInfo(jdk.folder).canonicalFilePath();
    jdk.identity = (canonical.isEmpty() ? jdk.folder : canonical) + QLatin1Char('\n') + QString::fromUtf8(release)
                   + QLatin1Char('\n') + QString::number(modules.size()) + QLatin1Char(' ')
                   + QString::number(modules.lastModified().toMSecsSinceEpoch());
    return jdk;
}

} // namespace kelda
