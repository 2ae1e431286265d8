#pragma once

#include <QtGlobal>

class QProcess;

namespace kelda {

// A child that runs behind whatever the pupil does: no window, no input, its
// output to the null device, the lowest priority (nice 19; below normal on
// Windows), and an end with Kelda however Kelda ends (a parent-death signal
// on Linux; on Windows a job object that ends its processes with the last
// handle to it, which Kelda holds until it ends).
class BackgroundRun {
public:
    BackgroundRun();
    ~BackgroundRun();
    BackgroundRun(const BackgroundRun &) = delete;
    BackgroundRun &operator=(const BackgroundRun &) = delete;

    // Before the start.
    void prepare(QProcess &process);
    // Right after the start.
    void started(QProcess &process);
    // Stops the running child where it is, and lets it go on.
    void pause(QProcess &process);
    void resume(QProcess &process);

private:
    qintptr m_job = 0;
    bool m_paused = false;
};

} // namespace kelda
