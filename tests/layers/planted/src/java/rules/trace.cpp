// Compiled: rules that write to the standard output and error through
// headers on the rules' allowlist (<string> brings the C library's stdio,
// <QtGlobal> the message logger). -O2 may turn printf into puts and fprintf
// into fwrite, so the reasons name the effect, not the function.
#include <QString>
#include <QtGlobal>
#include <iostream> // flagged: a rule includes <iostream>, which is not on the rules' allowlist
#include <string>

namespace planted {

// A text built for a caller: no effect.
std::string tokenLine(int number)
{
    return "token " + std::to_string(number);
}

void printed(int number)
{
    printf("token %d\n", number); // flagged: a rule writes to the output: its object refers to
}

void put()
{
    puts("token"); // flagged: a rule writes to the output: its object refers to
}

void toError(int number)
{
    fprintf(stderr, "token %d\n", number); // flagged: a rule writes to the output: its object refers to
}

void toStandardOutput(const char *text)
{
    fputs(text, stdout); // flagged: a rule writes to the output: its object refers to
}

void streamed(int number)
{
    std::cout << number; // flagged: a rule writes to the output: its object refers to std::cout
}

void streamedError(int number)
{
    std::cerr << number; // flagged: a rule writes to the output: its object refers to std::cerr
}

void debugged(int number)
{
    qDebug("token %d", number); // flagged: a rule writes to the output: its object refers to QMessageLogger::debug
}

void warned(const QString &text)
{
    qWarning("%s", qUtf8Printable(text)); // flagged: a rule writes to the output: its object refers to QMessageLogger::warning
}

} // namespace planted
