#pragma once

#include "workspace/dialogs.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kelda {

struct Workspace;

// The settings window: which JDK the tools come from. It shows the stored
// choice each time it opens and keeps its controls between showings.
class JdkSettingsWindow : public QDialog {
    Q_OBJECT

public:
    explicit JdkSettingsWindow(Workspace &ws, QWidget *parent = nullptr);

    // The folder dialog of "...", which keeps its own state.
    FileDialog &folderDialog() { return m_folderDialog; }

public slots:
    void showStoredChoice();
    void saveChoice();
    void closeWindow();
    void pickJdkFolder(); // "...": the external choice's folder

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Says why a setting was not taken, or nothing; the window takes the
    // height the text needs.
    void showRefusal(const QString &text);

    Workspace &m_ws;
    QGroupBox *m_choiceGroup = nullptr;
    QRadioButton *m_defaultChoice = nullptr; // default
    QRadioButton *m_builtInChoice = nullptr; // built-in
    QRadioButton *m_externalChoice = nullptr; // external
    QLineEdit *m_jdkFolderField = nullptr;
    QLabel *m_refusal = nullptr;
    int m_plainHeight = 0; // the window's height without a refusal shown
    FileDialog m_folderDialog{FileDialog::Kind::Folder, QStringLiteral("SelectDirectoryDialog1")};
};

} // namespace kelda
