/*
 * Turns the error output of a Java program into an explanation a pupil can read, with the source
 * line where it failed. ErrorCapture takes the output in pieces and keeps a bounded part of it:
 * the latest exception header apart, and the newest lines after it. readCrash then finds that
 * header, separates message from stack frames, words the explanation through the kExceptions table
 * and asks sourceLines which frame's file exists. Without a header it looks for the java
 * launcher's own errors. crashLines prints the reading. Both halves recognise a header by kHeader,
 * so they must keep agreeing on it.
 */
#include "console/rules/crash_explanation.h"

#include "console/rules/console_texts.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

namespace kelda::console {

namespace {

// The lines are views into text, which must outlive them. A final line break adds no empty line:
// "a\r\nb\n" gives "a" and "b".
std::vector<std::string_view> linesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

bool startsWith(std::string_view text, std::string_view head)
{
    return text.substr(0, head.size()) == head;
}

// Ends with the quote that opens the thread's name, so classStart begins its search inside that
// name.
constexpr std::string_view kHeader = "Exception in thread \"";

// Outside text quoted in an explanation: at most this many characters.
constexpr std::size_t kQuotedCharacters = 60;

// The number after `label` in the message ("length 3" gives 3).
std::optional<long long> numberAfter(std::string_view message, std::string_view label)
{
    const std::size_t at = message.find(label);
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::string_view rest = message.substr(at + label.size());
    long long value = 0;
    // Parsing stops at the first character that is no digit, so "Index 5 out of bounds" gives 5,
    // and a minus sign is accepted. A number too large for long long gives nothing.
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (error != std::errc() || end == rest.data())
        return std::nullopt;
    return value;
}

// The text between the first pair of quotes after `label`; a quote the cut
// line never closed runs to the end.
std::optional<std::string> quotedAfter(std::string_view message, std::string_view label)
{
    const std::size_t at = message.find(label);
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::size_t open = message.find('"', at + label.size());
    if (open == std::string_view::npos)
        return std::nullopt;
    const std::size_t close = message.find('"', open + 1);
    // Two quotes side by side give an empty string, not nullopt; numberFormat relies on the
    // difference.
    return shortened(message.substr(open + 1, close == std::string_view::npos ? close : close - open - 1),
                     kQuotedCharacters);
}

// "class java.lang.Integer" at `at`: the simple name, "Integer".
std::string classAfter(std::string_view message, std::string_view label)
{
    const std::size_t at = message.find(label);
    if (at == std::string_view::npos)
        return {};
    std::string_view name = message.substr(at + label.size());
    // The name runs to the next blank and loses its package. An inner class keeps its outer one,
    // as in "Outer$Inner".
    name = name.substr(0, name.find(' '));
    const std::size_t dot = name.rfind('.');
    return shortened(dot == std::string_view::npos ? name : name.substr(dot + 1), kQuotedCharacters);
}

std::string quoted(std::string_view message)
{
    return shortened(message, kQuotedCharacters);
}

// The summary is a short phrase and the explanation the full text that crashLines prints.
struct Explained {
    std::string summary;
    std::string explanation;
};

Explained arithmetic(std::string_view message)
{
    // Only this exact message is known to mean an integer division by zero; any other is quoted as
    // it stands.
    if (message == "/ by zero")
        return {"деление на ноль",
                "деление на ноль. Целое число нельзя делить на 0 и нельзя брать остаток от деления на 0: "
                "проверьте делитель перед делением."};
    return {"ошибка в вычислении", "ошибка в вычислении: " + quoted(message) + "."};
}

Explained arrayIndex(std::string_view message)
{
    const auto index = numberAfter(message, "Index ");
    const auto length = numberAfter(message, "length ");
    std::string text = "обращение к элементу массива за его пределами";
    // Both numbers are needed for the detailed wording. "Index 5 out of bounds for length 3" names
    // element 5 and an array of 3 with numbers 0 to 2.
    if (index && length) {
        text += " — к элементу с номером " + std::to_string(*index);
        // An empty array has no last element; the general wording would give it numbers from 0 to
        // -1.
        if (*length == 0)
            text += ", а массив пуст (в нём нет ни одного элемента)";
        else
            text += ", а в массиве " + std::to_string(*length) + " эл. с номерами от 0 до "
                    + std::to_string(*length - 1);
    }
    return {"выход за пределы массива", text + ". Номера элементов начинаются с 0; последний элемент — length - 1."};
}

Explained stringIndex(std::string_view message)
{
    std::string text = "обращение к символу за пределами строки";
    // Only the length is used, so messages about one index and about a substring's range both
    // work: "begin 0, end 9, length 4" gives 4.
    if (const auto length = numberAfter(message, "length "))
        text += " (в строке " + std::to_string(*length) + " симв.)";
    return {"выход за пределы строки", text
                                           + ". Символы строки нумеруются от 0 до length() - 1; у substring конец "
                                             "не может быть больше длины строки."};
}

Explained nullPointer(std::string_view message)
{
    std::string text = "обращение к объекту, которого нет: значение равно null. Переменной ещё не присвоен "
                       "объект (например, через new), а программа уже вызывает его метод или берёт его поле";
    // Java's message may first quote the call that failed, and names what was null after "because
    // ". Searching from there skips the call: because "this.name" is null gives this.name.
    const auto name = quotedAfter(message, "because ");
    // Java writes "<local1>" for a local variable whose name the class file does not hold; that
    // would tell a pupil nothing, so it is left out.
    if (name && !startsWith(*name, "<local"))
        text += "; здесь null — «" + *name + "»";
    return {"обращение к null", text + "."};
}

Explained numberFormat(std::string_view message)
{
    const auto input = quotedAfter(message, "For input string:");
    // An empty input must be told apart before the general case, which would show empty quotation
    // marks. A message with no quoted input goes to the last wording, which quotes the message
    // itself.
    if (input && input->empty())
        return {"пустая строка вместо числа", "пустую строку нельзя превратить в число. Проверьте, что число было "
                                              "введено."};
    if (input)
        return {"строка не превращается в число",
                "строку «" + *input
                    + "» нельзя превратить в число. Проверьте, что введено число: без пробелов и "
                      "букв, целое — без точки, и что оно не слишком велико для своего типа."};
    return {"строка не превращается в число", "строку нельзя превратить в число: " + quoted(message) + "."};
}

// The message is not used here; the parameter is there so that the function fits
// ExceptionRow::explain, as with the other unnamed ones below.
Explained inputMismatch(std::string_view)
{
    return {"введено не то, что ждала программа",
            "введено не то, что ждала программа: например, слово или дробное число там, где нужно целое. "
            "Метод Scanner вроде nextInt() читает только число своего типа."};
}

Explained noSuchElement(std::string_view)
{
    return {"ввод закончился", "программа хотела прочитать ещё одно значение, но ввод закончился."};
}

Explained classCast(std::string_view message)
{
    // The first "class " names the object's own type and "cast to class " the wanted one: "class
    // java.lang.Integer cannot be cast to class java.lang.String" gives Integer and String. If
    // either label is absent, the general wording is used.
    const std::string from = classAfter(message, "class ");
    const std::string to = classAfter(message, "cast to class ");
    if (!from.empty() && !to.empty())
        return {"неверное приведение типа", "объект типа «" + from + "» нельзя привести к типу «" + to
                                                + "». Приведение (" + to
                                                + ") работает, только если объект и в самом деле этого типа."};
    return {"неверное приведение типа", "объект нельзя привести к этому типу: он другого типа."};
}

Explained negativeArraySize(std::string_view message)
{
    std::string text = "размер нового массива отрицательный";
    // The exception may carry no message, and empty brackets would then be printed.
    if (!message.empty())
        text += " (" + quoted(message) + ")";
    return {"отрицательный размер массива", text + ". Размер массива должен быть 0 или больше."};
}

Explained stackOverflow(std::string_view)
{
    return {"переполнение стека",
            "переполнение стека: метод вызывает сам себя снова и снова и не останавливается. У рекурсии должно "
            "быть условие, при котором она заканчивается."};
}

Explained outOfMemory(std::string_view)
{
    return {"не хватило памяти", "программе не хватило памяти: она создаёт слишком много данных или слишком большой "
                                 "массив (часто — в цикле, который не кончается)."};
}

Explained illegalArgument(std::string_view message)
{
    std::string text = "методу передано недопустимое значение";
    if (!message.empty())
        text += " (" + quoted(message) + ")";
    return {"недопустимое значение", text + ". Проверьте, что передаёте в вызов в этой строке."};
}

// Matched on the exact class name, so a subclass needs a row of its own. The explain function
// receives the whole message and shortens what it quotes.
struct ExceptionRow {
    std::string_view name;
    Explained (*explain)(std::string_view message);
};

// The exceptions a pupil's program meets most, by the name java prints.
const ExceptionRow kExceptions[] = {
    {"java.lang.ArithmeticException", arithmetic},
    {"java.lang.ArrayIndexOutOfBoundsException", arrayIndex},
    {"java.lang.StringIndexOutOfBoundsException", stringIndex},
    {"java.lang.NullPointerException", nullPointer},
    {"java.lang.NumberFormatException", numberFormat},
    {"java.util.InputMismatchException", inputMismatch},
    {"java.util.NoSuchElementException", noSuchElement},
    {"java.lang.ClassCastException", classCast},
    {"java.lang.NegativeArraySizeException", negativeArraySize},
    {"java.lang.StackOverflowError", stackOverflow},
    {"java.lang.OutOfMemoryError", outOfMemory},
    {"java.lang.IllegalArgumentException", illegalArgument},
};

// The launcher's own errors: what to say for the last of them.
CrashReading launcherError(const std::vector<std::string_view> &lines)
{
    CrashReading reading;
    // Read from the end, so the latest known error decides and lines after it that match nothing
    // are passed over. If none matches, the reading stays as constructed, without an explanation.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        const std::string_view line = *it;
        if (startsWith(line, "Error: Could not find or load main class ")) {
            // 41 is the length of the text compared above, and 38 in the next branch likewise;
            // each must change together with its text.
            const std::string name = shortened(line.substr(41), kQuotedCharacters);
            reading.summary = "Java не нашла класс «" + name + "»";
            reading.explanation = "Java не нашла класс «" + name
                                  + "». Сначала скомпилируйте программу (F7). Если она скомпилирована, проверьте, что "
                                    "имя файла совпадает с именем класса, а строка package — с папкой, где лежит файл.";
        } else if (startsWith(line, "Error: Main method not found in class ")) {
            std::string_view name = line.substr(38);
            // The launcher goes on after the name with a comma and advice, so "Hello, please
            // define" leaves "Hello".
            name = name.substr(0, name.find(','));
            reading.summary = "в классе «" + shortened(name, kQuotedCharacters) + "» нет метода main";
            reading.explanation = reading.summary
                                  + ". Программа начинается с метода «public static void main(String[] args)»: "
                                    "проверьте, что он есть и записан именно так.";
        } else if (startsWith(line, "Error: LinkageError occurred while loading main class ")) {
            reading.summary = "класс скомпилирован более новой версией Java";
            reading.explanation = "класс скомпилирован более новой версией Java, чем та, что его запускает. "
                                  "Скомпилируйте программу заново (F7) тем же JDK.";
        } else {
            continue;
        }
        reading.kind = CrashReading::Kind::Launcher;
        break;
    }
    return reading;
}

// A frame of a stack trace, "\tat pkg.Class.method(File.java:7)".
struct Frame {
    bool pupils = false;   // of a class of no named module: the JDK's are in one
    std::string className; // "pkg.Class$Inner"
    std::string fileName;  // "File.java"
    long line = 0;         // 0: none given
};

std::optional<Frame> frameOf(std::string_view line)
{
    const std::size_t at = line.find("at ");
    // At least one blank and nothing else may stand before "at ", so ordinary text that merely
    // contains the word is not a frame.
    if (at == std::string_view::npos || at == 0
        || line.substr(0, at).find_first_not_of(" \t") != std::string_view::npos)
        return std::nullopt;
    const std::string_view frame = line.substr(at + 3);
    const std::size_t open = frame.find('(');
    if (open == std::string_view::npos || open == 0 || frame.back() != ')')
        return std::nullopt;
    Frame found;
    // [loader/][module[@version]]/class.method
    std::string_view method = frame.substr(0, open);
    const std::size_t slashes = std::count(method.begin(), method.end(), '/');
    found.pupils = true;
    if (slashes > 0) {
        std::string_view module = method;
        // With two slashes the first part is the class loader. "app//Hello.main" leaves
        // "/Hello.main", whose module is empty, so the frame is the pupil's.
        // "java.base/java.util.Scanner.next" has one slash and the module java.base, so it is not.
        if (slashes >= 2)
            module = module.substr(module.find('/') + 1);
        module = module.substr(0, module.find('/'));
        found.pupils = module.empty();
        method = method.substr(method.rfind('/') + 1);
    }
    // The last dot divides class from method: "pkg.Hello.main" gives the class "pkg.Hello". A
    // frame without both parts is refused.
    const std::size_t dot = method.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return std::nullopt;
    found.className = std::string(method.substr(0, dot));
    const std::string_view place = frame.substr(open + 1, frame.size() - open - 2);
    const std::size_t colon = place.rfind(':');
    found.fileName = std::string(place.substr(0, colon));
    if (colon != std::string_view::npos) {
        const std::string_view number = place.substr(colon + 1);
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), found.line);
        // The number must fill the rest of the place. After a partial parse, as in "7x",
        // found.line already holds 7, so it is put back to 0.
        if (error != std::errc() || end != number.data() + number.size() || found.line < 1)
            found.line = 0;
    }
    return found;
}

