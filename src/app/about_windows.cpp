/*
 * Shows the program's version, project and participant texts in two dialogs made of disabled text
 * boxes. AboutWindow puts off creating its tabs until it is shown or one of its accessors is
 * called; both routes end in build(). ParticipantsWindow has no text of its own: it copies the
 * lines out of the about window's box, which works even if that window was not opened before. Both
 * refresh their text in event(), on showing and on activation.
 */
#include "app/about_windows.h"

#include "workspace/window_frame.h"
#include "workspace/workspace.h"

#include <QEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelda {

namespace {

QPlainTextEdit *disabledBox(QWidget *parent, const QString &objectName)
{
    // The widget given as parent receives its layout here, so it must not have one yet; the box
    // fills it edge to edge and belongs to it.
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(objectName);
    box->setEnabled(false);
    // Nothing can be typed, yet the text reads in the normal colour: greyed
    // text on a greyed box was too pale to read.
    QPalette palette = box->palette();
    palette.setColor(QPalette::Disabled, QPalette::Text, palette.color(QPalette::Active, QPalette::Text));
    box->setPalette(palette);
    auto *layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);
    return box;
}

} // namespace

void setLines(QPlainTextEdit *box, const QStringList &lines)
{
    box->clear();
    for (const QString &line : lines)
        box->appendPlainText(line);
}

QStringList linesOf(const QPlainTextEdit *box)
{
    // Splitting an empty string gives one empty entry, not none, so an empty box is answered
    // before the split. A box with the lines "a" and "b" gives two entries.
    if (box->document()->isEmpty())
        return {};
    return box->toPlainText().split(QLatin1Char('\n'));
}

QStringList AboutWindow::projectLines()
{
    // The first "ОС" is Cyrillic, every later "OC" Latin.
    return {
        QStringLiteral(" "),
        QStringLiteral("Kelda - простой редактор java файлов."),
        QStringLiteral("Программа имеет версии для  ОС Windows, OC Debian, "),
        QString(57, QLatin1Char(' ')) + QStringLiteral("OC Astra Linux, OC Linux Mint"),
    };
}

QStringList AboutWindow::participantLines()
{
    return {
        QStringLiteral("Руководитель проекта: команда Kelda"),
        QStringLiteral("Разработка редактора: команда Kelda"),
        QStringLiteral("Тестирование: команда Kelda"),
        QStringLiteral("Учебные шаблоны и примеры: команда Kelda"),
    };
}

AboutWindow::AboutWindow(Workspace &ws, QWidget *parent) : QDialog(parent), m_ws(ws)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("О проекте Kelda"));
    setCloseBoxOnlyFrame(*this, QSize(467, 315));
}

void AboutWindow::build()
{
    // m_tabs doubles as the built flag: once it is set, later calls return at once and the
    // pointers handed out stay the same.
    if (m_tabs)
        return;
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PageControl1"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);

    // The page starts without a parent; addTab() hands it to the tab widget, which then owns it
    // together with its box.
    auto *versionTab = new QWidget;
    m_version = disabledBox(versionTab, QStringLiteral("Memo1"));
    m_tabs->addTab(versionTab, QStringLiteral("Версия"));

    auto *projectTab = new QWidget;
    setLines(disabledBox(projectTab, QStringLiteral("Memo2")), projectLines());
    m_tabs->addTab(projectTab, QStringLiteral("О проекте"));

    auto *participantsTab = new QWidget;
    m_participants = disabledBox(participantsTab, QStringLiteral("Memo3"));
    setLines(m_participants, participantLines());
    m_tabs->addTab(participantsTab, QStringLiteral("Участники"));

    m_tabs->setCurrentIndex(1); // the first showing opens on the project
}

QPlainTextEdit *AboutWindow::participantsBox()
{
    build();
    return m_participants;
}

QPlainTextEdit *AboutWindow::versionBox()
{
    build();
    return m_version;
}

QTabWidget *AboutWindow::tabs()
{
    build();
    return m_tabs;
}

void AboutWindow::showVersion()
{
    setLines(versionBox(), {m_ws.versionText});
}

bool AboutWindow::event(QEvent *event)
{
    // After the first showing build() changes nothing, so the tab the user picked is still
    // selected when the window opens again.
    if (event->type() == QEvent::Show)
        build();
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
        showVersion();
    return QDialog::event(event);
}

// The about window is kept by reference and read at showing time, so it must outlive this dialog.
ParticipantsWindow::ParticipantsWindow(AboutWindow &about, QWidget *parent) : QDialog(parent), m_about(about)
{
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("Автор"));
    setCloseBoxOnlyFrame(*this, QSize(458, 300));
    m_box = disabledBox(this, QStringLiteral("Memo1"));
}

void ParticipantsWindow::copyParticipants()
{
    m_box->clear();
    for (const QString &line : linesOf(m_about.participantsBox()))
        m_box->appendPlainText(line);
}

bool ParticipantsWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
        copyParticipants();
    return QDialog::event(event);
}

} // namespace kelda
