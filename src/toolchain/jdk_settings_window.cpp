#include "toolchain/jdk_settings_window.h"

#include "toolchain/rules/jdk_choice.h"
#include "base/text_file.h"
#include "workspace/window_frame.h"
#include "workspace/workspace.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace kelda {

namespace {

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

    m_choiceGroup = named(new QGroupBox(jdkTexts::jdkGroup, this), "GroupBox1");
    auto *jdkBox = new QVBoxLayout(m_choiceGroup);
    m_defaultChoice = named(new QRadioButton(jdkTexts::defaultChoice, m_choiceGroup), "RadioButton1");
    m_builtInChoice = named(new QRadioButton(jdkTexts::builtInChoice, m_choiceGroup), "RadioButton2");
    m_externalChoice = named(new QRadioButton(jdkTexts::externalChoice, m_choiceGroup), "RadioButton3");
    m_jdkFolderField = named(new QLineEdit(m_choiceGroup), "Edit1");
    m_jdkFolderField->setAccessibleName(jdkTexts::externalChoice.trimmed());
    auto *button3 = named(new QPushButton(jdkTexts::pickFolder, m_choiceGroup), "Button3");
    button3->setAutoDefault(false);
    button3->setMaximumWidth(40);
    jdkBox->addWidget(m_defaultChoice);
    jdkBox->addWidget(m_builtInChoice);
    auto *externalRow = new QHBoxLayout;
    externalRow->addWidget(m_externalChoice);
    externalRow->addWidget(m_jdkFolderField, 1);
    externalRow->addWidget(button3);
    jdkBox->addLayout(externalRow);
    column->addWidget(m_choiceGroup);

    // Shown only: the compiler is always told UTF-8.
    auto *groupBox2 = named(new QGroupBox(jdkTexts::encodingGroup, this), "GroupBox2");
    auto *encodingBox = new QVBoxLayout(groupBox2);
    auto *utf8 = named(new QRadioButton(jdkTexts::encodingUtf8, groupBox2), "RadioButton4");
    auto *win1251 = named(new QRadioButton(jdkTexts::encodingWin1251, groupBox2), "RadioButton5");
    auto *cp860 = named(new QRadioButton(jdkTexts::encodingCp860, groupBox2), "RadioButton6");
    utf8->setChecked(true);
    win1251->setEnabled(false);
    cp860->setEnabled(false);
    encodingBox->addWidget(utf8);
    encodingBox->addWidget(win1251);
    encodingBox->addWidget(cp860);
    column->addWidget(groupBox2);

    auto *buttons = new QHBoxLayout;
    auto *button1 = named(new QPushButton(jdkTexts::save, this), "Button1");
    auto *button2 = named(new QPushButton(jdkTexts::close, this), "Button2");
    button1->setAutoDefault(false);
    button2->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(button1);
    buttons->addWidget(button2);
    column->addLayout(buttons);

    connect(button1, &QPushButton::clicked, this, &JdkSettingsWindow::Button1Click);
    connect(button2, &QPushButton::clicked, this, &JdkSettingsWindow::Button2Click);
    connect(button3, &QPushButton::clicked, this, &JdkSettingsWindow::Button3Click);

    // Only a close box in the title bar, at the height its contents need.
    setCloseBoxOnlyFrame(*this, QSize(520, sizeHint().height()));
}

void JdkSettingsWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

void JdkSettingsWindow::FormActivate()
{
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
        m_jdkFolderField->setText(m_ws.jdkDir);
        break;
    }
}

void JdkSettingsWindow::Button1Click()
{
    JdkChoice choice = JdkChoice::Default;
    if (m_builtInChoice->isChecked())
        choice = JdkChoice::BuiltIn;
    else if (m_externalChoice->isChecked())
        choice = JdkChoice::External;

    // The choice is in force at once, even if it cannot be stored.
    m_ws.jdkSetting = settingOfChoice(choice, m_jdkFolderField->text());
    m_ws.jdkDir = jdkDirFromSetting(m_ws.jdkSetting, m_ws.programPath, m_ws.profile);
    if (choice == JdkChoice::BuiltIn)
        m_builtInChoice->setText(builtInCaption(m_ws.jdkDir));

    const bool stored = m_ws.run([this] {
        writeTextLines(m_ws.programDir + jdkTexts::iniName, jdkIniLines(m_ws.jdkSetting), m_ws.profile.lineBreak());
    });
    if (stored)
        accept();
}

void JdkSettingsWindow::Button2Click()
{
    reject();
}

void JdkSettingsWindow::Button3Click()
{
    FileDialog &dialog = m_folderDialog;
    if (m_ws.dialogs->execute(this, dialog)) {
        m_jdkFolderField->setText(m_ws.profile.isWin() ? QDir::toNativeSeparators(dialog.fileName) : dialog.fileName);
        m_externalChoice->setChecked(true);
    } else {
        m_jdkFolderField->clear();
    }
}

} // namespace kelda