// A name that stays in its folder: no separator, not "." or "..", nothing
// a terminal or a file system would read otherwise.
bool plainName(std::string_view name)
{
    // The names come out of the program's error text, which can hold anything, and are joined into
    // a path that is then read. An empty part, as in "a..B", is refused as well.
    if (name.empty() || name == "." || name == "..")
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        // The cast keeps the bytes of non-ASCII names, negative where char is signed, from
        // counting as control characters.
        return c == '/' || c == '\\' || c == ':' || (static_cast<unsigned char>(c) < 0x20);
    });
}

// Where the frame's source may lie below the pupil's folder: in the folder
// tree of its package (as javac places sources), then in the folder itself
// (where Kelda's pupil keeps every file, whatever its package).
std::vector<std::string> sourceCandidates(const Frame &frame)
{
    if (!plainName(frame.fileName))
        return {};
    // For the class "shop.model.Item" in Item.java this gives "shop/model/Item.java" and then
    // "Item.java". The order matters, since readCrash takes the first candidate that fits.
    std::vector<std::string> candidates;
    const std::size_t dot = frame.className.rfind('.');
    if (dot != std::string::npos) {
        std::string folders;
        std::string_view rest = std::string_view(frame.className).substr(0, dot);
        while (true) {
            const std::size_t next = rest.find('.');
            const std::string_view part = rest.substr(0, next);
            // One unusable package part rejects the frame altogether, the bare file name included.
            if (!plainName(part))
                return {};
            folders += std::string(part) + "/";
            if (next == std::string_view::npos)
                break;
            rest.remove_prefix(next + 1);
        }
        candidates.push_back(folders + frame.fileName);
    }
    candidates.push_back(frame.fileName);
    return candidates;
}

