#pragma once

// What a test does when the machine lacks a tool it needs (a JDK): on a
// developer's machine it skips; in CI (CI=true in the environment), where the
// README's test command installs every tool, it fails, so that a test run
// that proved nothing does not pass.

#include <QString>
#include <QTest>

namespace kelda::test {

inline bool inContinuousIntegration()
{
    const QString ci = qEnvironmentVariable("CI");
    return ci.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || ci == QLatin1String("1");
}

} // namespace kelda::test

// Skips the test with the reason (a string literal) unless `present` holds;
// fails it instead in CI.
#define KELDA_NEEDS_TOOL(present, reason)                                                                              \
    do {                                                                                                               \
        if (!(present)) {                                                                                              \
            if (::kelda::test::inContinuousIntegration())                                                              \
                QFAIL(reason " (CI=true: the README's test command installs it)");                                     \
            QSKIP(reason);                                                                                             \
        }                                                                                                              \
    } while (false)
