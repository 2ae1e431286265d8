// Class and package names found by plain text search.
#include "java/rules/source_inspection.h"
#include "base/rules/lines.h"

#include <QTest>

using namespace kelda;

// A slot ending in _data fills the table for the slot of the same name, which then runs once for
// each row.
class SourceInspectionTest : public QObject {
    Q_OBJECT

private slots:
    void findClassName_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("brace apart") << QByteArray("public class Hello {\r\n}\r\n") << QByteArray("Hello");
        QTest::newRow("brace attached") << QByteArray("public class Hello{\n  int x;\n}\n") << QByteArray("Hello");
        QTest::newRow("extends") << QByteArray("class Hello extends Base {\n") << QByteArray("Hello");
        QTest::newRow("two blanks") << QByteArray("class  Hello {\n") << QByteArray("Hello");
        QTest::newRow("no class") << QByteArray("interface X {}\n") << QByteArray();
        // Nothing follows the keyword, so the answer is empty; QByteArray() equals any empty array
        // here, null or not.
        QTest::newRow("ends early") << QByteArray("class ") << QByteArray();
        // The first "class " in the text counts, comment or not, so the word after it, prints, is
        // returned and T is not reached.
        QTest::newRow("comment first") << QByteArray("// this class prints a table\nclass T {}\n") << QByteArray("prints");
        // The keyword need not be a whole word: the end of subclass matches, and "of" is the word
        // behind it.
        QTest::newRow("subclass in a comment") << QByteArray("// a subclass of\nclass T {}\n") << QByteArray("of");
        QTest::newRow("first of several") << QByteArray("class A {}\nclass B {}\n") << QByteArray("A");
        // A line break or tab right after the name ends it.
        QTest::newRow("name ends the line, CR LF") << QByteArray("public class Hello\r\n{\r\n}\r\n") << QByteArray("Hello");
        QTest::newRow("name ends the line, LF") << QByteArray("public class Hello\n{\n") << QByteArray("Hello");
        QTest::newRow("tab after the name") << QByteArray("class Hello\textends B {") << QByteArray("Hello");
        // A tab before the name is skipped like a blank, though the same tab after the name ends
        // it.
        QTest::newRow("tab before the name") << QByteArray("class \tHello {") << QByteArray("Hello");
        QTest::newRow("Cyrillic bytes kept") << QByteArray("class Привет {") << QByteArray("Привет");
    }
    void findClassName()
    {
        QFETCH(QByteArray, text);
        QTEST(FindClassName(text), "name");
    }

    void detectPackage_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<QByteArray>("package");
        QTest::newRow("plain") << QByteArray("package com.example;\nclass A {}\n") << 0 << QByteArray("com.example");
        QTest::newRow("blanks removed") << QByteArray("package com . example ;\n") << 0 << QByteArray("com.example");
        // The line is still found at 0, but text behind the semicolon leaves the package empty.
        QTest::newRow("comment on the line") << QByteArray("package com.example; // demo\n") << 0 << QByteArray();
        QTest::newRow("commented line above wins")
            << QByteArray("// package demo\npackage real;\n") << 0 << QByteArray();
        // The word is found inside mypackage, and what stands between it and the semicolon becomes
        // the result, dot included.
        QTest::newRow("word inside an import")
            << QByteArray("import mypackage.Tools;\npackage real;\n") << 0 << QByteArray(".Tools");
        QTest::newRow("tab kept") << QByteArray("package\tdemo;\n") << 0 << QByteArray("\tdemo");
        QTest::newRow("later line") << QByteArray("/* x */\n\npackage demo.app;\n") << 2 << QByteArray("demo.app");
        QTest::newRow("none") << QByteArray("class A {}\n") << 0 << QByteArray();
        QTest::newRow("no lines") << QByteArray() << 0 << QByteArray();
    }
    void detectPackage()
    {
        QFETCH(QByteArray, text);
        const QList<QByteArray> lines = splitLines(text);
        QTEST(FindPackageLine(lines), "line");
        QTEST(DetectPackage(lines), "package");
    }

    void removeChar()
    {
        QCOMPARE(RemoveChar(" a b  c ", ' '), QByteArray("abc"));
        QCOMPARE(RemoveChar("abc", ';'), QByteArray("abc"));
    }
};

QTEST_GUILESS_MAIN(SourceInspectionTest)
#include "test_source_inspection.moc"