// The frames of the main trace: the first run of frame lines after the
// header that the trace's own structure follows (its end, a cause or a
// suppressed exception). A message line that looks like a frame stands
// before further message text, so its run is not the trace; should no run
// qualify, the last one is taken.
std::pair<std::size_t, std::size_t> traceFrames(const std::vector<std::string_view> &lines, std::size_t header)
{
    // With no frames both ends equal lines.size(): readCrash then takes all lines after the header
    // as message and has no frames to search.
    std::pair<std::size_t, std::size_t> last{lines.size(), lines.size()};
    std::size_t i = header + 1;
    while (i < lines.size()) {
        if (!frameOf(lines[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < lines.size() && frameOf(lines[end]))
            ++end;
        last = {i, end};
        // The text ends with this run, so no message text can follow it and it is the trace.
        if (end == lines.size())
            return last;
        const std::string_view next = lines[end];
        // "Suppressed: " is printed indented under the exception it belongs to, while the main
        // exception's "Caused by: " starts the line, so only the former is compared without its
        // indent.
        const std::size_t indent = next.find_first_not_of(" \t");
        const std::string_view after = indent == std::string_view::npos ? std::string_view() : next.substr(indent);
        if (startsWith(next, "Caused by: ") || startsWith(after, "Suppressed: ") || next.empty())
            return last;
        i = end;
    }
    return last;
}

// "Exception in thread "main" java.lang.X: message": where the class name
// starts, past the thread's name, which may hold quotes of its own.
std::size_t classStart(std::string_view header)
{
    // Each quote followed by a blank is tried as the end of the thread's name. In Exception in
    // thread "a" b" Hello: x the first try reads b", which is no Java name, and the second reads
    // Hello, followed by a colon, and is taken.
    std::size_t from = kHeader.size();
    while (true) {
        const std::size_t quote = header.find("\" ", from);
        if (quote == std::string_view::npos)
            return std::string_view::npos;
        const std::size_t start = quote + 2;
        const std::size_t end = header.find_first_of(": ", start);
        const std::string_view name = header.substr(start, end == std::string_view::npos ? end : end - start);
        const bool javaName = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '$'
                   || static_cast<unsigned char>(c) >= 0x80;
        });
        // After the class name comes a colon or the line's end. A name followed by a blank is
        // still part of the thread's name.
        if (javaName && (end == std::string_view::npos || header[end] == ':'))
            return start;
        // Moves past the quote just tried; otherwise the same one would be found again without
        // end.
        from = quote + 1;
    }
}

} // namespace

