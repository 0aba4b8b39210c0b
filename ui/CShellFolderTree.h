#pragma once

#include <QTreeView>

class QFileSystemModel;

// The file system as a folder tree: folders are read when the user expands
// them. The root item is "/", the user's home folder is opened at start.
class CShellFolderTree : public QTreeView
{
    Q_OBJECT
public:
    explicit CShellFolderTree(QWidget* parent = nullptr);

    // Builds the tree anew and opens it at `startFolder` (home when empty).
    void Init(const QString& startFolder = QString());

    // Full path of a folder item ending with "/"; empty for no item.
    QString GetItemPath(const QModelIndex& index) const;
    QModelIndex IndexOf(const QString& path) const;
    QFileSystemModel* Model() const { return m_pModel; }

private:
    QFileSystemModel* m_pModel = nullptr;
};
