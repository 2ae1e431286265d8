// Compiled: rules that read the environment where no call of getenv stands
// in the text (through a function pointer, a macro, a pasted name), only in
// the object's symbols.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <string>

#define READ_ENVIRONMENT getenv
#define PASTED(part) get##part
#define VARIABLE qEnvironmentVariable

namespace planted {

// A variable's value given to the rule: no effect.
QString homeOf(const QByteArray &value)
{
    return QString::fromLocal8Bit(value);
}

const char *home()
{
    auto read = &getenv; return read("HOME"); // flagged: a rule reads the environment: its object refers to getenv
}

const char *language()
{
    return READ_ENVIRONMENT("LANG"); // flagged: a rule reads the environment: its object refers to getenv
}

const char *user()
{
    return PASTED(env)("USER"); // flagged: a rule reads the environment: its object refers to getenv
}

QByteArray shell()
{
    QByteArray (*read)(const char *) = qgetenv; return read("SHELL"); // flagged: a rule reads the environment: its object refers to qgetenv
}

QString terminal()
{
    return VARIABLE("TERM"); // flagged: a rule reads the environment: its object refers to qEnvironmentVariable
}

} // namespace planted