// The lines are views into errorText, which must stay alive during the call; the reading itself
// holds copies.
CrashReading readCrash(std::string_view errorText, const SourceLines &sourceLines)
{
    const std::vector<std::string_view> lines = linesOf(errorText);
    std::size_t header = lines.size();
    // Searched backwards, since the last uncaught exception is the one explained. A line that
    // starts like a header but holds no class name is passed over.
    for (std::size_t i = lines.size(); i-- > 0;) {
        if (startsWith(lines[i], kHeader) && classStart(lines[i]) != std::string_view::npos) {
            header = i;
            break;
        }
    }
    if (header == lines.size())
        return launcherError(lines);

    CrashReading reading;
    reading.kind = CrashReading::Kind::Exception;
    const std::string_view what = lines[header].substr(classStart(lines[header]));
    const std::size_t colon = what.find(':');
    reading.exceptionClass = std::string(what.substr(0, colon));
    const auto [first, end] = traceFrames(lines, header);
    std::string message;
    // Skips the colon and the blank after it. The min covers a line that ends at the colon, where
    // colon + 2 would lie past the end and substr would throw.
    if (colon != std::string_view::npos)
        message = std::string(what.substr(std::min(what.size(), colon + 2)));
    // A message can span several lines; those between the header and the trace belong to it.
    for (std::size_t i = header + 1; i < first; ++i) {
        message += '\n';
        message += lines[i];
    }
    // The stored message is cut at 60 * 4 = 240 characters, but the explain functions below get it
    // whole, since a number or name they look for may stand further on.
    reading.message = shortened(message, kQuotedCharacters * 4);

    // A class missing from the table leaves summary and explanation empty; the place of the error
    // is still looked for.
    for (const ExceptionRow &row : kExceptions) {
        if (row.name == reading.exceptionClass) {
            Explained explained = row.explain(message);
            reading.summary = std::move(explained.summary);
            reading.explanation = std::move(explained.explanation);
            break;
        }
    }
    for (std::size_t i = first; i < end && sourceLines; ++i) {
        const std::optional<Frame> frame = frameOf(lines[i]);
        if (!frame || !frame->pupils || frame->line == 0)
            continue;
        for (const std::string &path : sourceCandidates(*frame)) {
            const std::optional<long> count = sourceLines(path);
            // A file with fewer lines than the frame names cannot be the source that ran, so the
            // next candidate is tried. An uncounted file is accepted for any line.
            if (count && (*count == kUncountedLines || frame->line <= *count)) {
                reading.place = SourcePlace{path, frame->line};
                return reading;
            }
        }
    }
    return reading;
}

