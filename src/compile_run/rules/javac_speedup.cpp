/*
 * Works out the JVM options that make javac start faster, and how the archive of loaded classes
 * they can use is made, named, recorded and checked. archiveForm picks the kind of archive from
 * the release, and the options, file name and making runs all follow its choice. archiveMakingRuns
 * gives the runs in the order they must happen; later javacJvmOptions names the finished archive,
 * and withJvmOptions merges the options into JAVA_TOOL_OPTIONS, giving way to what is set there.
 * The functions only compute values: none starts a process or touches a file.
 */
#include "compile_run/rules/javac_speedup.h"

#include <QRegularExpression>

#include <algorithm>

#include <cstdint>

namespace kelda {

namespace {

const QString toolOptionsName = QStringLiteral("JAVA_TOOL_OPTIONS");
// Turns off the JVM's own log, warnings included, so that a remark about an unusable archive
// doesn't mix with javac's messages. The option is unknown before Java 9; it is added only along
// with an archive, which needs 13 or later.
const QString quietLog = QStringLiteral("-Xlog:disable");

// The release from which a feature is there.
constexpr int firstWithC1Limit = 7;   // -XX:TieredStopAtLevel
// From here on -XX:ArchiveClassesAtExit can write the archive when an ordinary run ends.
constexpr int firstWithDynamicArchive = 13;
constexpr int firstWithAotCache = 24;

// The value's words as the JVM splits JAVA_TOOL_OPTIONS: at white space,
// quotes (single or double) keeping blanks inside a word.
QStringList jvmWords(const QString &value)
{
    QStringList words;
    QString word;
    bool inWord = false;
    // A null character means outside quotes; otherwise it holds the quote that must close, so the
    // other kind of quote is plain text inside.
    QChar quote;
    for (const QChar c : value) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                word += c;
            continue;
        }
        if (c.isSpace()) {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
            continue;
        }
        // Set before the quote is looked at, so a quoted empty text still counts as a word. Quotes
        // may open in mid-word: -XX:AOTCache="a b" becomes the single word -XX:AOTCache=a b.
        inWord = true;
        if (c == QLatin1Char('"') || c == QLatin1Char('\''))
            quote = c;
        else
            word += c;
    }
    if (inWord)
        words << word;
    return words;
}

bool choosesCollector(const QString &word)
{
    // Matches switching a collector off as well as on, as in -XX:-UseG1GC. Two collectors chosen
    // at once can keep the JVM from starting.
    static const QRegularExpression collector(QStringLiteral("^-XX:[+-]Use\\w*GC$"));
    return collector.match(word).hasMatch();
}

bool speaksOfArchives(const QString &word)
{
    // Only the beginning is compared, so "AOT" covers AOTCache, AOTMode and AOTConfiguration
    // alike.
    static const QRegularExpression archive(
        QStringLiteral("^(-Xshare:|-XX:[+-]?(SharedArchiveFile|ArchiveClassesAtExit|AOT|AutoCreateSharedArchive"
                       "|SharedClassListFile|DumpLoadedClassList|RecordDynamicDumpInfo|UseSharedSpaces))"));
    return archive.match(word).hasMatch();
}

bool readsOptionsFile(const QString &word)
{
    // What such a file sets can't be seen from here, so callers treat it as if it might set
    // anything.
    return word.startsWith(QLatin1String("-XX:Flags=")) || word.startsWith(QLatin1String("-XX:VMOptionsFile="));
}

// An option naming a path, quoted where the path holds a blank.
QString pathOption(const QString &option, const QString &path)
{
    const bool blank = std::any_of(path.begin(), path.end(), [](QChar c) { return c.isSpace(); });
    if (!blank)
        return option + path;
    // A path holding one kind of quote is wrapped in the other. One holding both can't be written
    // this way, which is why archivePathUsable turns it down.
    const QChar quote = path.contains(QLatin1Char('"')) ? QLatin1Char('\'') : QLatin1Char('"');
    return option + quote + path + quote;
}

QString existingToolOptions(const QStringList &environment)
{
    // The first entry wins, and withJvmOptions replaces that same one. A missing variable and one
    // set to nothing both give an empty text.
    for (const QString &entry : environment)
        if (entry.startsWith(toolOptionsName + QLatin1Char('=')))
            return entry.mid(toolOptionsName.size() + 1);
    return QString();
}

