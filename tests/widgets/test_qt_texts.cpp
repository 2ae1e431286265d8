// Qt's own texts (here the file dialog's) in Russian, like Kelda's.
#include "app/kelda_app.h"
#include "workspace/dialogs.h"

#include "doubles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QFile>
#include <QTest>

using namespace kelda;
using namespace kelda::test;

namespace {

// Collects the captions of the buttons on screen, so w must already be shown. Hidden buttons are
// left out, and a caption keeps the ampersand that marks its shortcut key.
QStringList buttonTexts(QWidget *w)
{
    QStringList texts;
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
        if (b->isVisible())
            texts << b->text();
    return texts;
}

} // namespace

// Installs Qt's Russian catalogue in the running application, then checks a button box and a real
// save dialog.
class QtTextsTest : public QObject {
    Q_OBJECT

private slots:
    void qtDialogsSpeakRussian()
    {
        bool found = false;
        for (const QString &dir : qtTranslationFolders())
            found = found || QFile::exists(dir + "/qtbase_ru.qm");
        // A host without the catalogue skips the test instead of failing it.
        if (!found)
            QSKIP("Qt's Russian catalogue (qt6-translations-l10n) is not installed");
        // Must come before any dialog is built, because the button texts are looked up when the
        // buttons are created.
        QVERIFY(installQtTranslation(*QCoreApplication::instance()));

        // The standard buttons of every dialog Qt draws itself.
        QDialogButtonBox box(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QString("Отмена"));
        QCOMPARE(box.button(QDialogButtonBox::Save)->text(), QString("Сохранить"));

#ifdef Q_OS_WIN
        QSKIP("on Windows the file dialogs are the system's own, in the system's language");
#endif
        SystemDialogs dialogs;

        QTemporaryDir dir;
        FileDialog save;
        save.kind = FileDialog::Kind::Save;
        save.initialDir = dir.path();
        QString title;
        QStringList buttons;
        // Registered before execute, which blocks until the dialog closes. The callback copies the
        // texts while the dialog exists, then rejects it, so execute returns false.
        whenModalShown([&](QWidget *w) {
            title = w->windowTitle();
            buttons = buttonTexts(w);
            qobject_cast<QDialog *>(w)->reject();
        });
        QVERIFY(!dialogs.execute(nullptr, save));
        QCOMPARE(title, QString("Сохранить как"));
        QVERIFY2(buttons.contains("Отмена"), qPrintable(buttons.join('|')));
        // The file dialog's caption carries a shortcut mark, unlike the button box's plain
        // "Сохранить" above.
        QVERIFY2(buttons.contains("&Сохранить"), qPrintable(buttons.join('|')));
    }
};

QTEST_MAIN(QtTextsTest)
#include "test_qt_texts.moc"
