// Names, paths and the system's messages are shown as plain text: markup in
// a file name shows as the characters it is made of, never as a heading, a
// link or a picture.
#include "workspace/dialogs.h"

#include "doubles.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>

using namespace kelda;
using namespace kelda::test;

namespace {

// Every label of the window that shows text, with its format.
QList<QLabel *> textLabels(QWidget *w)
{
    QList<QLabel *> labels;
    for (QLabel *label : w->findChildren<QLabel *>())
        if (!label->text().isEmpty())
            labels << label;
    return labels;
}

} // namespace

class PlainTextTest : public QObject {
    Q_OBJECT

private slots:
    void markupInNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("picture and heading") << "/tmp/<img src=/usr/share/pixmaps/debian-logo.png><h1>Большой</h1>.java";
        QTest::newRow("bold") << "D:\\work\\<b>Hello</b>.java";
        QTest::newRow("link") << "<a href=\"file:///etc/passwd\">нажми</a>.java";
        QTest::newRow("entity") << "/w/&lt;x&gt;.java";
        QTest::newRow("qt tag") << "<qt>Hello.java";
        QTest::newRow("comment") << "/w/<!-- hidden -->.java";
    }
    void markupInNames()
    {
        QFETCH(QString, name);
        SystemDialogs dialogs;
        const QString text = QStringLiteral("Не удалось записать файл %1\nPermission denied").arg(name);

        // The plain report, the one with a tool's messages, and the question.
        for (int kind = 0; kind < 3; ++kind) {
            QList<QPair<QString, Qt::TextFormat>> shown;
            whenModalShown([&](QWidget *w) {
                for (QLabel *label : textLabels(w))
                    shown << qMakePair(label->text(), label->textFormat());
                if (auto *box = qobject_cast<QMessageBox *>(w))
                    shown << qMakePair(box->text(), box->textFormat());
                qobject_cast<QDialog *>(w)->reject();
            });
            if (kind == 0)
                dialogs.showError(nullptr, text);
            else if (kind == 1)
                dialogs.showError(nullptr, text, QStringLiteral("A.java:1: error: <h1>x</h1>"));
            else
                dialogs.askYesNo(nullptr, text);
            bool found = false;
            for (const auto &[labelText, format] : shown) {
                if (labelText != text)
                    continue;
                found = true;
                QCOMPARE(format, Qt::PlainText);
            }
            QVERIFY2(found, qPrintable(QStringLiteral("kind %1: the text is not shown as it is").arg(kind)));
        }
    }
};

QTEST_MAIN(PlainTextTest)
#include "test_plain_text.moc"