// FNV-1a, 64 bits: the same number on every platform and every run.
QString hashText(const QString &text)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char byte : text.toUtf8()) {
        // Without the cast, bytes above 0x7f would be sign-extended where char is signed, and the
        // number would differ between platforms.
        hash ^= static_cast<unsigned char>(byte);
        hash *= 1099511628211ULL;
    }
    // Padded with zeros, so the hash always takes 16 characters in a file name.
    return QString::number(hash, 16).rightJustified(16, QLatin1Char('0'));
}

} // namespace

ArchiveForm archiveForm(const JdkRelease &release)
{
    // Release 11 gives None, 17 ClassData and 24 AotCache; a JVM other than HotSpot gives None
    // whatever its release.
    if (!release.hotSpot || release.feature < firstWithDynamicArchive)
        return ArchiveForm::None;
    return release.feature < firstWithAotCache ? ArchiveForm::ClassData : ArchiveForm::AotCache;
}

QStringList javacJvmOptions(const JdkRelease &release, const QString &archive)
{
    if (!release.hotSpot || release.feature < firstWithC1Limit)
        return {};
    // The first option lets the JVM pass over -XX flags it doesn't know instead of refusing to
    // start. The other two suit a short run: only the quick C1 compiler, and a collector that
    // needs no helper threads.
    QStringList options{QStringLiteral("-XX:+IgnoreUnrecognizedVMOptions"), QStringLiteral("-XX:TieredStopAtLevel=1"),
                        QStringLiteral("-XX:+UseSerialGC")};
    if (archive.isEmpty())
        return options;
    switch (archiveForm(release)) {
    case ArchiveForm::None:
        break;
    case ArchiveForm::ClassData:
        // With "auto" the JVM goes on without the archive when it can't use it, so a stale file
        // costs speed but not the compilation.
        options << QStringLiteral("-Xshare:auto") << pathOption(QStringLiteral("-XX:SharedArchiveFile="), archive)
                << quietLog;
        break;
    case ArchiveForm::AotCache:
        options << pathOption(QStringLiteral("-XX:AOTCache="), archive) << quietLog;
        break;
    }
    return options;
}

QStringList withJvmOptions(const QStringList &environment, const QStringList &options)
{
    const QString existing = existingToolOptions(environment);
    const QStringList words = jvmWords(existing);
    // The environment goes back untouched, since an added option might clash with one from the
    // file.
    if (std::any_of(words.begin(), words.end(), readsOptionsFile))
        return environment;
    const bool collector = std::any_of(words.begin(), words.end(), choosesCollector);
    const bool archives = std::any_of(words.begin(), words.end(), speaksOfArchives);
    QStringList added;
    for (const QString &option : options) {
        if (collector && choosesCollector(option))
            continue;
        // The quiet log belongs to our archive and is dropped with it. The compiler and collector
        // options can still be added.
        if (archives && (speaksOfArchives(option) || option == quietLog))
            continue;
        added << option;
    }
    if (added.isEmpty())
        return environment;
    // The existing text comes last because the JVM lets a later setting of the same flag override
    // an earlier one, so the user's choice holds.
    QString value = added.join(QLatin1Char(' '));
    if (!existing.isEmpty())
        value += QLatin1Char(' ') + existing;
    QStringList result;
    bool replaced = false;
    for (const QString &entry : environment) {
        // Only the first entry is rewritten, the one `existing` was read from. The others keep
        // their place and text.
        if (!replaced && entry.startsWith(toolOptionsName + QLatin1Char('='))) {
            result << toolOptionsName + QLatin1Char('=') + value;
            replaced = true;
        } else {
            result << entry;
        }
    }
    if (!replaced)
        result << toolOptionsName + QLatin1Char('=') + value;
    return result;
}

bool archiveWanted(const JdkRelease &release, const QStringList &environment)
{
    if (archiveForm(release) == ArchiveForm::None)
        return false;
    const QStringList words = jvmWords(existingToolOptions(environment));
    // These are the words that make withJvmOptions leave the archive options out. The two must
    // stay in step, or an archive would be made that no compilation uses.
    return std::none_of(words.begin(), words.end(),
                        [](const QString &w) { return readsOptionsFile(w) || speaksOfArchives(w); });
}

