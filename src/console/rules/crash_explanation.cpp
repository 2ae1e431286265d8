/*
 * Turns the error output of a java program into a short Russian explanation for a pupil. Tail
 * collects the end of that output while the program runs; explainCrash then splits it into lines
 * and looks for the last uncaught exception. The exception's name selects a function from a table,
 * which words the explanation from java's message, and the stack frames below supply the place in
 * the pupil's own file. Without such an exception the launcher's own errors are tried.
 * Unrecognised output gives an empty string, and the closing lines for the window are built
 * separately.
 */
#include "console/rules/crash_explanation.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>
#include <vector>

namespace kelda::console {

namespace {

// The returned views point into the given text, which must outlive them. A final line break adds
// no empty line: "a\r\nb\n" gives "a" and "b", while blank lines in between are kept.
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

// substr stops at the end of the text, so a text shorter than the head simply compares unequal.
bool startsWith(std::string_view text, std::string_view head)
{
    return text.substr(0, head.size()) == head;
}

// The number after `label` in the message ("length 3" gives 3).
std::optional<long long> numberAfter(std::string_view message, std::string_view label)
{
    const std::size_t at = message.find(label);
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::string_view rest = message.substr(at + label.size());
    long long value = 0;
    // from_chars accepts a minus sign but skips no spaces, so the label has to include the space
    // before the number. Digits that do not fit a long long give no value.
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (error != std::errc() || end == rest.data())
        return std::nullopt;
    return value;
}

// The text between the first pair of quotes after `label`.
std::optional<std::string> quotedAfter(std::string_view message, std::string_view label)
{
    const std::size_t at = message.find(label);
    if (at == std::string_view::npos)
        return std::nullopt;
    // The quote need not follow the label directly; whatever stands between them is skipped. An
    // empty pair of quotes gives an empty string, which is different from no value.
    const std::size_t open = message.find('"', at + label.size());
    if (open == std::string_view::npos)
        return std::nullopt;
    const std::size_t close = message.find('"', open + 1);
    if (close == std::string_view::npos)
        return std::nullopt;
    return std::string(message.substr(open + 1, close - open - 1));
}

// "class java.lang.Integer" at `at`: the simple name, "Integer".
std::string classAfter(std::string_view message, std::string_view label)
{
    const std::size_t at = message.find(label);
    if (at == std::string_view::npos)
        return {};
    std::string_view name = message.substr(at + label.size());
    // The name ends at the first space, or at the end of the message, and then loses everything up
    // to its last dot. A missing label gives an empty string.
    name = name.substr(0, name.find(' '));
    const std::size_t dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(dot + 1));
}

std::string arithmetic(std::string_view message)
{
    // Only java's exact wording for integer division gets the advice about zero; other messages
    // are passed on in java's own words.
    if (message == "/ by zero")
        return "деление на ноль. Целое число нельзя делить на 0 и нельзя брать остаток от деления на 0: "
               "проверьте делитель перед делением.";
    return "ошибка в вычислении: " + std::string(message) + ".";
}

// "Index 5 out of bounds for length 3" gives index 5 and length 3, so the text names element 5 and
// the valid numbers 0 to 2. Unless both numbers are found, just the general sentences remain.
std::string arrayIndex(std::string_view message)
{
    const auto index = numberAfter(message, "Index ");
    const auto length = numberAfter(message, "length ");
    std::string text = "обращение к элементу массива за его пределами";
    if (index && length) {
        text += " — к элементу с номером " + std::to_string(*index);
        // An empty array has no valid numbers; the general wording would give the range 0 to -1.
        if (*length == 0)
            text += ", а массив пуст (в нём нет ни одного элемента)";
        else
            text += ", а в массиве " + std::to_string(*length) + " эл. с номерами от 0 до "
                    + std::to_string(*length - 1);
    }
    return text + ". Номера элементов начинаются с 0; последний элемент — length - 1.";
}

// "begin 0, end 5, length 3" adds that the string has 3 characters; a message without a length
// leaves the brackets out.
std::string stringIndex(std::string_view message)
{
    std::string text = "обращение к символу за пределами строки";
    if (const auto length = numberAfter(message, "length "))
        text += " (в строке " + std::to_string(*length) + " симв.)";
    return text + ". Символы строки нумеруются от 0 до length() - 1; у substring конец не может быть "
                  "больше длины строки.";
}

std::string nullPointer(std::string_view message)
{
    std::string text = "обращение к объекту, которого нет: значение равно null. Переменной ещё не присвоен "
                       "объект (например, через new), а программа уже вызывает его метод или берёт его поле";
    const auto name = quotedAfter(message, "because ");
    // Java writes <local1> for a variable whose name was not kept in the class file. That would
    // tell a pupil nothing, so only real names such as "this.name" are quoted.
    if (name && !startsWith(*name, "<local"))
        text += "; здесь null — «" + *name + "»";
    return text + ".";
}

std::string numberFormat(std::string_view message)
{
    const auto input = quotedAfter(message, "For input string:");
    // Empty input is told apart first, since quoting it would show a pair of empty quotes. For
    // "12a" the text quotes 12a; a message without the quoted input is repeated whole.
    if (input && input->empty())
        return "пустую строку нельзя превратить в число. Проверьте, что число было введено.";
    if (input)
        return "строку «" + *input + "» нельзя превратить в число. Проверьте, что введено число: без пробелов и "
               "букв, целое — без точки, и что оно не слишком велико для своего типа.";
    return "строку нельзя превратить в число: " + std::string(message) + ".";
}

// The message is not used, but the parameter stays because the table's function pointers all have
// this one signature.
std::string inputMismatch(std::string_view)
{
    return "введено не то, что ждала программа: например, слово или дробное число там, где нужно целое. "
           "Метод Scanner вроде nextInt() читает только число своего типа.";
}

std::string noSuchElement(std::string_view)
{
    return "программа хотела прочитать ещё одно значение, но ввод закончился.";
}

std::string classCast(std::string_view message)
{
    // In "class java.lang.Integer cannot be cast to class java.lang.String" the first "class "
    // leads to Integer and the longer label to String. If either is missing, the general sentence
    // is used.
    const std::string from = classAfter(message, "class ");
    const std::string to = classAfter(message, "cast to class ");
    if (!from.empty() && !to.empty())
        return "объект типа «" + from + "» нельзя привести к типу «" + to + "». Приведение (" + to
               + ") работает, только если объект и в самом деле этого типа.";
    return "объект нельзя привести к этому типу: он другого типа.";
}

std::string negativeArraySize(std::string_view message)
{
    // Java's message here is the size itself, so -5 is shown in brackets; without a message the
    // brackets are left out.
    std::string text = "размер нового массива отрицательный";
    if (!message.empty())
        text += " (" + std::string(message) + ")";
    return text + ". Размер массива должен быть 0 или больше.";
}

std::string stackOverflow(std::string_view)
{
    return "переполнение стека: метод вызывает сам себя снова и снова и не останавливается. У рекурсии должно "
           "быть условие, при котором она заканчивается.";
}

std::string outOfMemory(std::string_view)
{
    return "программе не хватило памяти: она создаёт слишком много данных или слишком большой массив "
           "(часто — в цикле, который не кончается).";
}

std::string illegalArgument(std::string_view message)
{
    // The message is whatever the throwing code wrote, so it is quoted as it stands, and left out
    // when empty.
    std::string text = "методу передано недопустимое значение";
    if (!message.empty())
        text += " (" + std::string(message) + ")";
    return text + ". Проверьте, что передаёте в вызов в этой строке.";
}

// One row of the table: the full class name as java prints it, and the function that words its
// message. Names are compared for equality, so the order of rows does not matter and a subclass
// needs a row of its own.
struct ExceptionRow {
    std::string_view name;
    std::string (*explain)(std::string_view message);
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

// The launcher's own errors: the start of its line, what follows it, and
// what to say.
std::string launcherExplanation(const std::vector<std::string_view> &lines)
{
    // Goes from the end, so the latest launcher error wins over earlier output that happens to
    // look alike.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        const std::string_view line = *it;
        if (startsWith(line, "Error: Could not find or load main class ")) {
            // 41 is the length of the head compared above; the two must change together. The rest
            // of the line is the class name.
            const std::string name(line.substr(41));
            return "Пояснение: Java не нашла класс «" + name
                   + "». Сначала скомпилируйте программу (F7). Если она скомпилирована, проверьте, что имя "
                     "файла совпадает с именем класса, а строка package — с папкой, где лежит файл.\n";
        }
        if (startsWith(line, "Error: Main method not found in class ")) {
            // 38 is again the length of the head. Here the launcher goes on after the name with a
            // comma and advice, so the name is cut at the comma.
            std::string_view name = line.substr(38);
            name = name.substr(0, name.find(','));
            return "Пояснение: в классе «" + std::string(name)
                   + "» нет метода main. Программа начинается с метода «public static void main(String[] args)»: "
                     "проверьте, что он есть и записан именно так.\n";
        }
        if (startsWith(line, "Error: LinkageError occurred while loading main class ")) {
            return "Пояснение: класс скомпилирован более новой версией Java, чем та, что его запускает. "
                   "Скомпилируйте программу заново (F7) тем же JDK.\n";
        }
    }
    return {};
}

// The file and line of a frame "\tat pkg.Class.method(File.java:7)" of the
// pupil's own code: frames of a named module (the JDK's) are not.
std::optional<std::pair<std::string, std::string>> pupilFrame(std::string_view line)
{
    // Only blanks may stand before "at ", so a message that merely contains the word is not taken
    // for a frame.
    const std::size_t at = line.find("at ");
    if (at == std::string_view::npos || line.substr(0, at).find_first_not_of(" \t") != std::string_view::npos)
        return std::nullopt;
    const std::string_view frame = line.substr(at + 3);
    const std::size_t open = frame.find('(');
    const std::size_t close = frame.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return std::nullopt;
    // [loader/][module[@version]]/class.method
    const std::string_view method = frame.substr(0, open);
    // Slashes before the bracket separate the loader and module from the class. With one slash the
    // module comes first: java.base/java.util.Scanner.next gives java.base, and the frame is
    // refused.
    const std::size_t slashes = std::count(method.begin(), method.end(), '/');
    if (slashes > 0) {
        std::string_view module = method;
        // With two slashes the loader comes first and is dropped. In app//Main.main the module
        // between them is empty, so the frame is still the pupil's.
        if (slashes >= 2)
            module = module.substr(module.find('/') + 1);
        module = module.substr(0, module.find('/'));
        if (!module.empty())
            return std::nullopt;
    }
    const std::string_view place = frame.substr(open + 1, close - open - 1);
    // Places without a line number, such as "Native Method", have no colon and are refused.
    // "Main.java:7" gives Main.java and 7.
    const std::size_t colon = place.rfind(':');
    if (colon == std::string_view::npos || colon + 1 >= place.size())
        return std::nullopt;
    const std::string_view number = place.substr(colon + 1);
    if (number.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    return std::make_pair(std::string(place.substr(0, colon)), std::string(number));
}

} // namespace

// errorTail must be UTF-8, as it is joined with UTF-8 text. The result is empty or ends in a line
// break, so a closing line can follow it directly.
std::string explainCrash(std::string_view errorTail, const PupilFile &isPupilFile)
{
    const std::vector<std::string_view> lines = linesOf(errorTail);
    std::size_t header = lines.size();
    // Searches backwards for the last header, because a program with several threads may print
    // more than one. The index is decremented in the condition, which lets an unsigned counter
    // reach 0 and stop.
    for (std::size_t i = lines.size(); i-- > 0;) {
        if (startsWith(lines[i], "Exception in thread \"")) {
            header = i;
            break;
        }
    }
    if (header == lines.size())
        return launcherExplanation(lines);

    // Exception in thread "main" java.lang.ArithmeticException: / by zero
    std::string_view what = lines[header];
    // The head takes up 21 characters including the opening quote, so the search from 21 finds the
    // quote that closes the thread's name, whatever its length.
    what = what.substr(what.find('"', 21) + 1);
    while (!what.empty() && what.front() == ' ')
        what.remove_prefix(1);
    // The first colon followed by a space ends the name, so later colons stay in the message. An
    // exception without a message, such as java.lang.StackOverflowError, gives the whole rest as
    // its name and an empty message.
    const std::size_t colon = what.find(": ");
    const std::string_view name = what.substr(0, colon == std::string_view::npos ? what.find(':') : colon);
    const std::string_view message = colon == std::string_view::npos ? std::string_view() : what.substr(colon + 2);

    std::string text;
    for (const ExceptionRow &row : kExceptions) {
        if (row.name == name) {
            text = "Пояснение: " + row.explain(message) + "\n";
            break;
        }
    }
    // Frames run from the innermost call outwards, so the first one in a pupil's file is the
    // nearest to the failure. This runs for exceptions outside the table too, which then get the
    // place alone. An empty isPupilFile skips it.
    for (std::size_t i = header + 1; i < lines.size(); ++i) {
        const auto frame = pupilFrame(lines[i]);
        if (frame && isPupilFile && isPupilFile(frame->first)) {
            text += "Место ошибки: в строке " + frame->second + " файла " + frame->first + ".\n";
            break;
        }
    }
    return text;
}

std::string exitLine(int exitCode)
{
    return "Программа завершилась (код " + std::to_string(exitCode) + "). Нажмите Enter, чтобы закрыть окно.";
}

std::string signalLine(int signal)
{
    return "Программа прервана (сигнал " + std::to_string(signal) + "). Нажмите Enter, чтобы закрыть окно.";
}

// The reason must come without a final full stop, as one is added here.
std::string cannotStartLine(const std::string &program, const std::string &reason)
{
    return "Не удалось запустить " + program + ": " + reason + ". Нажмите Enter, чтобы закрыть окно.";
}

// Keeps the end of the output within m_limit bytes, because the exception is printed last.
void Tail::append(std::string_view bytes)
{
    m_text.append(bytes);
    if (m_text.size() <= m_limit)
        return;
    // The cut moves on to the next line start so that no half line is left. With a limit of 8,
    // "abcd\nefghij" has 11 bytes: the cut starts at 3, finds the break at 4 and leaves "efghij".
    // Without a break after that point, exactly the last m_limit bytes stay.
    std::size_t cut = m_text.size() - m_limit;
    const std::size_t lineStart = m_text.find('\n', cut);
    cut = lineStart == std::string::npos ? cut : lineStart + 1;
    m_text.erase(0, cut);
}

} // namespace kelda::console
