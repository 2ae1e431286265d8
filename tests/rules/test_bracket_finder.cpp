// The bracket finder: where a missing or extra bracket really is, read from
// the braces against the indentation and the parentheses of a statement,
// and where it declines to say.
#include "compile_run/rules/bracket_finder.h"

#include "mistake_cases.h"

#include <QDirIterator>
#include <QFile>
#include <QTest>

using namespace kelda;
using namespace kelda::test;

class BracketFinderTest : public QObject {
    Q_OBJECT

private slots:
    // Each program's mistake lands on its line, said with the block and the
    // line the bracket belongs after; the column is where it goes.
    void placesTheMistake_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("javacLine");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("words");
        for (const BracketCase &c : bracketCases())
            QTest::newRow(c.name) << c.source << c.javacMessage << c.javacLine << c.line << c.words;
    }
    void placesTheMistake()
    {
        QFETCH(QByteArray, source);
        QFETCH(QString, message);
        QFETCH(int, javacLine);
        QFETCH(int, line);
        QFETCH(QString, words);
        const QList<QByteArray> lines = linesOf(source);
        const std::optional<BracketMistake> m = findBracketMistake(LexedSource::fromLines(lines), message, javacLine);
        if (line == 0) {
            QVERIFY2(!m, m ? qPrintable(m->explanation) : "");
            return;
        }
        QVERIFY(m);
        QCOMPARE(m->line, line);
        QVERIFY2(m->explanation.contains(words), qPrintable(m->explanation));
        const QString text = QString::fromUtf8(lines[line - 1]);
        QVERIFY(m->column >= 0 && m->column <= text.size());
        switch (m->kind) {
        case BracketMistake::Kind::MissingCloseBrace:
        case BracketMistake::Kind::MissingOpenBrace:
            // At the end of the line's code, where the brace is typed.
            QCOMPARE(m->column, int(text.size()));
            QCOMPARE(m->afterLine, line);
            break;
        case BracketMistake::Kind::ExtraCloseBrace:
            QCOMPARE(text[m->column], QChar('}'));
            break;
        case BracketMistake::Kind::ExtraCloseParen:
            QCOMPARE(text[m->column], QChar(')'));
            break;
        case BracketMistake::Kind::MissingCloseParen: {
            // Right after what it closes, before the ; or { or the line's end.
            QVERIFY(!text[m->column - 1].isSpace());
            const QString rest = text.mid(m->column).trimmed();
            QVERIFY2(rest.isEmpty() || rest.startsWith('{') || rest.startsWith(';'), qPrintable(rest));
            break;
        }
        }
    }

    // Only javac's bracket family is looked at; anything else keeps
    // javac's place, whatever the brackets.
    void onlyTheBracketFamily_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("family");
        QTest::newRow("end of file") << "reached end of file while parsing" << true;
        QTest::newRow("illegal start of expression") << "illegal start of expression" << true;
        QTest::newRow("illegal start of type") << "illegal start of type" << true;
        QTest::newRow("class expected") << "class, interface, enum, or record expected" << true;
        QTest::newRow("else without if") << "'else' without 'if'" << true;
        QTest::newRow("identifier expected") << "<identifier> expected" << true;
        QTest::newRow("paren expected") << "')' expected" << true;
        QTest::newRow("semicolon expected") << "';' expected" << true;
        QTest::newRow("cannot find symbol") << "cannot find symbol" << false;
        QTest::newRow("incompatible types") << "incompatible types: String cannot be converted to int" << false;
        QTest::newRow("a longer message") << "reached end of file while parsing and more" << false;
    }
    void onlyTheBracketFamily()
    {
        QFETCH(QString, message);
        QFETCH(bool, family);
        QCOMPARE(isBracketFamily(message), family);
        const QByteArray missing = "class A {\n    void m() {\n        int x;\n    void n() { }\n}\n";
        const bool found = findBracketMistake(LexedSource(missing), message, 4).has_value();
        QCOMPARE(found, family && message != "')' expected" && message != "';' expected");
    }

    // The brackets of a correct program add up: no line of any of them,
    // whatever javac were to say there, is taken for a bracket mistake.
    void correctProgramsHaveNone()
    {
        int programs = 0;
        QDirIterator it(":/fixtures/correct_programs");
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            const LexedSource source(f.readAll());
            ++programs;
            for (int line = 1; line <= int(source.lines().size()); ++line) {
                for (const char *message : {"')' expected", "';' expected", "illegal start of expression",
                                            "reached end of file while parsing"}) {
                    const auto m = findBracketMistake(source, message, line);
                    QVERIFY2(!m, qPrintable(it.fileName() + ":" + QString::number(line) + ": " + m->explanation));
                }
            }
        }
        QVERIFY(programs >= 100);
    }

    // A text too long to read is not looked at; javac's place stays.
    void aTextTooLongIsNotRead()
    {
        QByteArray text = "class A {\n    void m() {\n        for (;;) {\n            x();\n        y();\n    }\n";
        text += QByteArray(kLongestLexedText, ' ');
        const LexedSource source(text);
        QVERIFY(!source.isRead());
        QVERIFY(!findBracketMistake(source, "reached end of file while parsing", 7));
        text.truncate(text.indexOf("    }\n") + 6);
        QCOMPARE(findBracketMistake(LexedSource(text), "reached end of file while parsing", 7)->line, 4);
    }
};

QTEST_APPLESS_MAIN(BracketFinderTest)
#include "test_bracket_finder.moc"
