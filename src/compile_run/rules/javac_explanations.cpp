#include "compile_run/rules/javac_explanations.h"

#include <QRegularExpression>

#include <functional>

namespace kelda {

namespace {

// A further line of the message: "  symbol:   variable x" gives "variable x".
QString further(const JavacDiagnostic &d, QLatin1String label)
{
    for (const QString &line : d.more) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(label) && trimmed.mid(label.size()).startsWith(QLatin1Char(':')))
            return trimmed.mid(label.size() + 1).trimmed();
    }
    return QString();
}

// javac's list of types, "no arguments" said in Russian.
QString typeList(const QString &types)
{
    return types == QLatin1String("no arguments") ? QStringLiteral("ничего") : QStringLiteral("«%1»").arg(types);
}

// A token javac expected, as the pupil sees it: "';'" → «;».
QString expectedTokens(QString what)
{
    if (what == QLatin1String("<identifier>"))
        return QStringLiteral("имя (переменной, метода или класса)");
    static const QRegularExpression quoted(QStringLiteral("'([^']+)'"));
    what.replace(quoted, QStringLiteral("«\\1»"));
    what.replace(QLatin1String(" or "), QStringLiteral(" или "));
    return what;
}

QString cannotFindSymbol(const JavacDiagnostic &d)
{
    const QString symbol = further(d, QLatin1String("symbol"));
    static const QRegularExpression kindAndName(QStringLiteral("^(variable|method|class|interface|enum|record) (.+)$"));
    const QRegularExpressionMatch m = kindAndName.match(symbol);
    const QString kind = m.captured(1);
    const QString name = m.hasMatch() ? m.captured(2) : symbol;
    if (kind == QLatin1String("variable"))
        return QStringLiteral("Java не знает переменную «%1». Объявите её до первого использования "
                              "(например, «int %1 = 0;») и проверьте, нет ли опечатки: большие и маленькие "
                              "буквы различаются.")
            .arg(name);
    if (kind == QLatin1String("method"))
        return QStringLiteral("Java не знает метод «%1». Проверьте имя метода, большие и маленькие буквы "
                              "и то, у какого объекта или класса он вызван.")
            .arg(name);
    if (m.hasMatch())
        return QStringLiteral("Java не знает класс «%1». Проверьте написание (имена классов начинаются с "
                              "большой буквы, например String) или добавьте нужный import.")
            .arg(name);
    if (!name.isEmpty())
        return QStringLiteral("Java не знает имя «%1». Проверьте, объявлено ли оно, и нет ли опечатки.").arg(name);
    return QStringLiteral("Java не знает это имя. Проверьте, объявлено ли оно, и нет ли опечатки.");
}

struct Row {
    QRegularExpression message;
    std::function<QString(const JavacDiagnostic &, const QRegularExpressionMatch &)> explain;
};

using Match = QRegularExpressionMatch;
using Diag = JavacDiagnostic;

Row row(const char *pattern, std::function<QString(const Diag &, const Match &)> explain)
{
    return Row{QRegularExpression(QStringLiteral("^") + QString::fromLatin1(pattern) + QStringLiteral("$")),
               std::move(explain)};
}

