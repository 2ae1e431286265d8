/*
 * Builds Java-like text of a requested number of lines for the benchmarks to load, colour and type
 * into. A seeded generator picks words, literals and method shapes, and class after class is
 * written through a line-counting writer until its budget runs out. The writer ignores lines past
 * the budget, so the text can stop in the middle of a class or comment. All random choices come
 * from one shared sequence, so adding, removing or reordering a draw changes everything generated
 * after it.
 */
#include "java_corpus.h"

#include <array>
#include <cstdint>

namespace kelda::bench {

namespace {

// A small linear congruential generator: the same sequence on every platform.
class Random
{
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}

    // Returns a value from 0 to n - 1; n must be positive, as it is the divisor. The state wraps
    // modulo 2^64, which is well defined for unsigned arithmetic. The shift keeps the upper 31
    // bits, because the low bits of such a generator repeat with short periods.
    int below(int n)
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>((m_state >> 33) % static_cast<std::uint64_t>(n));
    }

    // Takes the array length from the type, so a table can grow without touching the callers. Each
    // call uses up one draw.
    template <std::size_t N>
    const char *pick(const std::array<const char *, N> &items)
    {
        return items[below(static_cast<int>(N))];
    }

private:
    std::uint64_t m_state;
};

constexpr std::array<const char *, 8> kTypes = {
    "int", "long", "double", "String", "boolean", "char", "float", "List<String>"};

constexpr std::array<const char *, 10> kNouns = {
    "score", "total", "count", "name", "ratio", "limit", "index", "value", "grade", "pupil"};

// Covers the literal forms a Java scanner must tell apart: underscores, hexadecimal, binary,
// octal, exponents, type suffixes and a hexadecimal float.
constexpr std::array<const char *, 12> kNumbers = {
    "0", "42", "1_000_000", "0x1F_FF", "0b1010_0101", "017", "3.14159", "2.5e-3",
    "1e10", "10_000L", "0.5f", "0x1.8p3"};

constexpr std::array<const char *, 8> kRussian = {
    "Привет, мир!", "Сумма баллов", "Введите число", "Ошибка: деление на ноль",
    "Средняя оценка", "Список учеников", "Задача решена", "Осталось попыток"};

constexpr std::array<const char *, 6> kRussianComments = {
    "считаем среднее значение", "проверяем границы массива", "выводим результат на экран",
    "здесь можно ускорить цикл", "не забыть закрыть файл", "ученик вводит ответ"};

// Keeps a reference to the caller's buffer, which must outlive the writer.
class Writer
{
public:
    Writer(QByteArray &out, int lines) : m_out(out), m_left(lines) {}

    bool full() const { return m_left <= 0; }

    // Text must hold no line break of its own, since each call counts as exactly one line.
    void line(const QByteArray &text)
    {
        // Dropping surplus lines here lets writeField and writeMethod emit whole constructs
        // without checking the budget themselves.
        if (m_left <= 0)
            return;
        m_out += text;
        m_out += '\n';
        --m_left;
    }

private:
    QByteArray &m_out;
    int m_left;
};

QByteArray num(int n)
{
    return QByteArray::number(n);
}

void writeField(Writer &w, Random &r, int id)
{
    const int kind = r.below(4);
    // The id suffix keeps names distinct within a class, since the nouns repeat: "score" with id
    // 12 becomes score12, or SCORE12 for the constant.
    const QByteArray name = QByteArray(r.pick(kNouns)) + num(id);
    if (kind == 0)
        w.line("    private static final int " + name.toUpper() + " = " + r.pick(kNumbers) + "; // "
               + r.pick(kRussianComments));
    else if (kind == 1)
        w.line("    private String " + name + " = \"" + r.pick(kRussian) + "\";");
    else if (kind == 2)
        w.line("    protected " + QByteArray(r.pick(kTypes)) + " " + name + "; // " + r.pick(kRussianComments));
    else
        w.line("    private final List<Integer> " + name + " = new ArrayList<>(); /* " + r.pick(kRussian) + " */");
}