QString javacArchiveName(const JdkRelease &release, const QString &identity)
{
    QString version;
    // The version becomes part of a file name, so it is cut to 32 characters and all but plain
    // ASCII is replaced: "21 (beta)" becomes "21__beta_".
    for (const QChar c : release.version.left(32)) {
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                           || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.')
                           || c == QLatin1Char('_') || c == QLatin1Char('+') || c == QLatin1Char('-');
        version += plain ? c : QLatin1Char('_');
    }
    if (version.isEmpty())
        version = QStringLiteral("unknown");
    const QString extension = archiveForm(release) == ArchiveForm::AotCache ? QStringLiteral(".aot") : QStringLiteral(".jsa");
    // The hash keeps apart JDKs of the same version whose identity differs. A result looks like
    // "javac-17.0.2-", then 16 hex digits and ".jsa".
    return QStringLiteral("javac-") + version + QLatin1Char('-') + hashText(identity) + extension;
}

bool archivePathUsable(const Profile &profile, const QString &path)
{
    if (path.isEmpty() || path.contains(QLatin1Char('%')))
        return false;
    if (path.contains(QLatin1Char('"')) && path.contains(QLatin1Char('\'')))
        return false;
    // -XX:SharedArchiveFile can take two archives joined by the system's path separator, so a path
    // holding one would be read as two. On Windows that is ";", and the colon after the drive
    // letter does no harm.
    if (path.contains(profile.isWin() ? QLatin1Char(';') : QLatin1Char(':')))
        return false;
    for (const QChar c : path) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
        // On Windows a folder with a Cyrillic name is turned down, while elsewhere it is accepted.
        if (profile.isWin() && c.unicode() > 0x7e)
            return false;
    }
    return true;
}

QList<ArchiveRun> archiveMakingRuns(const JdkRelease &release, const QString &part, const QString &configuration)
{
    // The sample is compiled as a pupil's program with a package is: "-d ./"
    // and the encoding; -Xlint:divzero makes javac print a warning, so
    // that what it prints a pupil's mistakes with loads too.
    const QStringList compileSample{QStringLiteral("-d"), QStringLiteral("./"), QStringLiteral("-encoding"),
                                    QStringLiteral("utf8"), QStringLiteral("-Xlint:divzero"), archiveSampleName};
    switch (archiveForm(release)) {
    case ArchiveForm::None:
        return {};
    case ArchiveForm::ClassData:
        // One run is enough here: the JVM writes the archive as the sample's compilation ends. The
        // check must come after it, and `configuration` isn't used.
        return {ArchiveRun{{pathOption(QStringLiteral("-XX:ArchiveClassesAtExit="), part)}, compileSample},
                archiveCheckRun(release, part)};
    case ArchiveForm::AotCache:
        // Three steps that build on each other: the first records what compiling the sample loads,
        // the second turns that record into the cache, the third tries the cache out.
        return {ArchiveRun{{QStringLiteral("-XX:AOTMode=record"),
                            pathOption(QStringLiteral("-XX:AOTConfiguration="), configuration)},
                           compileSample},
                // The JVM writes the cache and ends before javac begins.
                ArchiveRun{{QStringLiteral("-XX:AOTMode=create"),
                            pathOption(QStringLiteral("-XX:AOTConfiguration="), configuration),
                            pathOption(QStringLiteral("-XX:AOTCache="), part)},
                           {QStringLiteral("-version")}},
                archiveCheckRun(release, part)};
    }
    return {};
}

ArchiveRun archiveCheckRun(const JdkRelease &release, const QString &archive)
{
    ArchiveRun run;
    run.arguments = QStringList{QStringLiteral("-version")};
    // "on" makes the JVM fail when it can't use the archive, where "auto" would quietly go on
    // without it and the check would prove nothing.
    if (archiveForm(release) == ArchiveForm::AotCache)
        run.jvmOptions << QStringLiteral("-XX:AOTMode=on") << pathOption(QStringLiteral("-XX:AOTCache="), archive);
    else
        run.jvmOptions << QStringLiteral("-Xshare:on") << pathOption(QStringLiteral("-XX:SharedArchiveFile="), archive);
    // Has the JVM compare the archive's checksums too, which finds damaged contents that a look at
    // the header would miss.
    run.jvmOptions << QStringLiteral("-XX:+VerifySharedSpaces");
    return run;
}

