#pragma once

#include "workspace/dialogs.h"

#include <QDialog>

#include <functional>

class QListView;

namespace kelda {

struct Workspace;
class ExtraEntries;

// "Jar+": shows and edits the list of extra files and folders packed into
// every jar, kept in file_dir.ini in the current directory. The list itself
// belongs to the main window, which hands it to the jar builder too.
class JarExtrasWindow : public QDialog {
    Q_OBJECT

public:
    JarExtrasWindow(Workspace &ws, ExtraEntries &entries, QWidget *parent = nullptr);

    ExtraEntries &extraEntries() { return m_entries; }
    QListView *listBox() const { return m_listBox; }
    // The window's own dialogs: "+ Файл" and "+ Папка".
    FileDialog &openDialog() { return m_openDialog; }
    FileDialog &folderDialog() { return m_folderDialog; }

public slots:
    // Each activation: the list is reloaded from file_dir.ini when it exists.
    void reloadList();
    void addFile();
    void addFolder();
    void removeSelected();
    void saveList();
    void closeWindow();

protected:
    bool event(QEvent *event) override;

private:
    // Runs the window's own modal work (its dialogs, the error report) so that
    // returning from it does not count as an activation.
    void modalWork(const std::function<void()> &work);
    void addLastComponent(FileDialog &dialog);

    Workspace &m_ws;
    ExtraEntries &m_entries;
    FileDialog m_openDialog;
    FileDialog m_folderDialog;
    QListView *m_listBox;
    int m_ownModal = 0;
    bool m_reloadOnReturn = false;
};

} // namespace kelda
