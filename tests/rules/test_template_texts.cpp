// The built-in programs: their shapes, and that the save dialog's class-name
// search finds the class each one declares (so a first save proposes a file
// name javac accepts).
#include "java/rules/source_inspection.h"
#include "templates/rules/project_templates.h"
#include "templates/rules/template_texts.h"
#include "base/rules/lines.h"

#include <QTest>

using namespace kelda;
using Lines = QList<QByteArray>;

class TemplateTextsTest : public QObject {
    Q_OBJECT

private slots:
    void programs_data()
    {
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<int>("count");
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("last");
        QTest::addColumn<QByteArray>("className");
        using namespace templateTexts;
        // The blank at the end of the first line is part of the text, and the empty last line
        // makes the joined program end in two line breaks.
        QTest::newRow("console") << consoleTemplateLines() << 13 << QByteArray("//Шаблон ") << QByteArray()
                                 << QByteArray("Shablon");
        QTest::newRow("window") << windowTemplateLines() << 29 << QByteArray("//Шаблон ") << QByteArray()
                                << QByteArray("HelloWorldGUI");
        QTest::newRow("JavaFX") << fxTemplateLines() << 36 << QByteArray("//Шаблон ") << QByteArray("}")
                                << QByteArray("HelloWorldApplicationFX");
        QTest::newRow("quick start") << templateTexts::quickStartLines() << 13 << QByteArray("//Шаблон ")
                                     << QByteArray() << QByteArray("first");
        QTest::newRow("button demo") << projectTemplateBody(1) << 68 << QByteArray("// Демонстрация работы кнопок.")
                                     << QByteArray("}") << QByteArray("ButtonDemo");
        QTest::newRow("adapters") << projectTemplateBody(2) << 38 << QByteArray("// Adapters.java") << QByteArray("}")
                                  << QByteArray("Adapters");
        QTest::newRow("benchmark") << projectTemplateBody(3) << 26
                                   << QByteArray("//Проверка быстродействия компьютера (Benchmark)") << QByteArray("}")
                                   << QByteArray("Benchmark");
        // This program and the next open with an import instead of a comment and both declare
        // Main, so the name search gives the same answer for them.
        QTest::newRow("first JavaFX") << projectTemplateBody(4) << 31 << QByteArray("import javafx.application.Application;")
                                      << QByteArray("}") << QByteArray("Main");
        QTest::newRow("JavaFX events") << projectTemplateBody(5) << 41
                                       << QByteArray("import javafx.application.Application;") << QByteArray("}")
                                       << QByteArray("Main");
    }
    void programs()
    {
        QFETCH(Lines, lines);
        // The count comes first because a failed check leaves the function: no list of the wrong
        // size, an empty one included, gets to first() or last().
        QTEST(int(lines.size()), "count");
        QTEST(lines.first(), "first");
        QTEST(lines.last(), "last");
        // The search takes the first "class " anywhere in the text, so a comment above the
        // declaration that holds it would change the name found.
        QTEST(FindClassName(joinLines(lines, "\r\n")), "className");
        // One element is one line: a break inside it would make the count wrong and mix with the
        // breaks joinLines adds.
        for (const QByteArray &line : lines)
            QVERIFY2(!line.contains('\r') && !line.contains('\n'), line.constData());
    }

    // The quick start and the console template are one program under two names.
    void quickStartIsTheConsoleTemplateAsFirst()
    {
        Lines expected = templateTexts::consoleTemplateLines();
        expected[2] = "public class first {";
        QCOMPARE(templateTexts::quickStartLines(), expected);
        // The comparison above would still hold if both programs lost their trailing blanks, so
        // these five lines are checked by themselves; the message gives the line counted from 1,
        // so index 10 is reported as 11.
        for (int i : {0, 1, 5, 7, 10})
            QVERIFY2(expected[i].endsWith(' '), qPrintable(QString::number(i + 1)));
    }

    void titleTable()
    {
        QCOMPARE(int(str_item.size()), 11);
        QCOMPARE(str_item[1], QString("Демонстрация работы кнопок (Swing, Тарпеко)"));
        QCOMPARE(str_item[5], QString("Взаимодействие с пользователем и обработка событий (JavaFX)"));
        // Slots count from 1, and title and body go together: a new program needs both in one
        // slot, with str_count covering it.
        for (int slot = 1; slot <= str_count; ++slot)
            QVERIFY(!str_item[slot].isEmpty() && !projectTemplateBody(slot).isEmpty());
        for (int slot = str_count + 1; slot <= str_capacity; ++slot)
            QVERIFY(str_item[slot].isEmpty() && projectTemplateBody(slot).isEmpty());
    }

    void titleFilter_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("shown");
        const QStringList titles{"Кнопки (Swing)", "Окно (JavaFX)", "Swing и JavaFX", "swing"};
        QTest::newRow("empty shows all") << "" << titles;
        QTest::newRow("a piece anywhere") << "Swing" << QStringList{"Кнопки (Swing)", "Swing и JavaFX"};
        QTest::newRow("letter case matters") << "swing" << QStringList{"swing"};
        // The bracket between the two words in the title breaks the match, since the filter is one
        // piece of text, not a list of words.
        QTest::newRow("contiguous only") << "Кнопки Swing" << QStringList{};
        QTest::newRow("blank is a character") << " " << QStringList{"Кнопки (Swing)", "Окно (JavaFX)", "Swing и JavaFX"};
        QTest::newRow("no match") << "C++" << QStringList{};
    }
    void titleFilter()
    {
        QFETCH(QString, filter);
        // The same list as in the data slot; the expected rows are drawn from it, so the two have
        // to change together.
        const QStringList titles{"Кнопки (Swing)", "Окно (JavaFX)", "Swing и JavaFX", "swing"};
        QTEST(titlesMatching(titles, filter), "shown");
    }
};

// No application object is made, so the rules tested here must work without one.
QTEST_APPLESS_MAIN(TemplateTextsTest)
#include "test_template_texts.moc"
