/*
 * Shows folders from a read-only file system model and converts between tree items and paths. The
 * constructor calls Init, so a model is in place from then on; a later Init replaces it, and
 * indexes of the former model then give an empty path.
 */
#include "ui/CShellFolderTree.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>

CShellFolderTree::CShellFolderTree(QWidget* parent) : QTreeView(parent)
{
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    Init();
}

void CShellFolderTree::Init(const QString& startFolder)
{
    auto* model = new QFileSystemModel(this);
    model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model->setReadOnly(true);
    model->setRootPath(QString());
    setModel(model);
    // The former model is released only after the view has switched to the new one.
    if (m_pModel != nullptr)
        m_pModel->deleteLater();
    m_pModel = model;
    for (int column = 1; column < model->columnCount(); ++column)
        hideColumn(column);

    const QString start = startFolder.isEmpty() ? QDir::homePath() : startFolder;
    const QModelIndex index = model->index(QDir::cleanPath(start));
    if (index.isValid()) {
        for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
            expand(up);
        setCurrentIndex(index);
        scrollTo(index);
    }
}

QString CShellFolderTree::GetItemPath(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != m_pModel)
        return {};
    QString path = m_pModel->filePath(index);
    if (path.isEmpty())
        return {};
    // A root such as "/" already ends with the separator and is not given a second one; "/home"
    // becomes "/home/".
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

QModelIndex CShellFolderTree::IndexOf(const QString& path) const
{
    return m_pModel->index(QDir::cleanPath(path));
}
