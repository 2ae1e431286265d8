/*
 * Gives a javac diagnostic a Russian explanation meant for a pupil, and helps callers to gather
 * the names of a source and to shorten an explanation. explainDiagnostic first takes a finding
 * already stored in the diagnostic; otherwise it walks a fixed table of rows, each a pattern for
 * the message's first line with a function that writes the text. A row may return an empty string
 * to pass the message on, so the order of the rows is part of the logic. Rows that need more than
 * the message read the source line, the caret column, the labelled further lines or the names that
 * sourceNames collected. The table is built on first use and not changed afterwards.
 */
#include "compile_run/rules/javac_explanations.h"

#include "compile_run/rules/javac_line_reading.h"
#include "compile_run/rules/javac_symbols.h"

#include "java/rules/java_tokenizer.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

#include <functional>

namespace kelda {

namespace {

// javac's list of types, "no arguments" said in Russian.
QString typeList(const QString &types)
{
    // "int,String" becomes «int,String», while "no arguments" becomes a plain word without quotes,
    // so that it reads as part of the sentence and not as a type name.
    return types == QLatin1String("no arguments") ? QStringLiteral("ничего") : QStringLiteral("«%1»").arg(types);
}

// A token javac expected, as the pupil sees it: "';'" → «;».
QString expectedTokens(QString what)
{
    // This one is compared whole because it stands in angle brackets, not in single quotes, and
    // the replacement below would leave it as it is.
    if (what == QLatin1String("<identifier>"))
        return QStringLiteral("имя (переменной, метода или класса)");
    static const QRegularExpression quoted(QStringLiteral("'([^']+)'"));
    // Each quoted token is rewritten by itself, so "'(' or '['" ends as «(» или «[». Words that
    // javac prints without quotes stay in English.
    what.replace(quoted, QStringLiteral("«\\1»"));
    what.replace(QLatin1String(" or "), QStringLiteral(" или "));
    return what;
}

// Shared by the two rows that recognise a type written inside a call. Both check first that
// `written` is not empty, since the sentence quotes both forms of the call and would make no sense
// without them.
QString typeInCallText(const CallWithType &call)
{
    // Both texts go in with one arg call, which fills the places in a single pass. A "%1" inside
    // the pupil's own code is therefore not taken for a place to fill, as it could be with two
    // calls in a row.
    return QStringLiteral("В вызове метода в скобках пишут только значения, без типа: «%1», а не «%2». Тип пишут, "
                          "только когда метод или переменную объявляют.")
        .arg(call.fixed, call.written);
}

// One table entry. `explain` gets the diagnostic, the match with its captures and the names of the
// source; an empty result means "not my case" and lets a later row answer.
struct Row {
    QRegularExpression message;
    std::function<QString(const JavacDiagnostic &, const QRegularExpressionMatch &, const QStringList &)> explain;
};

using Match = QRegularExpressionMatch;
using Diag = JavacDiagnostic;

// For rows that do not need the source's names: wraps the two-argument function in one of the
// three-argument shape that Row stores, so that the lookup can call every row in the same way.
Row row(const char *pattern, std::function<QString(const Diag &, const Match &)> explain)
{
    // The pattern has to cover the whole message. An alternation at the top level of a pattern
    // therefore needs its own brackets, or "^" would bind only to the first branch and "$" only to
    // the last. Such brackets count as a capture and shift the numbers of those after them.
    return Row{QRegularExpression(QStringLiteral("^") + QString::fromLatin1(pattern) + QStringLiteral("$")),
               [explain = std::move(explain)](const Diag &d, const Match &m, const QStringList &) {
                   return explain(d, m);
               }};
}

// A row whose explanation looks at the names of the source too.
Row rowWithNames(const char *pattern, std::function<QString(const Diag &, const Match &, const QStringList &)> explain)
{
    // Anchored in the same way as in row(); the function already has the stored shape and is moved
    // in unchanged.
    return Row{QRegularExpression(QStringLiteral("^") + QString::fromLatin1(pattern) + QStringLiteral("$")),
               std::move(explain)};
}

// One explanation for each message a pupil meets; the order matters where
// two patterns could both match (the particular one first).
const QList<Row> &table()
{
    // Built once, on the first call, so the patterns and functions are not set up again for each
    // diagnostic. The functions keep no data between calls; what they need comes in as arguments.
    static const QList<Row> rows{
        rowWithNames("cannot find symbol",
                     [](const Diag &d, const Match &, const QStringList &names) { return explainCannotFindSymbol(d, names); }),
        row("';' expected",
            [](const Diag &, const Match &) {
                // Stands before the general "(.+) expected" row, which matches this message too
                // and would give only its broader text.
                return QStringLiteral("Не хватает точки с запятой «;». Каждая команда в Java заканчивается «;»; "
                                      "чаще всего её забывают в конце отмеченной строки или строки выше.");
            }),
        row("class, interface, enum, or record expected",
            [](const Diag &d, const Match &) {
                // The same message covers several mistakes, so the source line decides. It is
                // trimmed first because the sourceLine keeps its indentation as printed.
                const QString line = d.sourceLine.trimmed();
                // The blank or tab after the word is part of the test, so a line starting with a
                // longer word such as "imports" is not taken for an import.
                if (line.startsWith(QLatin1String("import ")) || line.startsWith(QLatin1String("import\t")))
                    return QStringLiteral("Строка import стоит не на своём месте: все import пишут в самом начале "
                                          "файла (после строки package, если она есть), до первого класса. "
                                          "Перенесите её наверх.");
                if (line.startsWith(QLatin1String("package ")))
                    return QStringLiteral("Строка package должна быть самой первой строкой файла, до import и "
                                          "классов. Перенесите её наверх.");
                // Reached when the line is neither import nor package. It is always a text, so
                // this message never goes on to the general "(.+) expected" row.
                return QStringLiteral("Здесь ожидалось начало класса. Обычно выше стоит лишняя закрывающая "
                                      "скобка «}» или код написан вне класса.");
            }),
        row("'\\.class' expected",
            [](const Diag &d, const Match &) {
                // A type found inside a call gives the corrected call as an example; an empty
                // `written` means none was recognised, and the general text below is used.
                const CallWithType call = typeWrittenInCall(d);
                if (!call.written.isEmpty())
                    return typeInCallText(call);
                return QStringLiteral("Здесь javac ждал значение, а увидел имя типа (например, int или String). "
                                      "В вызове метода в скобках пишут значения или переменные, а тип — только "
                                      "там, где переменную или метод объявляют.");
            }),
        row("'\\)' expected",
            [](const Diag &d, const Match &) {
                // Answers only when a type in a call is the cause. Otherwise the empty string
                // passes the message to "(.+) expected", which names the missing «)». A message
                // that lists several tokens, such as "')' or ',' expected", does not match here
                // and goes there directly.
                const CallWithType call = typeWrittenInCall(d);
                return call.written.isEmpty() ? QString() : typeInCallText(call);
            }),
        row("(<identifier> expected|illegal start of type)",
            [](const Diag &d, const Match &) {
                // Both messages can come from a command written straight in the class body. When
                // that is not so, each goes on to a different row: "<identifier> expected" to the
                // general "expected" row, "illegal start of type" to its own row further down.
                if (!statementOutsideMethod(d))
                    return QString();
                return QStringLiteral("Команда стоит прямо в классе, вне метода: команды пишут внутри метода "
                                      "(например, внутри main). Перенесите её в метод; если она и стоит в "
                                      "методе, проверьте, не закрыт ли он выше лишней «}».");
            }),
        row("(.+) expected",
            [](const Diag &, const Match &m) {
                // Catches what the particular "expected" rows above did not match or passed on, so
                // it has to stay below them. For "<identifier> expected" the capture is
                // "<identifier>", which expectedTokens turns into words; for "'(' expected" it
                // gives «(».
                return QStringLiteral("Здесь не хватает: %1. Проверьте отмеченное место и конец строки выше: "
                                      "возможно, пропущен знак или скобка.")
                    .arg(expectedTokens(m.captured(1)));
            }),
        row("reached end of file while parsing",
            [](const Diag &, const Match &) {
                return QStringLiteral("Файл закончился раньше времени: не хватает закрывающей фигурной скобки «}». "
                                      "Проверьте, что у каждой «{» есть своя «}».");
            }),
        row("unclosed string literal",
            [](const Diag &, const Match &) {
                return QStringLiteral("Строка не закрыта: не хватает закрывающей кавычки «\"». Строка "
                                      "начинается и заканчивается кавычкой в одной строке программы.");
            }),
        row("unclosed character literal",
            [](const Diag &, const Match &) {
                return QStringLiteral("Символ не закрыт: в одинарных кавычках пишут ровно один символ, "
                                      "например 'a'. Для текста нужны двойные кавычки: \"abc\".");
            }),
        row("unclosed comment",
            [](const Diag &, const Match &) {
                return QStringLiteral("Комментарий не закрыт: после «/*» не хватает «*/».");
            }),
        row("illegal start of expression",
            [](const Diag &, const Match &) {
                return QStringLiteral("Здесь не может начинаться выражение. Проверьте скобки и знаки до "
                                      "отмеченного места: возможно, пропущена скобка, стоит лишняя «}» "
                                      "или метод написан внутри другого метода.");
            }),
        row("illegal start of type",
            [](const Diag &, const Match &) {
                // Seen only after the row for commands outside a method has declined, so the text
                // can speak of a declaration in general and mention the misplaced command merely
                // as a possibility.
                return QStringLiteral("Здесь ожидалось объявление переменной или метода. Возможно, команда "
                                      "написана вне метода или в объявлении лишний знак.");
            }),
        row("not a statement",
            [](const Diag &, const Match &) {
                return QStringLiteral("Это не команда: значение само по себе (например, «a + b» или имя "
                                      "переменной) нельзя написать отдельной строкой. Возможно, вы хотели "
                                      "присвоить его переменной или вызвать метод.");
            }),
        row("illegal character: (.+)",
            [](const Diag &, const Match &m) {
                // The capture goes in as javac prints it, with javac's own quotes, which is why
                // the text puts none around it.
                return QStringLiteral("Недопустимый символ %1: в коде Java вне строк и комментариев его быть "
                                      "не может. Возможно, это русская буква или кавычка, набранная в "
                                      "другой раскладке.")
                    .arg(m.captured(1));
            }),
        row("incompatible types: (.+) cannot be converted to boolean",
            [](const Diag &d, const Match &) {
                // Has to stand before the general conversion row, which matches this message as
                // well. "if (x = 5)" with an int x gives "int cannot be converted to boolean",
                // where the type is not the real mistake. Without a comparison to suggest, the
                // empty string hands over to that general row.
                const QString comparison = conditionWithComparison(d);
                if (comparison.isEmpty())
                    return QString();
                return QStringLiteral("В условии стоит «=», а это присваивание: сравнивают двумя знаками, «%1». "
                                      "Один знак «=» записывает значение в переменную.")
                    .arg(comparison);
            }),
        row("incompatible types: (.+) cannot be converted to (.+)",
            [](const Diag &, const Match &m) {
                // "String cannot be converted to int" puts String in the first place and int in
                // the second: the type of the value, then the type that was needed.
                return QStringLiteral("Несовместимые типы: значение типа «%1» нельзя записать туда, где "
                                      "нужен «%2». Проверьте тип переменной и то, что ей присваивается.")
                    .arg(m.captured(1), m.captured(2));
            }),
        row("incompatible types: possible lossy conversion from (.+) to (.+)",
            [](const Diag &, const Match &m) {
                // The target type is used twice, in the sentence and in the suggested cast: from
                // double to int the advice is "(int) значение".
                return QStringLiteral("Значение типа «%1» нельзя без потерь записать в «%2» (например, "
                                      "пропадёт дробная часть). Если потеря не страшна, укажите это явно: "
                                      "(%2) значение.")
                    .arg(m.captured(1), m.captured(2));
            }),
        row("(incompatible types: unexpected return value|cannot return a value from method whose result "
            "type is void)",
            [](const Diag &, const Match &) {
                // Two javac wordings of one mistake share this text. The brackets around both keep
                // the anchors on the whole alternation; the capture itself is not used.
                return QStringLiteral("Метод объявлен как void и ничего не возвращает, а здесь return со "
                                      "значением. Уберите значение после return или укажите тип результата "
                                      "вместо void.");
            }),
        row("missing return statement",
            [](const Diag &, const Match &) {
                return QStringLiteral("Метод должен вернуть значение, но может дойти до конца без return. "
                                      "Добавьте «return значение;» в конце метода (и в каждой ветке if).");
            }),
        row("variable (.+) might not have been initialized",
            [](const Diag &, const Match &m) {
                // The name fills two places, the sentence and the sample assignment. For "variable
                // sum might not have been initialized" the sample is «sum = 0;».
                return QStringLiteral("Переменная «%1» используется раньше, чем ей присвоено значение. "
                                      "Присвойте ей начальное значение, например «%1 = 0;».")
                    .arg(m.captured(1));
            }),
        row("variable (.+) is already defined in (method|constructor|class) (.+)",
            [](const Diag &, const Match &m) {
                // Only the variable's name is used. The words for method, constructor or class and
                // what follows them are in the pattern so that it covers the whole message, for
                // example "variable x is already defined in method main(String[])".
                return QStringLiteral("Переменная «%1» уже объявлена здесь раньше. Дайте новой переменной "
                                      "другое имя или уберите тип перед именем, чтобы изменить старую.")
                    .arg(m.captured(1));
            }),
        row("non-static variable (super|this) cannot be referenced from a static context",
            [](const Diag &, const Match &m) {
                // Must come before the general "non-static (variable|method)" row: "non-static
                // variable this" fits that one too, and it would advise declaring `this` static.
                return QStringLiteral("«%1» означает текущий объект, а в статическом методе (например, main) "
                                      "объекта нет. Создайте объект класса и обращайтесь через него или "
                                      "уберите static у метода.")
                    .arg(m.captured(1));
            }),
        row("call to (super|this) must be first statement in constructor",
            [](const Diag &, const Match &m) {
                // The captured word is shown as a call, so "call to this must be first statement
                // in constructor" speaks of «this(…)».
                return QStringLiteral("Вызов «%1(…)» можно писать только первой командой конструктора, до "
                                      "всех остальных. Перенесите его в начало конструктора.")
                    .arg(m.captured(1));
            }),
        row("(call to super not allowed in enum constructor|'super' not allowed here|"
            "cannot reference (super|this) before supertype constructor has been called)",
            [](const Diag &, const Match &) {
                // Three messages with one answer. The text names both super and this, so it fits
                // whichever word the inner group found, and no capture is read.
                return QStringLiteral("Здесь нельзя использовать super (или this): они работают только внутри "
                                      "обычного метода или конструктора объекта, а вызов «super(…)» — только "
                                      "первой командой конструктора.");
            }),
        row("package (javafx(\\..+)?) does not exist",
            [](const Diag &, const Match &m) {
                // Before both other package rows, since "javafx" alone fits the first of them and
                // "javafx.application" the second. The optional part must begin with a dot, so a
                // package whose name merely begins with "javafx" is left to those rows.
                return QStringLiteral("В этом JDK нет JavaFX (пакета «%1» в нём нет): выберите в окне "
                                      "«Параметры» (меню «Настройка», F12) JDK, в который JavaFX уже входит, "
                                      "например Liberica Full JDK или Zulu JDK FX. Программа с JavaFX "
                                      "компилируется только в таком JDK: отдельно установленный JavaFX (например, "
                                      "пакет openjfx) команда компиляции не подключает.")
                    .arg(m.captured(1));
            }),
        rowWithNames("package (\\w+) does not exist",
                     [](const Diag &d, const Match &m, const QStringList &names) {
                         // "system.out.println": no package, but a name javac did not know.
                         if (d.sourceLine.trimmed().startsWith(QLatin1String("import")))
                             return QString();
                         // `\w+` holds no dot, so only a single word gets here; "java.utl" goes to
                         // the row below. The guesses run from narrow to wide: a class of
                         // java.lang that resembles the name, then the likeliest among the names
                         // of the source and java.lang together, then a text without a guess.
                         const QString name = m.captured(1);
                         const QString langClass = javaLangClassLike(name);
                         if (!langClass.isEmpty())
                             return QStringLiteral("Java не знает «%1»: может быть, «%2»? Имена классов пишут с "
                                                   "большой буквы, а большие и маленькие буквы в Java "
                                                   "различаются.")
                                 .arg(name, langClass);
                         // The joined list is a temporary; the caller's list of names stays as it
                         // was.
                         const QString meant = likelyMeant(name, names + javaLangClasses());
                         if (!meant.isEmpty())
                             return QStringLiteral("Java не знает «%1»: может быть, вы имели в виду «%2»? "
                                                   "Проверьте написание, большие и маленькие буквы.")
                                 .arg(name, meant);
                         // This last text is never empty, so outside an import line a single-word
                         // name is always answered here and does not reach the next row.
                         return QStringLiteral("Java не знает имя «%1» перед точкой: это не переменная, не "
                                               "класс и не пакет. Проверьте, объявлено ли оно, и нет ли "
                                               "опечатки: большие и маленькие буквы различаются.")
                             .arg(name);
                     }),
        row("package (.+) does not exist",
            [](const Diag &d, const Match &m) {
                // Gets dotted names, and single words from import lines. The word "import" is
                // mentioned only when the line really is one, because a package can also be
                // misspelt inside a full class name in the code.
                if (!d.sourceLine.trimmed().startsWith(QLatin1String("import")))
                    return QStringLiteral("Пакета «%1» нет. Проверьте имя: точки, большие и маленькие буквы "
                                          "(например, java.util.Scanner).")
                        .arg(m.captured(1));
                return QStringLiteral("Пакета «%1» нет. Проверьте имя в import: точки, большие и маленькие "
                                      "буквы (например, java.util.Scanner).")
                    .arg(m.captured(1));
            }),
        row("method does not override or implement a method from a supertype",
            [](const Diag &, const Match &) {
                return QStringLiteral("Над методом стоит @Override, но у родительского класса или интерфейса "
                                      "нет метода с таким именем и параметрами. Проверьте имя (например, "
                                      "toString, а не tostring), типы параметров и большие и маленькие буквы; "
                                      "или уберите @Override.");
            }),
        row("non-static (variable|method) (.+) cannot be referenced from a static context",
            [](const Diag &, const Match &m) {
                // The start of the sentence is chosen by the kind of member, and its name is
                // filled in before the common ending is added. "non-static method run() cannot be
                // referenced from a static context" starts with Метод «run()».
                const QString what = m.captured(1) == QLatin1String("variable")
                                         ? QStringLiteral("Переменная «%1» принадлежит объекту")
                                         : QStringLiteral("Метод «%1» принадлежит объекту");
                return what.arg(m.captured(2))
                    + QStringLiteral(", а статический метод (например, main) работает без объекта. Объявите "
                                     "её static или создайте объект класса и обращайтесь через него.");
            }),
        row("class (.+) is public, should be declared in a file named (.+)",
            [](const Diag &, const Match &m) {
                // The second capture is the full file name with its extension, so for class Foo
                // the text names «Foo.java» in both places.
                return QStringLiteral("Публичный класс «%1» должен лежать в файле «%2». Переименуйте класс "
                                      "по имени файла или сохраните программу в файл «%2»: имена должны "
                                      "совпадать, с большими и маленькими буквами.")
                    .arg(m.captured(1), m.captured(2));
            }),
        row("unreachable statement",
            [](const Diag &, const Match &) {
                return QStringLiteral("Эта команда никогда не выполнится: перед ней стоит return, break, "
                                      "continue или бесконечный цикл. Уберите её или перенесите выше.");
            }),
        row("bad operand types for binary operator '(.+)'",
            [](const Diag &d, const Match &m) {
                // The two operand types are not in the first line of the message but in the
                // labelled lines under it. "first type:  String" and "second type: int" give
                // String and int.
                const QString first = furtherLine(d, QLatin1String("first type"));
                const QString second = furtherLine(d, QLatin1String("second type"));
                // If either line is absent, the short sentence without types is used, so that no
                // empty «» appears.
                if (first.isEmpty() || second.isEmpty())
                    return QStringLiteral("Знак «%1» нельзя применить к значениям этих типов.").arg(m.captured(1));
                return QStringLiteral("Знак «%1» нельзя применить к значениям типов «%2» и «%3». Проверьте "
                                      "типы: например, строки нельзя вычитать, а «&&» работает только с "
                                      "boolean.")
                    .arg(m.captured(1), first, second);
            }),
        row("cannot assign a value to final variable (.+)",
            [](const Diag &, const Match &m) {
                return QStringLiteral("Переменная «%1» объявлена как final (постоянная): её значение нельзя "
                                      "изменить.")
                    .arg(m.captured(1));
            }),
        row("(method|constructor) (.+) in (class|enum|record|interface) (.+) cannot be applied to given types;?",
            [](const Diag &d, const Match &m) {
                // Method and constructor differ only in this opening. The optional semicolon in
                // the pattern accepts the message with or without its closing mark; the word for
                // the kind of type and the type's name are matched but not shown.
                const QString who = m.captured(1) == QLatin1String("method")
                                        ? QStringLiteral("Метод «%1»").arg(m.captured(2))
                                        : QStringLiteral("Конструктор «%1»").arg(m.captured(2));
                const QString required = furtherLine(d, QLatin1String("required"));
                const QString found = furtherLine(d, QLatin1String("found"));
                // Both lists are needed for the comparison. With "required: int,int" and "found:
                // no arguments" the longer text says that «int,int» is needed and ничего was
                // passed.
                if (required.isEmpty() || found.isEmpty())
                    return who + QStringLiteral(" вызван не с теми параметрами. Проверьте их число, порядок и "
                                                "типы.");
                // The arg call belongs to the second literal alone, since it binds tighter than
                // "+". `who` is already filled in and is not searched for places again.
                return who + QStringLiteral(" вызван не с теми параметрами: нужно %1, а передано %2. "
                                            "Проверьте их число, порядок и типы.")
                                 .arg(typeList(required), typeList(found));
            }),
        row("'else' without 'if'",
            [](const Diag &, const Match &) {
                return QStringLiteral("У «else» нет своего «if». Часто причина — «;» сразу после условия if "
                                      "или лишняя либо пропущенная фигурная скобка.");
            }),
        row("integer number too large(: .+)?",
            [](const Diag &, const Match &) {
                // The number after the colon is optional in the pattern and not repeated in the
                // text. The limit named is the greatest int, 2147483647, one less than 2 to the
                // power of 31.
                return QStringLiteral("Число слишком велико для int (больше 2147483647). Для больших чисел "
                                      "возьмите long и допишите к числу букву L, например 3000000000L.");
            }),
        row("unreported exception (.+); must be caught or declared to be thrown",
            [](const Diag &, const Match &m) {
                // One capture fills three places: the sentence, the catch clause and the throws
                // clause. For IOException the pupil gets "catch (IOException e)" and «throws
                // IOException» ready to copy.
                return QStringLiteral("Здесь может возникнуть исключение «%1», и Java требует его обработать: "
                                      "поместите код в try { … } catch (%1 e) { … } или допишите к методу "
                                      "«throws %1».")
                    .arg(m.captured(1));
            }),
        row("array required, but (.+) found",
            [](const Diag &, const Match &m) {
                return QStringLiteral("Квадратные скобки [ ] ставят только после массива, а здесь значение "
                                      "типа «%1», это не массив.")
                    .arg(m.captured(1));
            }),
        row("(.+) (uses|use) unchecked or unsafe operations\\.",
            [](const Diag &, const Match &) {
                // Covers one file ("Main.java uses ...") and several ("Some input files use ...").
                // The "Note: " before it was cut off by the parser, so the pattern starts with the
                // subject.
                return QStringLiteral("Это не ошибка. Коллекция (например, ArrayList) создана без типа "
                                      "элементов; лучше указывать его: ArrayList<String>.");
            }),
        row("(.+) (uses or overrides|use or override) a deprecated API\\.",
            [](const Diag &, const Match &) {
                // The pattern ends at "API." and so does not match the message about removal,
                // which goes on after "API". The order of these two rows is therefore free.
                return QStringLiteral("Это не ошибка. В программе есть устаревший (deprecated) метод или "
                                      "класс: он работает, но лучше найти ему замену.");
            }),
        row("(.+) (uses or overrides|use or override) a deprecated API that is marked for removal\\.",
            [](const Diag &, const Match &) {
                return QStringLiteral("Это не ошибка. В программе есть метод или класс, который уберут из "
                                      "будущих версий Java: лучше найти ему замену.");
            }),
        row("Recompile with -Xlint(:\\S+)? for details\\.",
            [](const Diag &, const Match &) {
                // The key is matched with or without its part after the colon, as in
                // "-Xlint:unchecked" and "-Xlint". The text sends the reader to the key in the
                // message itself and gives one only as an example.
                return QStringLiteral("Это подсказка javac к замечанию выше; ничего делать не нужно. Подробности "
                                      "можно увидеть, если в терминале в папке программы скомпилировать её "
                                      "командой javac с ключом, который назван здесь (например, "
                                      "«javac -Xlint:unchecked Main.java»).");
            }),
        row("(int|char|long|double|float|boolean|short|byte) cannot be dereferenced",
            [](const Diag &d, const Match &m) {
                // The name may be missing, for instance when the value before the dot is not a
                // plain name. Then the sentence starts with "Это значение", and the sample for
                // numbers uses "x".
                const QString name = nameBeforeCaret(d);
                const QString what = name.isEmpty() ? QStringLiteral("Это значение")
                                                     : QStringLiteral("«%1»").arg(name);
                // The advice depends on the type: char gets "==" and the Character methods,
                // boolean a bare condition, and the remaining six types the comparison signs and
                // String.valueOf. For an int called n that sample reads String.valueOf(n).
                QString hint;
                if (m.captured(1) == QLatin1String("char"))
                    hint = QStringLiteral("Символы сравнивают знаком «==» (c == 'a'), а проверяют методами "
                                          "Character: Character.isDigit(c).");
                else if (m.captured(1) == QLatin1String("boolean"))
                    hint = QStringLiteral("Значение boolean проверяют прямо в условии: if (flag).");
                else
                    hint = QStringLiteral("Числа сравнивают знаками «==», «<», «>»; если нужна строка, "
                                          "получите её так: String.valueOf(%1).")
                               .arg(name.isEmpty() ? QStringLiteral("x") : name);
                // Only the first literal goes through this arg call. The hint is added afterwards,
                // finished, because its own place for the name has been filled already.
                return QStringLiteral("%1 — значение простого типа %2, а не объект: у него нет методов и полей, "
                                      "и точку после него ставить нельзя. ")
                           .arg(what, m.captured(1))
                       + hint;
            }),
        row("invalid method declaration; return type required",
            [](const Diag &d, const Match &) {
                // When a name is found, it is put in with the blank before it, so without one the
                // sentence closes up and no double blank or empty «» is left.
                const QString name = nameAtCaret(d);
                return QStringLiteral("У метода%1 не указан тип результата: перед именем метода пишут void, "
                                      "если он ничего не возвращает, или тип значения, например «public static "
                                      "void main(String[] args)». Если это конструктор, его имя должно "
                                      "совпадать с именем класса.")
                    .arg(name.isEmpty() ? QString() : QStringLiteral(" «%1»").arg(name));
            }),
        row("missing method body, or declare abstract",
            [](const Diag &, const Match &) {
                return QStringLiteral("После заголовка метода стоит «;»: уберите её, за «)» сразу идёт «{». "
                                      "С «;» у метода не остаётся тела.");
            }),
        row("'void' type not allowed here",
            [](const Diag &, const Match &) {
                return QStringLiteral("Метод здесь ничего не возвращает (он объявлен как void), поэтому его "
                                      "результат нельзя напечатать, присвоить или сложить. Вызовите его отдельной "
                                      "командой или сделайте, чтобы он возвращал значение: тип вместо void и "
                                      "return.");
            }),
        row("break outside switch or loop",
            [](const Diag &, const Match &) {
                return QStringLiteral("«break» выходит из цикла или switch, а вокруг него нет ни того, ни "
                                      "другого (if — не цикл). Уберите break; чтобы закончить метод раньше, "
                                      "пишут return.");
            }),
        row("continue outside of loop",
            [](const Diag &, const Match &) {
                return QStringLiteral("«continue» переходит к следующему шагу цикла, а вокруг него цикла нет. "
                                      "Уберите continue или перенесите его в цикл.");
            }),
        row("illegal escape character",
            [](const Diag &d, const Match &) {
                // Shows the character at the caret behind a backslash, so a "q" there is quoted as
                // «\q». The test of both bounds is needed because the column is -1 without a caret
                // and a caret may stand past the end of the line; in those cases this part is left
                // out.
                const QString after = d.column >= 0 && d.column < d.sourceLine.size()
                                          ? QStringLiteral(", а «\\%1» такого нет").arg(d.sourceLine[d.column])
                                          : QString();
                return QStringLiteral("В строке обратная косая черта «\\» начинает особый знак (\\n, \\t, "
                                      "\\\", \\\\)%1. Чтобы написать саму черту, например в пути к файлу, "
                                      "удвойте её: \"C:\\\\папка\\\\файл.txt\", или пишите «/».")
                    .arg(after);
            }),
        row("empty character literal",
            [](const Diag &, const Match &) {
                return QStringLiteral("Между одинарными кавычками ничего нет: в них пишут ровно один символ, "
                                      "например 'a' или ' ' (пробел). Для пустой строки нужны двойные "
                                      "кавычки: \"\".");
            }),
        row("unexpected type",
            [](const Diag &d, const Match &) {
                // The message says almost nothing by itself; the labelled lines tell which mistake
                // it is. "required: variable" is a value where a variable must stand, as in "5 =
                // x", and "required: reference" is a simple type in angle brackets, as in
                // ArrayList<int>.
                const QString required = furtherLine(d, QLatin1String("required"));
                const QString found = furtherLine(d, QLatin1String("found"));
                if (required == QLatin1String("variable"))
                    return QStringLiteral("Слева от «=» (и перед «++», «--») должна стоять переменная, а здесь "
                                          "значение. Присваивают так: «x = 5;», а не «5 = x;»; сравнивают "
                                          "знаком «==».");
                if (required == QLatin1String("reference")) {
                    static const QHash<QString, QString> boxes{
                        {"int", "Integer"}, {"double", "Double"}, {"char", "Character"}, {"boolean", "Boolean"},
                        {"long", "Long"},   {"float", "Float"},   {"short", "Short"},    {"byte", "Byte"}};
                    // Gives the class for the simple type that was found: "double" gives «Double»
                    // and the sample ArrayList<Double>. A type that is not in the table, or none
                    // at all, falls back to Integer, and an empty `found` is shown as int, so the
                    // sample stays complete.
                    const QString box = boxes.value(found, QStringLiteral("Integer"));
                    return QStringLiteral("В угловых скобках пишут класс, а не простой тип: вместо «%1» — «%2», "
                                          "например ArrayList<%2>.")
                        .arg(found.isEmpty() ? QStringLiteral("int") : found, box);
                }
                // For any other requirement the pupil is pointed to the required and found lines
                // that javac prints itself.
                return QStringLiteral("Здесь нужен другой вид значения, чем написан: javac ниже пишет, что "
                                      "нужно (required) и что найдено (found).");
            }),
        row("no suitable (method|constructor) found for (\\w+)\\((.*)\\)",
            [](const Diag &, const Match &m) {
                // The third capture is the list of argument types between the brackets:
                // "println(int,int)" gives «int,int», and "no arguments" goes through typeList to
                // become ничего.
                const QString who = m.captured(1) == QLatin1String("method")
                                        ? QStringLiteral("Метод «%1»").arg(m.captured(2))
                                        : QStringLiteral("Конструктор «%1»").arg(m.captured(2));
                return who + QStringLiteral(" нельзя вызвать с такими значениями (передано %1): ни один из его "
                                            "вариантов их не принимает. Проверьте число, порядок и типы "
                                            "значений в скобках; javac ниже перечисляет варианты, какие есть.")
                                 .arg(typeList(m.captured(3)));
            }),
        row("unmappable character (\\(0x[0-9A-Fa-f]+\\) )?for encoding (.+)",
            [](const Diag &, const Match &) {
                // The byte value in brackets is optional, so "unmappable character (0xCF) for
                // encoding UTF-8" and the same message without it both match. Neither the byte nor
                // the encoding is shown; the only text filled in is the fixed menu entry.
                return QStringLiteral("Файл записан не в кодировке UTF-8, и javac не может прочитать русские "
                                      "буквы: выберите «Утилиты» → «%1», сохраните файл и скомпилируйте снова. "
                                      "Скорее всего, файл сохранён в кодировке Windows-1251.")
                    .arg(QStringLiteral("Преобразовать cp1251  в  utf8 "));
            }),
        row("\\[removal\\] (.+) in (.+) has been deprecated and marked for removal",
            [](const Diag &, const Match &m) {
                // The square brackets are escaped because "[removal]" is literal text here, not a
                // set of characters. "[removal] stop() in Thread has been deprecated and marked
                // for removal" speaks of «stop()».
                return QStringLiteral("«%1» устарело и будет убрано из будущих версий Java. "
                                      "Сейчас программа работает, но лучше найти замену.")
                    .arg(m.captured(1));
            }),
    };
    return rows;
}

} // namespace

// A finding comes before the table because it was made with more knowledge than the message alone
// holds. The result is empty when no row matches or each one that matches declines, so callers
// must be ready for a diagnostic without an explanation.
QString explainDiagnostic(const JavacDiagnostic &diagnostic, const QStringList &namesInSource)
{
    if (!diagnostic.finding.isEmpty())
        return diagnostic.finding;
    // A row may find that its message means something else here, and says
    // nothing: the next row that matches speaks.
    for (const Row &r : table()) {
        // Only the first line of the message is matched; a row that wants the further lines asks
        // furtherLine for them.
        const QRegularExpressionMatch m = r.message.match(diagnostic.message);
        if (!m.hasMatch())
            continue;
        const QString explanation = r.explain(diagnostic, m, namesInSource);
        if (!explanation.isEmpty())
            return explanation;
    }
    return QString();
}

// Collects the identifiers of a source once each, in order of first appearance, as candidates for
// the "did you mean" guesses. Keywords, strings or comments are left out as far as the tokenizer
// gives them another kind than Identifier.
QStringList sourceNames(const QList<QByteArray> &lines)
{
    QStringList names;
    QByteArray text;
    for (const QByteArray &line : lines) {
        // The lines are joined into one text for the tokenizer, with a line break after each so
        // that the last word of one line does not run into the first of the next.
        text += line;
        text += '\n';
    }
    for (const Token &token : tokenizeJavaText(text)) {
        if (token.kind == TokenKind::Identifier)
            names.append(QString::fromUtf8(text.mid(token.start, token.length)));
    }
    names.removeDuplicates();
    return names;
}

// Cuts an explanation down to its first full statement, closing mark included. A text with no
// earlier end is returned whole.
QString shortExplanation(const QString &explanation)
{
    // The mark must be followed by white space, so the dots in "java.util.Scanner" end nothing.
    // The final full stop of the text does not match either, which is why an explanation of one
    // sentence comes back unchanged through the "no match" branch.
    static const QRegularExpression sentenceEnd(QStringLiteral("[.?!:](?=\\s)"));
    // A sentence that asks "did you mean" is said with the next one.
    qsizetype from = 0;
    while (true) {
        const QRegularExpressionMatch m = sentenceEnd.match(explanation, from);
        if (!m.hasMatch())
            return explanation;
        // A colon introduces what matters, as in "Строка не закрыта: не хватает ...", so the text
        // is not cut there either. Of the four marks, only "." and "!" end the short form.
        if (m.captured() == QLatin1String("?") || m.captured() == QLatin1String(":")) {
            // Searching on from behind the mark moves the loop forward each time, so it ends at a
            // later full stop or when no mark is left.
            from = m.capturedEnd();
            continue;
        }
        return explanation.left(m.capturedEnd());
    }
}

} // namespace kelda
