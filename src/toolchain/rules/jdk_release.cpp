/*
 * Turns the text of a JDK's release file into a version, a feature number and a virtual machine
 * flag. One pass over the lines collects three raw values through valueOf, in whatever order they
 * come. The derived fields are worked out only after the loop, since they need the final values.
 */
#include "toolchain/rules/jdk_release.h"

#include <QList>

namespace kelda {

namespace {

QString valueOf(const QByteArray &line, const QByteArray &name)
{
    if (!line.startsWith(name + '='))
        return QString();
    QByteArray value = line.mid(name.size() + 1).trimmed();
    // The size check keeps a lone quote from counting as both opening and closing one.
    if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
        value = value.mid(1, value.size() - 2);
    return QString::fromUtf8(value);
}

// The leading number of a version part: "17" of "17.0.2", "26" of "26-ea".
int leadingNumber(const QString &text)
{
    int number = 0;
    int digits = 0;
    for (const QChar c : text) {
        // Stopping after four digits keeps the number from overflowing: "20231" gives 2023.
        if (c < QLatin1Char('0') || c > QLatin1Char('9') || digits == 4)
            break;
        number = number * 10 + (c.unicode() - '0');
        ++digits;
    }
    return digits == 0 ? 0 : number;
}

} // namespace

JdkRelease parseJdkRelease(const QByteArray &releaseText)
{
    JdkRelease release;
    QString variant;
    QString implementor;
    for (QByteArray line : releaseText.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        // A name that occurs twice keeps its last value.
        if (line.startsWith("JAVA_VERSION="))
            release.version = valueOf(line, "JAVA_VERSION");
        else if (line.startsWith("JVM_VARIANT="))
            variant = valueOf(line, "JVM_VARIANT");
        else if (line.startsWith("IMPLEMENTOR="))
            implementor = valueOf(line, "IMPLEMENTOR");
    }
    // Up to 8 the release is the second number ("1.8.0_392"), from 9 on the first.
    const QString version = release.version;
    // The dot in "1." matters: "1.8.0_392" is cut to "8.0_392" and gives 8, while "11.0.2" goes
    // whole and gives 11. An empty version gives 0.
    release.feature = version.startsWith(QLatin1String("1.")) ? leadingNumber(version.mid(2)) : leadingNumber(version);
    // With neither name in the file both strings are empty, so the flag stays true.
    release.hotSpot = !variant.contains(QLatin1String("j9"), Qt::CaseInsensitive)
                      && !implementor.contains(QLatin1String("OpenJ9"), Qt::CaseInsensitive);
    return release;
}

} // namespace kelda
