#pragma once

#include <QObject>

#include <functional>

namespace kelda {

// A session that ends (logout at the end of a lesson, a shutdown) sends
// SIGTERM or SIGHUP: the program keeps what it must (`atEnd`, run from the
// event loop), then ends as the signal would have ended it. On Windows the
// end of a session closes the windows, which keep their text already.
class EndSignals : public QObject {
    Q_OBJECT

public:
    explicit EndSignals(std::function<void()> atEnd, QObject *parent = nullptr);
    ~EndSignals() override;

private:
    void received();

    std::function<void()> m_atEnd;
};

} // namespace kelda
