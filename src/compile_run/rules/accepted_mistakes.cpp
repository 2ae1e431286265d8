/*
 * Walks once over the lexemes of a Java source and gathers Russian warnings for five beginner's
 * mistakes, each with a suggested fix. run picks a check by the lexeme at hand; the check looks at
 * the lexemes around it, asks JavaExpressions for types and for where an operand starts and ends,
 * and passes its words to warn, which adds the position. A check that cannot tell what it sees
 * returns without a warning, and a fix too long to quote becomes a general pattern.
 */
#include "compile_run/rules/accepted_mistakes.h"

#include "java/rules/java_expressions.h"

#include <QStringList>

#include <vector>

namespace kelda {

namespace {

// A fix longer than this is said in general words instead.
constexpr int kLongestQuote = 60;
// More than this many are no help to a pupil; the checks stop there, which
// bounds their work on any text.
constexpr int kMostWarnings = 100;

// Keeps a reference to the source, so the source must outlive it. Warnings pile up in m_found, so
// one object serves one run.
class Checks {
public:
    explicit Checks(const LexedSource &source) : s(source), e(source) {}

    QList<SourceWarning> run()
    {
        // The neighbours are asked for without a range check, even i - 1 at the first lexeme, so
        // is and isKind have to answer false outside the list.
        for (int i = 0; i < s.size() && m_found.size() < kMostWarnings; ++i) {
            if (s.is(i, "==") || s.is(i, "!="))
                stringComparison(i);
            else if (s.is(i, "if") || s.is(i, "for") || s.is(i, "while"))
                header(i);
            else if (s.is(i, "=") && (s.isKind(i - 1, LexemeKind::Word)))
                integerDivision(i);
            else if (s.isKind(i, LexemeKind::Word) && s.is(i - 1, ".") && s.is(i + 1, "("))
                droppedResult(i);
        }
        return m_found;
    }

private:
    const LexedSource &s;
    JavaExpressions e;
    QList<SourceWarning> m_found;

    // Unlike is and isKind, this does no range check: the index must be that of an existing
    // lexeme.
    const Lexeme &at(int i) const { return s.lexemes()[std::size_t(i)]; }

    // The source from lexeme `first` to `last`, blanks and breaks between
    // them made one blank.
    QString quote(int first, int last) const
    {
        const int from = at(first).offset;
        const int to = at(last).offset + at(last).length;
        return QString::fromUtf8(s.text().mid(from, to - from)).simplified();
    }

    // Lexeme columns count UTF-8 bytes, a warning counts whole characters: after two Cyrillic
    // letters the byte column is 4 and the result 2. Going through UCS-4 makes a character outside
    // the basic plane count once, not as two UTF-16 units.
    int characters(int line, int byteColumn) const
    {
        return int(QString::fromUtf8(s.lineText(line).first(byteColumn)).toUcs4().size());
    }

    void warn(SourceWarning::Kind kind, int lexeme, const QString &said, const QString &hover)
    {
        const Lexeme &x = at(lexeme);
        SourceWarning w;
        w.kind = kind;
        // The line counts from 1, as the pupil reads it, while the column stays counted from 0.
        w.line = x.line + 1;
        w.column = characters(x.line, x.column);
        w.length = int(QString::fromUtf8(s.textOf(lexeme)).toUcs4().size());
        // The line number goes in first: a % sign in `said`, which may quote the source, is then
        // not taken for a place marker.
        w.text = QStringLiteral("Строка %1: %2").arg(w.line).arg(said);
        w.hover = hover;
        m_found.append(w);
    }

    // Whether the lexeme before a whole operand lets it stand alone: the
    // operand is then all of what the operator compares.
    bool opensOperand(int i) const
    {
        // With + before the left chain, as in a + b == c, the left side of == is more than b, and
        // b.equals(c) would change the meaning. Such a comparison gets the general a.equals(b).
        return i < 0 || s.is(i, "(") || s.is(i, "&&") || s.is(i, "||") || s.is(i, "!") || s.is(i, "=")
               || s.is(i, ",") || s.is(i, "?") || s.is(i, ":") || s.is(i, "return") || s.is(i, "{") || s.is(i, ";");
    }
    bool closesOperand(int i) const
    {
        return i >= s.size() || s.is(i, ")") || s.is(i, "&&") || s.is(i, "||") || s.is(i, ";") || s.is(i, ",")
               || s.is(i, "?") || s.is(i, ":");
    }