QList<QByteArray> archiveSampleLines()
{
    // The sample uses many parts of the language so that compiling it loads much of what pupils'
    // programs need. The division by zero near its end must stay: it is what -Xlint:divzero warns
    // about. The text starts right after the opening bracket, so the first line is the package and
    // not a blank.
    QList<QByteArray> lines = QByteArray(R"(package kelda.sample;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.Scanner;
import java.util.function.Function;

/**
 * Пример программы ученика: фигуры, оценки и строки.
 */
public class Sample {
    /* Фигура на плоскости. */
    interface Shape {
        double area();
    }

    enum Colour { RED, GREEN, BLUE }

    static class Circle implements Shape {
        private final double r;

        Circle(double r) {
            this.r = r;
        }

        @Override
        public double area() {
            return Math.PI * r * r;
        }
    }

    static class Pupil {
        final String name;
        final int mark;

        Pupil(String name, int mark) {
            this.name = name;
            this.mark = mark;
        }
    }

    static <T extends Comparable<T>> T largest(List<T> items) {
        T best = null;
        for (T item : items) {
            if (best == null || item.compareTo(best) > 0) {
                best = item;
            }
        }
        return best;
    }

    public static void main(String[] args) {
        Scanner in = new Scanner(System.in);
        List<Integer> numbers = new ArrayList<>();
        Map<String, Integer> counts = new HashMap<>();
        int[] squares = new int[10];
        for (int i = 0; i < squares.length; i++) {
            squares[i] = i * i;
            numbers.add(squares[i]);
        }
        Function<Integer, String> show = n -> "n = " + n;
        numbers.forEach(n -> counts.merge(show.apply(n), 1, Integer::sum));
        List<Pupil> pupils = new ArrayList<>(Arrays.asList(new Pupil("Аня", 5), new Pupil("Петя", 4)));
        pupils.sort(Comparator.comparingInt((Pupil p) -> p.mark).reversed());
        Shape square = new Shape() {
            @Override
            public double area() {
                return 2.5e0 * 2.5;
            }
        };
        String word = args.length > 0 ? args[0] : "круг";
        switch (word) {
            case "круг":
                System.out.printf("%.2f%n", new Circle(2.0).area());
                break;
            default:
                System.out.println(Colour.valueOf("RED") + " " + largest(numbers) + square.area());
        }
        int k = 0;
        do {
            k += 3;
        } while (k < 10);
        StringBuilder sb = new StringBuilder();
        for (Pupil p : pupils) {
            sb.append(p.name).append(':').append(p.mark).append('\n');
        }
        try {
            System.out.println(Integer.parseInt(in.nextLine()) / 0);
        } catch (NumberFormatException e) {
            System.out.println("Ошибка: " + e.getMessage());
        } finally {
            in.close();
        }
        long big = 1L << 40;
        char c = (char) ('a' + 1);
        Object o = sb;
        if (o instanceof StringBuilder) {
            System.out.println(((StringBuilder) o).length() + big + c + k);
        }
        System.out.println(String.format("%d %s", counts.size(), sb));
    }
}
)")
                                  .split('\n');
    lines.removeLast(); // after the last line's break
    return lines;
}

QList<QByteArray> archiveRecordLines(qint64 archiveSize, const QString &jdkFolder)
{
    // The order is a format: recordMatches reads the size from the first line and
    // recordedJdkFolder the folder from the second.
    return {QByteArray::number(archiveSize), jdkFolder.toUtf8()};
}

QString recordedJdkFolder(const QByteArray &record)
{
    QList<QByteArray> lines = record.split('\n');
    // value() gives an empty text when there is no second line, so a short or empty record yields
    // an empty folder.
    QByteArray folder = lines.value(1);
    // Only the "\r" of a Windows line break is removed. Trimming would also eat a blank that
    // belongs to the folder's name.
    if (folder.endsWith('\r'))
        folder.chop(1);
    return QString::fromUtf8(folder);
}

bool recordMatches(const QByteArray &record, qint64 archiveSize)
{
    bool ok = false;
    // trimmed() lets the size be read with a "\r" after it: "1048576\r" still gives 1048576. Empty
    // or other text leaves `ok` false.
    const qint64 recorded = record.split('\n').value(0).trimmed().toLongLong(&ok);
    // An archive of size zero never matches, even if zero was recorded. Only the length is
    // compared, which shows a file cut short but not one changed in place.
    return ok && archiveSize > 0 && recorded == archiveSize;
}

bool jvmCrashed(const ChildEnd &end)
{
    // The banner HotSpot prints when it crashes is looked for as well, so a crash is noticed even
    // when the process's end wasn't classed as one.
    return end.kind == ChildEnd::Kind::Crashed
           || end.output.contains("# A fatal error has been detected by the Java Runtime Environment");
}

} // namespace kelda
