#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QTabWidget;

namespace kelda {

struct Workspace;

// Lines appended one by one, without the trailing empty line a plain
// setPlainText would not give either.
void setLines(QPlainTextEdit *box, const QStringList &lines);
QStringList linesOf(const QPlainTextEdit *box);

// "О проекте Kelda": the version, the project, the participants.
class AboutWindow : public QDialog {
    Q_OBJECT

public:
    explicit AboutWindow(Workspace &ws, QWidget *parent = nullptr);
    // The contents are built on first use, keeping start-up light.
    QPlainTextEdit *participantsBox();
    QPlainTextEdit *versionBox();
    QTabWidget *tabs();

    static QStringList projectLines();
    static QStringList participantLines();

public slots:
    void showVersion();

protected:
    bool event(QEvent *event) override;

private:
    void build();

    Workspace &m_ws;
    QTabWidget *m_tabs = nullptr;
    QPlainTextEdit *m_version = nullptr;
    QPlainTextEdit *m_participants = nullptr;
};

// "Автор": the participants of the about window.
class ParticipantsWindow : public QDialog {
    Q_OBJECT

public:
    ParticipantsWindow(AboutWindow &about, QWidget *parent = nullptr);
    QPlainTextEdit *box() const { return m_box; }

public slots:
    void copyParticipants();

protected:
    bool event(QEvent *event) override;

private:
    AboutWindow &m_about;
    QPlainTextEdit *m_box;
};

} // namespace kelda