// One explanation for each message a pupil meets; the order matters where
// two patterns could both match (the particular one first).
const QList<Row> &table()
{
    static const QList<Row> rows{
        row("cannot find symbol", [](const Diag &d, const Match &) { return cannotFindSymbol(d); }),
        row("';' expected",
            [](const Diag &, const Match &) {
                return QStringLiteral("Не хватает точки с запятой «;». Каждая команда в Java заканчивается «;»; "
                                      "чаще всего её забывают в конце отмеченной строки или строки выше.");
            }),
        row("class, interface, enum, or record expected",
            [](const Diag &, const Match &) {
                return QStringLiteral("Здесь ожидалось начало класса. Обычно выше стоит лишняя закрывающая "
                                      "скобка «}» или код написан вне класса.");
            }),
        row("(.+) expected",
            [](const Diag &, const Match &m) {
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
                return QStringLiteral("Недопустимый символ %1: в коде Java вне строк и комментариев его быть "
                                      "не может. Возможно, это русская буква или кавычка, набранная в "
                                      "другой раскладке.")
                    .arg(m.captured(1));
            }),
        row("incompatible types: (.+) cannot be converted to (.+)",
            [](const Diag &, const Match &m) {
                return QStringLiteral("Несовместимые типы: значение типа «%1» нельзя записать туда, где "
                                      "нужен «%2». Проверьте тип переменной и то, что ей присваивается.")
                    .arg(m.captured(1), m.captured(2));
            }),
        row("incompatible types: possible lossy conversion from (.+) to (.+)",
            [](const Diag &, const Match &m) {
                return QStringLiteral("Значение типа «%1» нельзя без потерь записать в «%2» (например, "
                                      "пропадёт дробная часть). Если потеря не страшна, укажите это явно: "
                                      "(%2) значение.")
                    .arg(m.captured(1), m.captured(2));
            }),
        row("(incompatible types: unexpected return value|cannot return a value from method whose result "
            "type is void)",
            [](const Diag &, const Match &) {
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
                return QStringLiteral("Переменная «%1» используется раньше, чем ей присвоено значение. "
                                      "Присвойте ей начальное значение, например «%1 = 0;».")
                    .arg(m.captured(1));
            }),
        row("variable (.+) is already defined in (method|constructor|class) (.+)",
            [](const Diag &, const Match &m) {
                return QStringLiteral("Переменная «%1» уже объявлена здесь раньше. Дайте новой переменной "
                                      "другое имя или уберите тип перед именем, чтобы изменить старую.")
                    .arg(m.captured(1));
            }),
        row("non-static (variable|method) (.+) cannot be referenced from a static context",
            [](const Diag &, const Match &m) {
                const QString what = m.captured(1) == QLatin1String("variable")
                                         ? QStringLiteral("Переменная «%1» принадлежит объекту")
                                         : QStringLiteral("Метод «%1» принадлежит объекту");
                return what.arg(m.captured(2))
                    + QStringLiteral(", а статический метод (например, main) работает без объекта. Объявите "
                                     "её static или создайте объект класса и обращайтесь через него.");
            }),
        row("class (.+) is public, should be declared in a file named (.+)",
            [](const Diag &, const Match &m) {
                return QStringLiteral("Публичный класс «%1» должен лежать в файле «%2». Переименуйте файл "
                                      "или класс, чтобы имена совпадали, с большими и маленькими буквами.")
                    .arg(m.captured(1), m.captured(2));
            }),
        row("unreachable statement",
            [](const Diag &, const Match &) {
                return QStringLiteral("Эта команда никогда не выполнится: перед ней стоит return, break, "
                                      "continue или бесконечный цикл. Уберите её или перенесите выше.");
            }),
        row("bad operand types for binary operator '(.+)'",
            [](const Diag &d, const Match &m) {
                const QString first = further(d, QLatin1String("first type"));
                const QString second = further(d, QLatin1String("second type"));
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
                const QString who = m.captured(1) == QLatin1String("method")
                                        ? QStringLiteral("Метод «%1»").arg(m.captured(2))
                                        : QStringLiteral("Конструктор «%1»").arg(m.captured(2));
                const QString required = further(d, QLatin1String("required"));
                const QString found = further(d, QLatin1String("found"));
                if (required.isEmpty() || found.isEmpty())
                    return who + QStringLiteral(" вызван не с теми параметрами. Проверьте их число, порядок и "
                                                "типы.");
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
                return QStringLiteral("Число слишком велико для int (больше 2147483647). Для больших чисел "
                                      "возьмите long и допишите к числу букву L, например 3000000000L.");
            }),
        row("unreported exception (.+); must be caught or declared to be thrown",
            [](const Diag &, const Match &m) {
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
                return QStringLiteral("Это не ошибка. Коллекция (например, ArrayList) создана без типа "
                                      "элементов; лучше указывать его: ArrayList<String>.");
            }),
        row("(.+) (uses or overrides|use or override) a deprecated API\\.",
            [](const Diag &, const Match &) {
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
                return QStringLiteral("Это подсказка javac к замечанию выше; ничего делать не нужно.");
            }),
        row("\\[removal\\] (.+) in (.+) has been deprecated and marked for removal",
            [](const Diag &, const Match &m) {
                return QStringLiteral("Предупреждение: «%1» устарело и будет убрано из будущих версий Java. "
                                      "Сейчас программа работает, но лучше найти замену.")
                    .arg(m.captured(1));
            }),
    };
    return rows;
}

} // namespace

QString explainDiagnostic(const JavacDiagnostic &diagnostic)
{
    for (const Row &r : table()) {
        const QRegularExpressionMatch m = r.message.match(diagnostic.message);
        if (m.hasMatch())
            return r.explain(diagnostic, m);
    }
    return QString();
}

} // namespace kelda
