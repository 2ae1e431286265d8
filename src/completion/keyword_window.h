#pragma once

#include "base/rules/list_entries.h"
#include "workspace/rules/user_file_places.h"

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QPushButton;
class QSplitter;

namespace kelda {

struct Workspace;

namespace keywordTexts {
inline const QString caption = QStringLiteral("Список ключевых слов");
inline const QString add = QStringLiteral("Добавить");
inline const QString search = QStringLiteral("Поиск");
inline const QString remove = QStringLiteral("Удалить");
inline const QString sort = QStringLiteral("Сортировка");
inline const QString save = QStringLiteral("Сохранить");
inline const QString exit = QStringLiteral("Выход");
} // namespace keywordTexts

// Where key_java.ini is read and saved: beside the program, or the pupil's
// own with the admin's beside the program as the default.
UserFilePlace keywordListPlace(const Workspace &ws);

// The keyword window: edits the list of key_java.ini that feeds the
// completion pop-up. It is created once and only hidden between uses, so the
// sorted mode and the text of the entry field stay; the list is reloaded from
// the file, and its selection cleared, whenever the window becomes active.
class KeywordWindow : public QDialog {
    Q_OBJECT

public:
    explicit KeywordWindow(Workspace &ws, QWidget *parent = nullptr);

    QListWidget *list();
    QLineEdit *entryField();
    // The entries as shown, and as kept: what was read from the file stays
    // the bytes read, so a save writes it back unchanged.
    QStringList entries() const;
    QList<QByteArray> entryBytes() const;
    bool sorted() const { return m_sorted; }
    void setVisible(bool visible) override;

public slots:
    void reloadList();
    void findEntry();
    void addEntry();
    void removeSelectedEntry();
    void sortEntries();
    void saveList();
    void closeAndReloadCompletion();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void setEntries(const QList<QByteArray> &entries);
    // Where the list is read and saved: beside the program, or the pupil's
    // own with the admin's beside the program as the default.
    UserFilePlace keywordFile() const;

    Workspace &m_ws;
    QListWidget *m_keywordList = nullptr;
    QLineEdit *m_entryField = nullptr;
    QSplitter *m_splitter = nullptr;
    bool m_sorted = false;
    bool m_loading = false;
    bool m_leftApplication = false;
    BoundedLines m_leftOut; // what the last read of the file did not show
};

} // namespace kelda
