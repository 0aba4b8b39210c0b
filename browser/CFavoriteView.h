#pragma once

#include <QHash>
#include <QString>
#include <QTreeWidget>

#include <vector>

// The tree of the favourites folder: sub-folders first, then the shortcuts of each level. Every item
// keeps its own entry, so two favourites of one name stay apart.
class CFavoriteView : public QTreeWidget
{
    Q_OBJECT
public:
    static constexpr const char* kFolderMarker = "Fav Directory";

    explicit CFavoriteView(QWidget* parent = nullptr);

    void SetFavPath(const QString& path) { m_strFavPath = path; }
    const QString& FavPath() const { return m_strFavPath; }

    // Fills the tree and selects its first item, which opens it like any selection.
    void OnInitialUpdate();
    void FillFolder(const QString& folder, QTreeWidgetItem* parent);
    // A shortcut written into the folder tree: its item is added under its folder.
    bool AddFavoriteItem(const QString& fullPath, const QString& fileName, const QString& address);
    // The item of a folder known by its path (the root's is the invisible root); a folder not yet in the
    // tree is added under its own parent. nullptr outside the favourites folder.
    QTreeWidgetItem* FindFolderItem(const QString& folderPath);

    QString AddressOf(const QTreeWidgetItem* item) const;

signals:
    void NavigateTo(const QString& address);

private:
    struct Entry
    {
        QString address; // kFolderMarker for a folder
        QString name;
        QString path;
        QTreeWidgetItem* item = nullptr;
    };

    QTreeWidgetItem* AddItem(QTreeWidgetItem* parent, Entry entry, bool folder);
    void OnSelChanged();

    QString m_strFavPath;
    std::vector<Entry> m_entries;
    QHash<QString, std::size_t> m_mapByPath;
};