    // answer == "да"
    void stringComparison(int op)
    {
        // The operands end right beside the operator, so only their far ends are looked up; a
        // negative index means there is none to be found.
        const int leftStart = e.chainStart(op - 1);
        const int rightEnd = e.chainEnd(op + 1);
        if (leftStart < 0 || rightEnd < 0)
            return;
        const QString left = e.chainType(leftStart, op - 1);
        const QString right = e.chainType(op + 1, rightEnd);
        // Comparing with null by == is correct Java, and equals on null would throw.
        if (left == QLatin1String("null") || right == QLatin1String("null"))
            return;
        // One side of type String is enough for a warning.
        if (left != QLatin1String("String") && right != QLatin1String("String"))
            return;
        const bool equal = s.is(op, "==");
        QString fix = QStringLiteral("a.equals(b)");
        if (opensOperand(leftStart - 1) && closesOperand(rightEnd + 1)) {
            // answer == "да" becomes answer.equals("да"); for != the exclamation mark is put in
            // front afterwards, so it does not count towards the length limit.
            const QString written = quote(leftStart, op - 1) + QStringLiteral(".equals(") + quote(op + 1, rightEnd)
                                    + QLatin1Char(')');
            if (written.size() <= kLongestQuote)
                fix = written;
        }
        if (!equal)
            fix.prepend(QLatin1Char('!'));
        const QString sign = equal ? QStringLiteral("==") : QStringLiteral("!=");
        // All values go into a single arg call: text quoted from the source may contain %1 itself,
        // and a second call would replace it.
        warn(SourceWarning::Kind::StringComparison, op,
             QStringLiteral("строки сравнивают методом equals, а «%1» проверяет, тот же ли это объект, и даёт "
                            "%2 даже для одинаковых слов. Напишите «%3».")
                 .arg(sign, equal ? QStringLiteral("false") : QStringLiteral("true"), fix),
             QStringLiteral("«%1» у строк сравнивает не текст, а ссылки на объекты: строка, прочитанная с "
                            "клавиатуры или собранная в программе, — другой объект, чем такая же строка в "
                            "кавычках. Текст сравнивают так: «%2».")
                 .arg(sign, fix));
    }

    // The while of a do { … } while (…);
    bool endsDoLoop(int keyword) const
    {
        // The brace before while closes the loop's body only if do stands before its partner;
        // after the block of an if, the while starts a loop of its own.
        if (s.is(keyword - 1, "}"))
            return s.is(s.partner(keyword - 1) - 1, "do");
        if (!s.is(keyword - 1, ";"))
            return false;
        // A body without braces: in { do x++; while (x < 5); the walk starts before the semicolon,
        // goes back to the opening brace and finds do right after it. The limit of 400 lexemes
        // keeps a long run without separators from being walked again for each while.
        int k = keyword - 2;
        while (k >= 0 && !s.is(k, ";") && !s.is(k, "{") && !s.is(k, "}") && k > keyword - 400)
            --k;
        return s.is(k + 1, "do");
    }

    void header(int keyword)
    {
        if (!s.is(keyword + 1, "("))
            return;
        const int close = s.partner(keyword + 1);
        if (close < 0)
            return;
        const QString word = QString::fromUtf8(s.textOf(keyword));
        // An assignment belongs in the header of a for, so that one is left out. The while of a do
        // loop is checked too, since this comes before endsDoLoop is asked.
        if (s.is(keyword, "if") || s.is(keyword, "while"))
            assignmentInCondition(keyword, close);
        if (!s.is(close + 1, ";"))
            return;
        const int semicolon = close + 1;
        if (s.is(keyword, "while") && endsDoLoop(keyword))
            return;
        // A loop that does its work in its header has an empty body on
        // purpose; a body that follows it, braced or indented, tells the mistake.
        if (!s.is(keyword, "if")) {
            // while (step()); followed by a line no deeper than the while is left alone; a deeper
            // line or a brace after it is reported. The indent is compared with the keyword's
            // line, as the header may run over several lines.
            const int next = semicolon + 1;
            const bool braced = s.is(next, "{");
            const bool indented = next < s.size() && at(next).line > at(semicolon).line
                                  && s.lines()[std::size_t(at(next).line)].indent
                                         > s.lines()[std::size_t(at(keyword).line)].indent;
            if (!braced && !indented)
                return;
        }
        const QString what = s.is(keyword, "if")
                                 ? QStringLiteral("условие управляет только ею, а строки ниже выполняются всегда")
                                 : QStringLiteral("цикл повторяет только её, а тело ниже выполнится один раз, "
                                                  "после цикла");
        warn(SourceWarning::Kind::EmptyStatement, semicolon,
             QStringLiteral("точка с запятой сразу после «%1 (…)» — это пустая команда: %2. Уберите «;» после "
                            "«)».")
                 .arg(word, what),
             QStringLiteral("«;» сразу после «%1 (…)» заканчивает команду: %2. Уберите эту «;».").arg(word, what));
    }