void writeMethod(Writer &w, Random &r, int id)
{
    // Drawn before the shape is chosen, so it uses up a draw even for shapes that do not mention
    // it.
    const QByteArray noun = r.pick(kNouns);
    switch (r.below(7)) {
    case 0:
        w.line("    /**");
        w.line("     * Возвращает " + noun + " для ученика номер " + num(id) + ".");
        w.line("     * @param index the position in the list");
        w.line("     * @return the value, never negative");
        w.line("     */");
        w.line("    public int get" + noun + num(id) + "(int index) {");
        w.line("        if (index < 0 || index >= LIMIT) {");
        w.line("            throw new IllegalArgumentException(\"Неверный индекс: \" + index);");
        w.line("        }");
        // Strips the type suffixes, turning 10_000L into 10_000 and 0.5f into 0.5. The match is
        // case-sensitive, so the digits of 0x1F_FF survive.
        w.line("        return values[index] * " + QByteArray(r.pick(kNumbers)).replace("L", "").replace("f", "") + ";");
        w.line("    }");
        break;
    case 1:
        w.line("    @Override");
        w.line("    public String toString() {");
        w.line("        StringBuilder sb = new StringBuilder();");
        w.line("        for (int i = 0; i < " + num(r.below(100)) + "; i++) {");
        // The doubled backslash puts the two characters \n into the Java text instead of breaking
        // the line, which would upset the writer's count.
        w.line("            sb.append('[').append(i).append(\"] \").append('\\n');");
        w.line("        }");
        w.line("        return sb.toString(); /* " + QByteArray(r.pick(kRussianComments)) + " */");
        w.line("    }");
        break;
    case 2:
        w.line("    @SuppressWarnings(\"unchecked\")");
        w.line("    static double average" + num(id) + "(double[] marks) {");
        w.line("        double sum = 0.0d;");
        w.line("        for (double m : marks) sum += m; // " + QByteArray(r.pick(kRussianComments)));
        w.line("        return marks.length == 0 ? 0 : sum / marks.length;");
        w.line("    }");
        break;
    case 3:
        w.line("    String poem" + num(id) + "() {");
        // Opens a text block that spans the next lines, so a tokenizer has to carry its state from
        // line to line. The plain quotes and the \t inside must not end it.
        w.line("        return \"\"\"");
        w.line("            Мороз и солнце; день чудесный! Ещё ты дремлешь, друг прелестный,");
        w.line("            пора, красавица, проснись: открой сомкнуты негой взоры.");
        w.line("            Line with \"quotes\" and a \\t tab, id " + num(id));
        w.line("            \"\"\";");
        w.line("    }");
        break;
    case 4:
    // Shares its body with case 4, so this long report method turns up in two of seven draws on
    // average.
    case 5:
        w.line("    /**");
        w.line("     * Печатает отчёт об успеваемости: имя ученика, средний балл и пропуски.");
        w.line("     * Prints the pupil's report card in the layout of the school's form.");
        w.line("     */");
        w.line("    public void printReport" + num(id) + "(String pupilName, int[] marks, double attendance) {");
        w.line("        double average = average(marks); // средний балл за четверть");
        w.line("        if (average >= 4.5 && attendance > 0.95) {");
        w.line("            System.out.println(\"Ученик \" + pupilName + \" — отличник, средний балл: \" + average);");
        w.line("        } else if (average >= " + QByteArray(r.pick(kNumbers)) + ") {");
        w.line("            System.out.println(\"Ученик \" + pupilName + \" — хорошист, средний балл: \" + average);");
        w.line("        } else {");
        w.line("            System.out.println(\"Ученику \" + pupilName + \" нужно подтянуть оценки: \" + average);");
        w.line("        }");
        w.line("        int absent = (int) Math.round((1.0 - attendance) * DAYS_IN_TERM); // " + QByteArray(r.pick(kRussianComments)));
        w.line("        System.out.printf(\"Пропущено дней: %d из %d%n\", absent, DAYS_IN_TERM);");
        w.line("    }");
        break;
    default:
        w.line("    /*");
        w.line("     * " + QByteArray(r.pick(kRussianComments)) + ": старый вариант метода.");
        // Code and a string inside a block comment, all of which should be coloured as comment.
        w.line("     * void old() { System.out.println(\"x\"); }");
        w.line("     */");
        w.line("    @java.lang.Deprecated");
        w.line("    private boolean check" + num(id) + "(" + r.pick(kTypes) + " " + noun + ") {");
        w.line("        long mask = 0xFFFF_0000L & " + num(id) + "L;");
        w.line("        System.out.printf(\"%s: %d%n\", \"" + QByteArray(r.pick(kRussian)) + "\", mask);");
        w.line("        return mask != 0 && " + noun + " != null;");
        w.line("    }");
        break;
    }
    w.line("");
}

void writeClass(Writer &w, Random &r, int id)
{
    w.line("/*");
    w.line(" * Урок " + num(id) + ": " + r.pick(kRussian));
    w.line(" */");
    // Package numbers cycle through 0 to 39, so class 41 lands in lesson1 again.
    w.line("package ru.school.lesson" + num(id % 40) + ";");
    w.line("");
    w.line("import java.util.ArrayList;");
    w.line("import java.util.List;");
    w.line("");
    w.line("/**");
    w.line(" * Класс урока номер " + num(id) + ": " + r.pick(kRussianComments) + ", " + r.pick(kRussianComments) + ".");
    w.line(" */");
    w.line("public class Lesson" + num(id) + " extends Base implements Comparable<Lesson" + num(id) + "> {");
    // Gives 3 to 8 fields, so the ids of class 12 run from 120 to at most 127 and never reach
    // those of class 13.
    const int fields = 3 + r.below(6);
    for (int i = 0; i < fields; ++i)
        writeField(w, r, id * 10 + i);
    w.line("");
    // Gives 4 to 11 methods. An eleventh method of class 1 gets id 20, the same as the first of
    // class 2, which does no harm as they belong to different classes.
    const int methods = 4 + r.below(8);
    for (int i = 0; i < methods && !w.full(); ++i)
        writeMethod(w, r, id * 10 + i);
    w.line("}");
    w.line("");
}

}  // namespace

QByteArray javaCorpus(int lines)
{
    QByteArray out;
    // Room for about 56 bytes a line, or 5,600,000 for 100,000 lines; the buffer still grows if
    // the text is longer. The cast comes before the multiplication so that it is not done in int.
    out.reserve(static_cast<qsizetype>(lines) * 56);
    Writer w(out, lines);
    // With the seed fixed, a shorter corpus is the beginning of a longer one.
    Random r(0x6B656C6461ULL);
    // The budget is tested before each class, so zero or fewer lines give an empty result.
    for (int id = 1; !w.full(); ++id)
        writeClass(w, r, id);
    return out;
}

}  // namespace kelda::bench
