#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace kelda {

// The head of what a child wrote, kept up to a limit; whatever comes after it
// is only counted, so a child may write without end and the memory stays small.
class OutputHead {
public:
    static constexpr qsizetype defaultLimit = 64 * 1024;

    explicit OutputHead(qsizetype limit = defaultLimit) : m_limit(limit) {}

    void append(QByteArrayView bytes);
    const QByteArray &bytes() const { return m_head; }
    qint64 dropped() const { return m_dropped; }

private:
    qsizetype m_limit;
    QByteArray m_head;
    qint64 m_dropped = 0;
};

// How a child that somebody waited for ended.
struct ChildEnd {
    enum class Kind {
        Exited,  // ended by itself with an exit code
        Crashed, // ended by a signal or a fault nobody of ours sent
        Stopped, // stopped at the user's request during the wait
    };

    Kind kind = Kind::Exited;
    int exitCode = 0;
    QByteArray output;      // the head of its output, error output joined
    qint64 outputDropped = 0; // bytes written after the head

    bool succeeded() const { return kind == Kind::Exited && exitCode == 0; }
};

} // namespace kelda
