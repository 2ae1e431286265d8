// The builders of script lines, tool arguments and Windows command lines on
// any names: each either refuses (KeldaError) or gives lines in which no
// character outside quotes acts for cmd (but the scripts' own ";%path%"), and
// arguments that come back unchanged from the Windows command line and that
// no JDK tool would take for an option or an argument file.
//
// The input is split at NUL bytes: JDK folder, file name, package, then list
// entries (also used as the arguments of a command line).
#include "fuzz_check.h"

#include "compile_run/rules/java_commands.h"
#include "integration/rules/jar_association_text.h"
#include "packaging/rules/jar_texts.h"
#include "scripts/rules/script_texts.h"
#include "base/rules/argument_checks.h"
#include "process/rules/command_line.h"
#include "base/rules/errors.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

using namespace kelda;

namespace {

const QString pathTail = QStringLiteral(";%path%");

// A script line as cmd reads it: quotes open and close literal stretches;
// outside them no character may act.
bool plainOutsideQuotes(const QString &line)
{
    bool quoted = false;
    for (const char32_t c : line.toUcs4()) {
        if (c == u'"') {
            quoted = !quoted;
            continue;
        }
        const QString one = QString::fromUcs4(&c, 1);
        if (cmdActiveCharacter(one, quoted ? CmdPlace::Quoted : CmdPlace::Bare))
            return false;
    }
    return !quoted;
}

void checkScript(const QStringList &lines, int pathLine)
{
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (i == pathLine) {
            KELDA_FUZZ_CHECK(line.endsWith(pathTail));
            line.chop(pathTail.size());
        }
        KELDA_FUZZ_CHECK(plainOutsideQuotes(line));
    }
}

bool looksLikeOption(const QString &argument)
{
    return argument.startsWith(QLatin1Char('-')) || argument.startsWith(QLatin1Char('@'));
}

template <typename Build>
void refusedOr(Build build)
{
    try {
        build();
    } catch (const KeldaError &error) {
        KELDA_FUZZ_CHECK(!error.text().isEmpty());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    QStringList fields;
    for (const QByteArray &field : input.split('\0'))
        fields << QString::fromUtf8(field);
    while (fields.size() < 3)
        fields << QString();
    const QString jdkDir = fields[0];
    const QString fileName = fields[1];
    const QString package = fields[2];
    const QStringList entries = fields.mid(3);
    const QString bin = QStringLiteral("\\bin\\");

    const ScriptNames names{.jdkDir = jdkDir, .binSubdir = bin, .fileName = fileName, .packageName = package};
    refusedOr([&] { checkScript(compileRunScriptLines(names), 3); });
    refusedOr([&] { checkScript(runScriptLines(names, QStringLiteral("java")), 2); });

    for (const QString &os : {QStringLiteral("win"), QStringLiteral("linux")}) {
        const Profile profile = Profile::byName(os);
        const JdkTools tools{.jdkDir = jdkDir};
        const WorkFolder folder{jdkDir};
        const JavaSource bare{.file = fileName, .packageName = package};
        const JavaSource inFolder{.file = jdkDir + profile.pathSep + fileName, .packageName = package};
        refusedOr([&] {
            const QStringList arguments = javacStart(profile, tools, bare, folder, package).start.arguments;
            KELDA_FUZZ_CHECK(!looksLikeOption(arguments.constLast()));
        });
        refusedOr([&] {
            const QStringList arguments = consoleRunStart(profile, tools, inFolder, folder, jdkDir).start.arguments;
            KELDA_FUZZ_CHECK(!looksLikeOption(arguments[1]) && !looksLikeOption(arguments[2]));
            for (const char32_t c : arguments[2].toUcs4())
                KELDA_FUZZ_CHECK(c == u'.' || isJavaIdentifierPart(c));
        });
        refusedOr([&] {
            const QStringList arguments = jarRunStart(profile, tools, bare, folder).start.arguments;
            KELDA_FUZZ_CHECK(!looksLikeOption(arguments[1]));
        });
    }

    refusedOr([&] {
        const JarBuild build{
            .sourceFileName = fileName, .packageName = package, .extraEntries = entries, .classFiles = entries};
        const QStringList arguments = jarBuildStart(Profile::byName(QStringLiteral("win")), build, WorkFolder{}).arguments;
        for (qsizetype i = 1; i < arguments.size(); ++i)
            KELDA_FUZZ_CHECK(!looksLikeOption(arguments[i]));
    });
    refusedOr([&] {
        const QStringList manifest = manifestLines(package);
        KELDA_FUZZ_CHECK(!controlCharacter(manifest[0]));
    });
    refusedOr([&] {
        const QString command = jarAssociationLines(jdkDir).constLast();
        KELDA_FUZZ_CHECK(command.count(QLatin1Char('"')) == 6 && command.count(QLatin1Char('%')) == 2);
    });

    // The command line gives back every argument; a program name holds no quote.
    QString program = jdkDir;
    program.remove(QLatin1Char('"'));
    const QString line = windowsCommandLine(program, fields);
    KELDA_FUZZ_CHECK(splitWindowsCommandLine(line) == QStringList{program} + fields);
    return 0;
}
