#pragma once

#include <QObject>

#include <functional>

namespace kelda {

// The ends of a session that close no window: a logout at the end of a
// lesson or a shutdown (SIGTERM, SIGHUP), Ctrl+C or Ctrl+\ in the terminal
// that started the program (SIGINT, SIGQUIT), and a display that goes away
// under it (a logout, the X server crashing: the connection to it breaks).
// The program keeps what it must first (`atEnd`: from the event loop for a
// signal; for a broken display, where Qt says so and then would end the
// program, at once on the window's thread), then ends as it would have ended
// (by the signal; with exit code 1 for the display). On
// Windows the end of a session closes the windows, which keep their text
// already.
class EndSignals : public QObject {
    Q_OBJECT

public:
    explicit EndSignals(std::function<void()> atEnd, QObject *parent = nullptr);
    ~EndSignals() override;

    // The display went away: keeps what it must, then ends the program.
    void displayLost();

private:
    void received();

    std::function<void()> m_atEnd;
    bool m_ended = false;
};

} // namespace kelda