// Each part is printed only if known and ends with a line break, so the result can be empty. Paths
// keep '/' inside the reading and change to the given separator only here.
std::string crashLines(const CrashReading &reading, char separator)
{
    std::string text;
    if (!reading.explanation.empty())
        text += "Пояснение: " + reading.explanation + "\n";
    if (reading.place) {
        std::string path = reading.place->path;
        std::replace(path.begin(), path.end(), '/', separator);
        text += "Место ошибки: в строке " + std::to_string(reading.place->line) + " файла " + path + ".\n";
    }
    return text;
}

void ErrorCapture::append(std::string_view bytes)
{
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        const std::string_view piece = bytes.substr(0, end);
        // Taking the smaller of limit and size keeps the unsigned subtraction from wrapping. What
        // does not fit is dropped but remembered in m_lineCut, so the line is still read to its
        // end.
        const std::size_t room = kLineLimit - std::min(kLineLimit, m_line.size());
        m_line.append(piece.substr(0, room));
        m_lineCut = m_lineCut || piece.size() > room;
        // An unfinished line waits in m_line for the next call: "ab" and then "c\nd" store the
        // line "abc" and leave "d" waiting.
        if (end == std::string_view::npos)
            return;
        endLine();
        bytes.remove_prefix(end + 1);
    }
}

