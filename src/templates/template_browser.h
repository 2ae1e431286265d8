#pragma once

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QPushButton;
class QSplitter;

namespace kelda {

class Editor;
struct Workspace;

// The project template window: a filterable list of titles, a read-only
// preview of the program behind the chosen title, and "Использовать", which
// appends the previewed program to the main editor. Created once and only
// hidden when closed, so the filter, the list, the selection and the preview
// stay from one opening to the next.
class TemplateBrowser : public QDialog {
    Q_OBJECT

public:
    explicit TemplateBrowser(Workspace &ws, QWidget *parent = nullptr);

    // Replaces the rows of the title list by the titles given, in order.
    void showTitles(const QStringList &titles);

    void setVisible(bool visible) override;

    // The preview editor, made on first use to keep start-up light.
    Editor &preview();

public slots:
    void filterTitles();
    void previewChosenTitle();
    void useTemplate();

private:
    void loadTitles();

    Workspace &m_ws;
    QLineEdit *m_filterField = nullptr;
    QPushButton *m_useButton = nullptr;
    QListWidget *m_templateList = nullptr;
    QSplitter *m_splitter = nullptr;
    Editor *m_preview = nullptr;
    QStringList m_fullList;
    QStringList m_filteredList;
};

} // namespace kelda