    // if (done = true)
    void assignmentInCondition(int keyword, int close)
    {
        for (int i = keyword + 2; i < close; ++i) {
            // Jumps over whole bracketed groups, so the usual while ((line = in.readLine()) !=
            // null) is not reported: its = lies inside inner parentheses.
            const int partner = s.partner(i);
            if (partner > i) {
                i = partner;
                continue;
            }
            if (!s.is(i, "="))
                continue;
            // Everything between the opening parenthesis and the = is taken; it is empty when the
            // = comes first.
            const QString name = i - 1 > keyword + 1 ? quote(keyword + 2, i - 1) : QString();
            QString condition;
            // A comparison with a boolean literal is shortened: done = true gives done, done =
            // false gives !done, while x = 5 gives x == 5. The literal must be the whole right
            // side, hence the test against close.
            if (s.is(i + 1, "true") && i + 2 == close)
                condition = name;
            else if (s.is(i + 1, "false") && i + 2 == close)
                condition = QLatin1Char('!') + name;
            else
                condition = name + QStringLiteral(" == ") + quote(i + 1, close - 1);
            if (name.isEmpty() || condition.size() > kLongestQuote)
                condition = QStringLiteral("a == b");
            const QString fix = QStringLiteral("%1 (%2)").arg(QString::fromUtf8(s.textOf(keyword)), condition);
            warn(SourceWarning::Kind::AssignmentInCondition, i,
                 QStringLiteral("в условии стоит «=», а это присваивание: оно записывает значение в «%1», и "
                                "условие ничего не сравнивает. Напишите «%2».")
                     .arg(name.size() <= kLongestQuote ? name : QStringLiteral("переменную"), fix),
                 QStringLiteral("«=» присваивает, «==» сравнивает. Здесь условие записывает значение и "
                                "проверяет записанное. Напишите «%1».")
                     .arg(fix));
            // One warning per condition is enough, even with several = in it.
            return;
        }
    }

    // s.toUpperCase();
    void droppedResult(int method)
    {
        // String methods that return a new string. The name alone proves nothing, as
        // StringBuilder.replace does change its object, so the receiver's type is checked below.
        static const QStringList changes{"toUpperCase", "toLowerCase", "trim",         "strip",
                                         "stripLeading", "stripTrailing", "replace", "replaceAll",
                                         "replaceFirst", "substring",    "concat",   "repeat"};
        const QString name = QString::fromUtf8(s.textOf(method));
        if (!changes.contains(name))
            return;
        // The call must be the last in its statement: in s.trim().length(); the result of trim is
        // used.
        const int close = s.partner(method + 1);
        if (close < 0 || !s.is(close + 1, ";"))
            return;
        const int start = e.chainStart(method - 2);
        if (start < 0)
            return;
        const int before = start - 1;
        // The result is lost only if the chain starts a statement; in t = s.trim(); the = before
        // it rules that out. A closing parenthesis counts when it ends the header of an if, for or
        // while, as in if (ok) s.trim();
        const bool statement = before < 0 || s.is(before, ";") || s.is(before, "{") || s.is(before, "}")
                               || s.is(before, "else") || s.is(before, "->")
                               || (s.is(before, ")") && (s.is(s.partner(before) - 1, "if")
                                                         || s.is(s.partner(before) - 1, "for")
                                                         || s.is(s.partner(before) - 1, "while")));
        if (!statement || e.chainType(start, method - 2) != QLatin1String("String"))
            return;
        const QString receiver = quote(start, method - 2);
        const QString call = quote(start, close);
        QString fix = QStringLiteral("%1 = %2;").arg(receiver, call);
        // Only a single name can be assigned to, as in s = s.trim();. A literal, a longer chain or
        // a fix past the limit gets a new variable instead.
        if (start != method - 2 || !s.isKind(start, LexemeKind::Word) || fix.size() > kLongestQuote)
            fix = QStringLiteral("String result = %1;").arg(call.size() <= kLongestQuote ? call : QStringLiteral("…"));
        warn(SourceWarning::Kind::DroppedResult, method,
             QStringLiteral("«%1» не меняет строку, а возвращает новую, и она здесь теряется. Напишите «%2».")
                 .arg(call.size() <= kLongestQuote ? call : name + QStringLiteral("(…)"), fix),
             QStringLiteral("Строки в Java не меняются: %1 возвращает новую строку. Если её не сохранить, "
                            "ничего не изменится. Напишите «%2».")
                 .arg(name, fix));
    }