void ErrorCapture::endLine()
{
    std::string line = std::move(m_line);
    // A moved-from string may hold anything, so it is cleared before the next line is gathered.
    m_line.clear();
    // Done only once the line is complete, so it also works when '\r' and '\n' arrive in separate
    // pieces.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    // The limit counts bytes and may split a UTF-8 character; the broken one is removed before the
    // ellipsis is added.
    if (m_lineCut)
        line = std::string(wholeCharacters(line)) + "…";
    m_lineCut = false;
    // A new header makes what was kept before it useless, since readCrash explains the last
    // exception. It is stored apart and not counted in m_bytes, so dropping old lines cannot lose
    // it.
    if (startsWith(line, kHeader)) {
        m_header = std::move(line);
        m_lines.clear();
        m_first = 0;
        m_bytes = 0;
        return;
    }
    // The extra byte is the line break that text() puts back; the subtraction below must count it
    // the same way.
    m_bytes += line.size() + 1;
    m_lines.push_back(std::move(line));
    // The oldest lines go first, and the newest one stays even if it alone exceeds the limit.
    while (m_bytes > kKeptBytes && m_lines.size() - m_first > 1) {
        m_bytes -= m_lines[m_first].size() + 1;
        // The emptied line keeps its slot and m_first moves past it, since erasing at the front
        // each time would shift all the lines behind it.
        m_lines[m_first].clear();
        ++m_first;
    }
    // Slots are removed only when more than 1024 are spent and they outnumber the lines still
    // kept, so each shift moves fewer lines than it frees. With 2000 slots that happens once
    // m_first reaches 1025.
    if (m_first > 1024 && m_first * 2 > m_lines.size()) {
        m_lines.erase(m_lines.begin(), m_lines.begin() + std::ptrdiff_t(m_first));
        m_first = 0;
    }
}

std::string ErrorCapture::text() const
{
    std::string text;
    if (m_header)
        text += *m_header + "\n";
    for (std::size_t i = m_first; i < m_lines.size(); ++i)
        text += m_lines[i] + "\n";
    // The unfinished last line is included, without a line break, so output that ends mid-line is
    // not lost.
    return text + m_line;
}

} // namespace kelda::console
