/*
 * Lets the user choose which JDK the tools come from and keeps that choice in the workspace and in
 * a settings file. The constructor only builds the controls; each opening fills them from the
 * workspace through showStoredChoice. Saving goes the other way: the controls become a setting,
 * the setting is checked for length, put in force in the workspace and then written to disk. One
 * label serves both the refusal of a stored line and that of a typed path, and the window's fixed
 * height follows it.
 */
#include "toolchain/jdk_settings_window.h"

#include "toolchain/jdk_setting_file.h"
#include "toolchain/rules/jdk_choice.h"
#include "base/text_file.h"
#include "workspace/user_files.h"
#include "workspace/window_frame.h"
#include "workspace/workspace.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace kelda {

namespace {

// Returns the widget with its own type, so a control can be created, named and assigned in one
// expression.
template <class T> T *named(T *widget, const char *objectName)
{
    widget->setObjectName(QLatin1String(objectName));
    return widget;
}

} // namespace

JdkSettingsWindow::JdkSettingsWindow(Workspace &ws, QWidget *parent) : QDialog(parent), m_ws(ws)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(jdkTexts::windowCaption);

    auto *column = new QVBoxLayout(this);

    // Radio buttons with the same parent exclude one another, so the three JDK choices share this
    // box and the encodings get a box of their own.
    m_choiceGroup = named(new QGroupBox(jdkTexts::jdkGroup, this), "GroupBox1");
    auto *jdkBox = new QVBoxLayout(m_choiceGroup);
    m_defaultChoice = named(new QRadioButton(jdkTexts::defaultChoice, m_choiceGroup), "RadioButton1");
    m_builtInChoice = named(new QRadioButton(jdkTexts::builtInChoice, m_choiceGroup), "RadioButton2");
    m_externalChoice = named(new QRadioButton(jdkTexts::externalChoice, m_choiceGroup), "RadioButton3");
    m_jdkFolderField = named(new QLineEdit(m_choiceGroup), "Edit1");
    m_jdkFolderField->setAccessibleName(jdkTexts::externalChoice.trimmed());
    auto *pickButton = named(new QPushButton(jdkTexts::pickFolder, m_choiceGroup), "Button3");
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the path
    // field would press one of them.
    pickButton->setAutoDefault(false);
    pickButton->setMaximumWidth(40);
    jdkBox->addWidget(m_defaultChoice);
    jdkBox->addWidget(m_builtInChoice);
    auto *externalRow = new QHBoxLayout;
    externalRow->addWidget(m_externalChoice);
    externalRow->addWidget(m_jdkFolderField, 1);
    externalRow->addWidget(pickButton);
    jdkBox->addLayout(externalRow);
    column->addWidget(m_choiceGroup);

    // Why the stored line or the typed path was not taken.
    m_refusal = named(new QLabel(this), "LabelJdkRefused");
    m_refusal->setTextFormat(Qt::PlainText);
    m_refusal->setWordWrap(true);
    // Hidden before the size is measured below, so that the plain height leaves no room for a
    // refusal.
    m_refusal->hide();
    column->addWidget(m_refusal);

    // Shown only: the compiler is always told UTF-8.
    auto *encodingGroup = named(new QGroupBox(jdkTexts::encodingGroup, this), "GroupBox2");
    auto *encodingBox = new QVBoxLayout(encodingGroup);
    auto *utf8 = named(new QRadioButton(jdkTexts::encodingUtf8, encodingGroup), "RadioButton4");
    auto *win1251 = named(new QRadioButton(jdkTexts::encodingWin1251, encodingGroup), "RadioButton5");
    auto *cp860 = named(new QRadioButton(jdkTexts::encodingCp860, encodingGroup), "RadioButton6");
    utf8->setChecked(true);
    win1251->setEnabled(false);
    cp860->setEnabled(false);
    encodingBox->addWidget(utf8);
    encodingBox->addWidget(win1251);
    encodingBox->addWidget(cp860);
    column->addWidget(encodingGroup);

    auto *buttons = new QHBoxLayout;
    auto *saveButton = named(new QPushButton(jdkTexts::save, this), "Button1");
    auto *closeButton = named(new QPushButton(jdkTexts::close, this), "Button2");
    saveButton->setAutoDefault(false);
    closeButton->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);
    column->addLayout(buttons);

    connect(saveButton, &QPushButton::clicked, this, &JdkSettingsWindow::saveChoice);
    connect(closeButton, &QPushButton::clicked, this, &JdkSettingsWindow::closeWindow);
    connect(pickButton, &QPushButton::clicked, this, &JdkSettingsWindow::pickJdkFolder);

    // Only a close box in the title bar, at the height its contents need.
    m_plainHeight = sizeHint().height();
    setCloseBoxOnlyFrame(*this, QSize(520, m_plainHeight));
}