    // double avg = sum / n;
    void integerDivision(int assign)
    {
        // run calls this only when a word stands before the =, so the index is valid.
        const int name = assign - 1;
        const QString target = e.declaredType(QString::fromUtf8(s.textOf(name)));
        if (target != QLatin1String("double") && target != QLatin1String("float"))
            return;
        // A declaration, or an assignment that is a statement of its own.
        if (!e.declaresName(name) && !(s.is(name - 1, ";") || s.is(name - 1, "{") || s.is(name - 1, "}")))
            return;
        // Only integer names and numbers, + - * / % and parentheses; at
        // each depth, where the operand under way began.
        int end = assign + 1;
        int division = -1;
        int leftOperand = -1; // the first lexeme of what the first / divides
        // One entry for each open parenthesis, the outermost first; -1 means that no operand has
        // begun at that depth.
        std::vector<int> operandAt{-1};
        int terms = 0;
        for (; end < s.size() && !s.is(end, ";") && !s.is(end, ","); ++end) {
            if (s.is(end, "(")) {
                // The parenthesis itself starts the operand outside it: in (a + b) / 2 the left
                // operand begins at the parenthesis, and the cast goes before the whole group.
                if (operandAt.back() < 0)
                    operandAt.back() = end;
                operandAt.push_back(-1);
                continue;
            }
            if (s.is(end, ")")) {
                // This parenthesis closes one opened before the expression, such as that of a for
                // header.
                if (operandAt.size() < 2)
                    return;
                operandAt.pop_back();
                continue;
            }
            if (s.is(end, "+") || s.is(end, "-") || s.is(end, "*") || s.is(end, "%") || s.is(end, "/")) {
                // Only the first division is kept. An operator ends the operand at its own depth,
                // so in a + b / c the left operand is b.
                if (s.is(end, "/") && division < 0) {
                    division = end;
                    leftOperand = operandAt.back();
                }
                operandAt.back() = -1;
                continue;
            }
            // A name followed by a call, a member or an index has a type not worked out here, and
            // a fractional operand may already make the division fractional, so either ends the
            // check. The word double in (double) sum / n is no integer name, which keeps a
            // corrected line quiet.
            const bool integral = s.isKind(end, LexemeKind::Word)
                                      ? JavaExpressions::isIntegral(e.declaredType(QString::fromUtf8(s.textOf(end))))
                                            && !s.is(end + 1, "(") && !s.is(end + 1, ".") && !s.is(end + 1, "[")
                                      : JavaExpressions::isIntegral(JavaExpressions::literalType(s, end));
            if (!integral)
                return;
            ++terms;
            if (operandAt.back() < 0)
                operandAt.back() = end;
        }
        // Needs a division with something before it, two operands, closed parentheses and a real
        // end; text that stops halfway gets no warning.
        if (division < 0 || leftOperand < 0 || terms < 2 || operandAt.size() != 1 || end >= s.size())
            return;
        const QString expression = quote(assign + 1, end - 1);
        // The cast goes right before the left operand: for a double, total + sum / n becomes total
        // + (double) sum / n. Casting the finished quotient would come too late, as its fraction
        // is gone by then.
        const QString fix = (leftOperand > assign + 1 ? quote(assign + 1, leftOperand - 1) + QLatin1Char(' ') : QString())
                            + QStringLiteral("(%1) ").arg(target) + quote(leftOperand, end - 1);
        const bool quoted = expression.size() <= kLongestQuote;
        warn(SourceWarning::Kind::IntegerDivision, division,
             QStringLiteral("«%1» — деление целых чисел: дробная часть отбрасывается ещё до записи в %2 (7 / 2 "
                            "даёт 3, а не 3.5). Напишите «%3».")
                 .arg(quoted ? expression : QStringLiteral("…"), target,
                      quoted ? fix : QStringLiteral("(%1) делимое / делитель").arg(target)),
             QStringLiteral("Если оба числа целые, «/» делит нацело, и в %1 попадает уже округлённое вниз "
                            "число. Чтобы деление было с дробью, сделайте одно из чисел дробным: «%2».")
                 .arg(target, quoted ? fix : QStringLiteral("(%1) делимое / делитель").arg(target)));
    }
};

} // namespace

QList<SourceWarning> acceptedMistakes(const LexedSource &source)
{
    // A source that could not be read into lexemes gives an empty list, the same as one without
    // mistakes.
    if (!source.isRead())
        return {};
    return Checks(source).run();
}

QList<SourceWarning> acceptedMistakes(const QList<QByteArray> &sourceLines)
{
    // The temporary source lives until the call returns, which is long enough, since the warnings
    // hold their own text.
    return acceptedMistakes(LexedSource::fromLines(sourceLines));
}

} // namespace kelda
