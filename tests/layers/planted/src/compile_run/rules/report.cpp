#include "compile_run/rules/report.h"
#include "workspace/rules/lines.h"
#include "toolchain/rules/tool_paths.h"
#include "compile_run/compile_run.h" // flagged: a rule includes an effect
#include "workspace/dialogs.h" // flagged: a rule includes an effect below
#include <QFile> // flagged
#include <QtCore/QDir> // flagged
#include <fstream> // flagged
#include <filesystem> // flagged
#include <unistd.h> // flagged
#include <QString>
#include <QStringList>
#include <algorithm>

/* A comment may name QFile, QProcess and open(path) freely,
   over several lines: system("rm"), fopen(f). */
// So may this one: QSettings, std::ifstream, popen(cmd).

namespace {

const char *javaSource = "new java.io.FileReader(name); Runtime.exec(cmd); open(x); QDir";
const char *rawJava = R"java(Process p = system("ls"); fopen("a")")java";
const char quote = '"';

QString uses(const QString &path, QStringList &list, Document &doc)
{
    bool found = QFile::exists(path); // flagged
    QDir dir(path); // flagged
    QFileInfo info(path); // flagged
    QSaveFile save(path); // flagged
    QProcess::startDetached(path); // flagged
    QStandardPaths::writableLocation(QStandardPaths::TempLocation); // flagged
    QSettings settings; // flagged
    QCoreApplication::applicationDirPath(); // flagged
    QProcessEnvironment::systemEnvironment(); // flagged
    FILE *f = fopen("x", "r"); // flagged
    int fd = ::open("x", 0); // flagged
    fd = open("x", 0); // flagged
    struct stat st; ::stat("x", &st); // flagged
    std::filesystem::exists("x"); // flagged
    std::ifstream in("x"); // flagged
    std::ofstream out("x"); // flagged
    system("ls"); // flagged
    std::system("ls"); // flagged
    popen("ls", "r"); // flagged
    execvp("ls", nullptr); // flagged

    // Not calls of the system: members, other names, the algorithms.
    doc.open(path);
    doc->system(path);
    list.erase(std::remove(list.begin(), list.end(), path), list.end());
    reopen(path);
    QString filed = QStringLiteral("QFile open( system(");
    return filed + quote + javaSource + rawJava + QString::number(found);
}

} // namespace
