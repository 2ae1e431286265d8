#pragma once

// The desktop's accessibility bus, as a screen reader finds it: a D-Bus
// session bus of its own for the programs on a Desktop, the accessibility bus
// launcher registered on it (at-spi-bus-launcher, which starts the bus and
// its registry), and a client reading it with pyatspi (atspi_read.py).
//
// Everything started here is stopped by its PID when the object goes, the
// registry that the bus starts on its own included.

#include "desktop_harness.h"

#include <QJsonObject>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace kelda::desktop {

class AccessibilityBus {
public:
    explicit AccessibilityBus(Desktop &desktop) : m_desktop(desktop) {}
    ~AccessibilityBus() { stop(); }
    AccessibilityBus(const AccessibilityBus &) = delete;
    AccessibilityBus &operator=(const AccessibilityBus &) = delete;

    // Starts both buses and points the desktop's programs at them, with Qt's
    // accessibility always on; false with error() set when a program is
    // missing or a bus does not come up.
    bool start();
    void stop();
    const QString &error() const { return m_error; }

    // The text, caret and character count of the accessible named name in
    // the program pid ({"text", "caret", "characters"}); empty with error()
    // set when it cannot be read.
    QJsonObject read(qint64 pid, const QString &name);

    // Where the accessible named name, of the AT-SPI role ("push button",
    // "menu item", "text"), is shown on the screen, waited for until it is;
    // empty with error() set when it was not in time.
    QRect extents(qint64 pid, const QString &name, const QString &role);
    // Where the character at the offset of that accessible's text is shown
    // on the screen, waited for in the same way.
    QRect characterExtents(qint64 pid, const QString &name, const QString &role, int offset);
    // The names of the program's accessibles that begin with the prefix (a
    // label is named by its text); empty with error() set when none can be
    // read.
    QStringList names(qint64 pid, const QString &prefix);

    // Listens for one AT-SPI event (e.g. "object:text-changed:insert") of
    // that accessible; true once listening. It listens until watched().
    bool watch(qint64 pid, const QString &name, const QString &event);
    // The first such event ({"type", "offset", "length", "text"}), waited
    // for from now on; empty with error() set when none came.
    QJsonObject watched();

private:
    QJsonObject ask(const QStringList &arguments);
    QRect place(const QStringList &arguments);
    bool startSessionBus();
    bool startLauncher();
    QString dbusCall(const QString &bus, const QString &destination, const QString &path, const QString &method,
                     const QString &argument = QString());
    qint64 pidOnAccessibilityBus(const QString &name);
    // Runs the client with the verb, for the program pid.
    QJsonObject answer(Child &client);

    Desktop &m_desktop;
    QTemporaryDir m_runtimeDir;
    Child m_sessionBus;
    Child m_launcher;
    Child m_watch;
    QString m_accessibilityAddress;
    QString m_error;
};

} // namespace kelda::desktop
