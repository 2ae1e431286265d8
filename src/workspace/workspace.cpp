/*
 * Passes what commands do on to the main window, the output pane, the recovery store and the error
 * report. Every method is const, since it changes those objects and not the pointers. The error
 * methods need dialogs set, and showInOutput(), appendToOutput() and outputText() need output.
 */
#include "workspace/workspace.h"

#include "workspace/dialogs.h"
#include "workspace/output_places.h"
#include "recovery/recovery_keeper.h"

#include <QPlainTextEdit>
#include <QWidget>

namespace kelda {

void Workspace::setCaption(const QString &text) const
{
    if (mainWindow)
        mainWindow->setWindowTitle(text);
}

bool Workspace::keepUnsavedText() const
{
    // Without a recovery keeper the command simply goes on.
    return !recovery || recovery->keepText();
}

QString Workspace::caption() const
{
    return mainWindow ? mainWindow->windowTitle() : QString();
}

void Workspace::showInOutput(const QString &text) const
{
    output->setPlainText(text);
}

void Workspace::appendToOutput(const QString &text) const
{
    // Joins the text directly to the last line; sayLine() adds the line break where one is needed.
    output->setPlainText(output->toPlainText() + text);
}

void Workspace::sayLine(const QString &line) const
{
    if (!output)
        return;
    const QString shown = output->toPlainText();
    // Pane "a" and line "b" give "a\nb"; an empty pane or "a\n" gets no extra break.
    appendToOutput(shown.isEmpty() || shown.endsWith(QLatin1Char('\n')) ? line : QLatin1Char('\n') + line);
}

void Workspace::sayLines(const QList<OutputLine> &lines) const
{
    if (outputPlaces) {
        outputPlaces->say(lines);
        return;
    }
    for (const OutputLine &line : lines)
        sayLine(line.text);
}

QString Workspace::outputText() const
{
    return output->toPlainText();
}

bool Workspace::run(const std::function<void()> &command) const
{
    return ErrorReport(*dialogs, mainWindow).run(command);
}

void Workspace::reportError(const QString &text, const QString &detail) const
{
    ErrorReport(*dialogs, mainWindow).show(text, detail);
}

int Workspace::reportError(const QString &text, const ReportDetail &detail) const
{
    return ErrorReport(*dialogs, mainWindow).show(text, detail);
}

} // namespace kelda