// Spontaneous show events come from the window system, for example when a minimized window is
// restored. Reloading then would throw away a choice not yet saved.
void JdkSettingsWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        showStoredChoice();
}

void JdkSettingsWindow::showRefusal(const QString &text)
{
    // Nothing to do when text and visibility already match. isVisibleTo tells whether the label
    // would show along with the window, so the test also holds while the window itself is still
    // hidden.
    if (text == m_refusal->text() && m_refusal->isVisibleTo(this) == !text.isEmpty())
        return;
    m_refusal->setText(text);
    m_refusal->setVisible(!text.isEmpty());
    m_refusal->setAccessibleName(text);
    QLayout *column = layout();
    // The label wraps, so the height it needs depends on the window's width; an empty text returns
    // to the height measured in the constructor.
    const int height = text.isEmpty() ? m_plainHeight
                       : column->hasHeightForWidth() ? column->totalHeightForWidth(width())
                                                     : sizeHint().height();
    setFixedSize(width(), height);
}

void JdkSettingsWindow::showStoredChoice()
{
    // The refusal of the stored line matters only while the setting is empty, that is, while the
    // default stands in for that line.
    showRefusal(m_ws.jdkSetting.isEmpty() ? m_ws.jdkSettingRefused : QString());
    // The path field keeps its text unless the external choice is shown.
    switch (choiceOfSetting(m_ws.jdkSetting)) {
    case JdkChoice::Default:
        m_defaultChoice->setChecked(true);
        break;
    case JdkChoice::BuiltIn:
        m_builtInChoice->setChecked(true);
        m_builtInChoice->setText(builtInCaption(m_ws.jdkDir));
        break;
    case JdkChoice::External:
        m_externalChoice->setChecked(true);
        // Shows the folder in force, taken from jdkDir and not from the setting text.
        m_jdkFolderField->setText(m_ws.jdkDir);
        break;
    }
}

void JdkSettingsWindow::saveChoice()
{
    // Stays the default unless one of the other two buttons is checked.
    JdkChoice choice = JdkChoice::Default;
    if (m_builtInChoice->isChecked())
        choice = JdkChoice::BuiltIn;
    else if (m_externalChoice->isChecked())
        choice = JdkChoice::External;

    // A path no folder can have is no choice: the rest of the program would
    // lay it out in every command line and message.
    const QString setting = settingOfChoice(choice, m_jdkFolderField->text());
    const QString refusal = jdkSettingRefusal(setting, m_ws.profile);
    // A refused path leaves the workspace and the file untouched and the window open, so the text
    // can be corrected.
    if (!refusal.isEmpty()) {
        showRefusal(QStringLiteral("Путь не сохранён: %1.").arg(refusal));
        return;
    }
    // The new choice replaces the refused line. If the reason were kept, saving the default would
    // bring it back at the next opening, since the setting is empty then too.
    m_ws.jdkSettingRefused.clear();
    showRefusal(QString());

    // The choice is in force at once, even if it cannot be stored.
    m_ws.jdkSetting = setting;
    // The folder is derived from the setting, so the two must change together; showStoredChoice
    // reads both.
    m_ws.jdkDir = jdkDirFromSetting(m_ws.jdkSetting, m_ws.programPath, m_ws.profile);
    if (choice == JdkChoice::BuiltIn)
        m_builtInChoice->setText(builtInCaption(m_ws.jdkDir));

    // Beside the program, or the pupil's own where the admin's is the default.
    const bool stored = m_ws.run([this] {
        // The place is worked out first and its folder made before the write, which needs the
        // folder to exist.
        const UserFilePlace place = jdkSettingPlace(m_ws);
        makeOwnFolder(place);
        writeTextLines(place.write, jdkIniLines(m_ws.jdkSetting), m_ws.profile.lineBreak());
    });
    // If storing fails the window stays open, though the choice already applies to the running
    // program.
    if (stored)
        accept();
}

// Saves nothing. The next opening checks the stored choice again, but a typed path can remain in
// the field when that choice is not the external one.
void JdkSettingsWindow::closeWindow()
{
    reject();
}

void JdkSettingsWindow::pickJdkFolder()
{
    FileDialog &dialog = m_folderDialog;
    if (m_ws.dialogs->execute(this, dialog)) {
        // On Windows the dialog's "C:/jdk" becomes "C:\jdk". Picking a folder also selects the
        // external choice, but nothing takes effect until it is saved.
        m_jdkFolderField->setText(m_ws.profile.isWin() ? QDir::toNativeSeparators(dialog.fileName) : dialog.fileName);
        m_externalChoice->setChecked(true);
    } else {
        m_jdkFolderField->clear();
    }
}

} // namespace kelda
