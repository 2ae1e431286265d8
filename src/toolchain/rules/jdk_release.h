#pragma once

#include <QByteArray>
#include <QString>

namespace kelda {

// What a JDK says of itself in the file `release` in its folder (every JDK
// since 7 has one): `JAVA_VERSION="17.0.21.1"`, `JAVA_VERSION="1.8.0_392"`,
// `JAVA_VERSION="25"`, and on some builds the virtual machine it runs on
// (`JVM_VARIANT="Hotspot"`, `JVM_VARIANT="Openj9"`).
struct JdkRelease {
    QString version;      // JAVA_VERSION as it stands; empty when the file has none
    int feature = 0;      // the release: 8 for "1.8.0_392", 17 for "17.0.21.1"; 0 when unknown
    bool hotSpot = true;  // false where another virtual machine (OpenJ9) runs the tools

    friend bool operator==(const JdkRelease &, const JdkRelease &) = default;
};

// Reads the release file's lines `NAME="value"` (quotes optional, CR LF or
// LF); unknown names are passed over.
JdkRelease parseJdkRelease(const QByteArray &releaseText);

} // namespace kelda
