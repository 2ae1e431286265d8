#pragma once

#include <QDialog>

#include <functional>

class QListView;

namespace kelda {

struct Workspace;
class ExtraEntries;

// "Jar+": the list of extra files and folders packed into every jar, kept in
// file_dir.ini in the current directory.
class TForm2 : public QDialog {
    Q_OBJECT

public:
    explicit TForm2(Workspace &ws, QWidget *parent = nullptr);

    ExtraEntries &extraEntries() { return *m_entries; }
    QListView *listBox() const { return m_listBox; }

public slots:
    // Each activation: the list is reloaded from file_dir.ini when it exists.
    void FormActivate();
    void BitBtn1Click(); // "+ Файл"
    void BitBtn2Click(); // "+ Папка"
    void Button1Click(); // "Удалить"
    void Button2Click(); // "Сохранить"
    void BitBtn3Click(); // "Закрыть"

protected:
    bool event(QEvent *event) override;

private:
    // Runs the window's own modal work (its dialogs, the error report) so that
    // returning from it does not count as an activation.
    void modalWork(const std::function<void()> &work);
    void addLastComponent(const QString &dialogName);

    Workspace &m_ws;
    ExtraEntries *m_entries;
    QListView *m_listBox;
    int m_ownModal = 0;
    bool m_reloadOnReturn = false;
};

} // namespace kelda
