#include "compile_run/rules/report.h"
#include "base/rules/lines.h"
#include "toolchain/rules/tool_paths.h"
#include "compile_run/compile_run.h" // flagged: rules include only rules/ folders
#include "workspace/dialogs.h" // flagged: rules include only rules/ folders
#include <QFile> // flagged: not on the rules' allowlist
#include <QtCore/QDir> // flagged: not on the rules' allowlist
#include <QtCore> // flagged: not on the rules' allowlist
#include <QTextStream> // flagged: not on the rules' allowlist
#include <fstream> // flagged: not on the rules' allowlist
#include <filesystem> // flagged: not on the rules' allowlist
#include <unistd.h> // flagged: not on the rules' allowlist
#include <cstdlib> // flagged: not on the rules' allowlist
#include <cstdio> // flagged: not on the rules' allowlist
#include <thread> // flagged: not on the rules' allowlist
#include "sys/stat.h" // flagged: not on the rules' allowlist
#include /* pure? */ <QSettings> // flagged: not on the rules' allowlist
#define STREAM_HEADER <QTextStream>
#include STREAM_HEADER // flagged: not on the rules' allowlist
#include <QString>
#include <QStringList>
#include <algorithm>

/* A comment may name QFile, QProcess and open(path) freely,
   over several lines: system("rm"), fopen(f). */
// So may this one: QSettings, std::ifstream, popen(cmd), rename(a, b).

namespace {

const char *javaSource = "new java.io.FileReader(name); Runtime.exec(cmd); open(x); QDir";
const char *rawJava = R"java(Process p = system("ls"); fopen("a")")java";
const char quote = '"';

QString uses(const QString &path, QStringList &list, Document &doc)
{
    bool found = QFile::exists(path); // flagged: a rule uses QFile
    QDir dir(path); // flagged: a rule uses QDir
    QFileInfo info(path); // flagged: a rule uses QFileInfo
    QSaveFile save(path); // flagged: a rule uses QSaveFile
    QProcess::startDetached(path); // flagged: a rule uses QProcess
    QStandardPaths::writableLocation(QStandardPaths::TempLocation); // flagged: a rule uses QStandardPaths
    QSettings settings; // flagged: a rule uses QSettings
    QCoreApplication::applicationDirPath(); // flagged: a rule uses QCoreApplication
    QProcessEnvironment::systemEnvironment(); // flagged: a rule uses QProcessEnvironment
    FILE *f = fopen("x", "r"); // flagged: a rule calls fopen()
    int fd = ::open("x", 0); // flagged: a rule calls open()
    fd = open("x", 0); // flagged: a rule calls open()
    fd = _wopen(L"x", 0); // flagged: a rule calls _wopen()
    struct stat st; ::stat("x", &st); // flagged: a rule calls stat()
    std::filesystem::exists("x"); // flagged: a rule uses std::filesystem
    std::ifstream in("x"); // flagged: a rule uses std::ifstream
    std::ofstream out("x"); // flagged: a rule uses std::ofstream
    system("ls"); // flagged: a rule calls system()
    std::system("ls"); // flagged: a rule calls system()
    popen("ls", "r"); // flagged: a rule calls popen()
    execvp("ls", nullptr); // flagged: a rule calls execvp()
    std::rename("a", "b"); // flagged: a rule calls rename()
    std::remove("a"); // flagged: a rule calls remove()
    remove(path.toUtf8().constData()); // flagged: a rule calls remove()
    chdir("/tmp"); // flagged: a rule calls chdir()
    const char *home = getenv("HOME"); // flagged: a rule calls getenv()
    const QByteArray user = qgetenv("USER"); // flagged: a rule calls qgetenv()
    const QString lang = qEnvironmentVariable("LANG"); // flagged: a rule calls qEnvironmentVariable()
    truncate("a", 0); // flagged: a rule calls truncate()

    // Not calls of the system: members, other names, the algorithms.
    doc.open(path);
    doc->system(path);
    doc.rename(path);
    list.removeAll(path);
    list.erase(std::remove(list.begin(), list.end(), path), list.end());
    reopen(path);
    QString filed = QStringLiteral("QFile open( system( rename(");
    return filed + quote + javaSource + rawJava + QString::number(found);
}

} // namespace
