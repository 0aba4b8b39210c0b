#include "browser/CFavoriteView.h"

#include "browser/BrowserBitmaps.h"
#include "browser/CInternetShortcut.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int kEntryRole = Qt::UserRole + 1;

QIcon TreeImage(int index)
{
    return QIcon(BrowserBitmaps::Cell(169, index, 16));
}

} // namespace

CFavoriteView::CFavoriteView(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setIconSize(QSize(16, 16));
    connect(this, &QTreeWidget::itemSelectionChanged, this, &CFavoriteView::OnSelChanged);
}

void CFavoriteView::OnInitialUpdate()
{
    clear();
    m_entries.clear();
    m_mapByPath.clear();
    if (m_strFavPath.isEmpty() || !QFileInfo(m_strFavPath).isDir())
        return;
    FillFolder(m_strFavPath, invisibleRootItem());
    if (QTreeWidgetItem* first = topLevelItem(0)) {
        first->setExpanded(false);
        setCurrentItem(first);
    }
}

void CFavoriteView::FillFolder(const QString& folder, QTreeWidgetItem* parent)
{
    const QDir dir(folder);
    for (const QFileInfo& sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        QTreeWidgetItem* item = AddItem(
            parent, {QString::fromLatin1(kFolderMarker), sub.fileName(), sub.absoluteFilePath()}, true);
        FillFolder(sub.absoluteFilePath(), item);
    }
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files, QDir::Name)) {
        if (!CInternetShortcut::IsShortcutName(file.fileName()))
            continue;
        AddItem(parent,
                {CInternetShortcut::ReadAddress(file.absoluteFilePath()),
                 CInternetShortcut::DisplayName(file.fileName()), file.absoluteFilePath()},
                false);
    }
}

QTreeWidgetItem* CFavoriteView::AddItem(QTreeWidgetItem* parent, Entry entry, bool folder)
{
    auto* item = new QTreeWidgetItem(parent, QStringList(entry.name));
    item->setIcon(0, TreeImage(folder ? 1 : 2));
    item->setData(0, kEntryRole, QVariant::fromValue<qulonglong>(m_entries.size()));
    entry.path = QDir::cleanPath(entry.path);
    entry.item = item;
    m_mapByPath.insert(entry.path, m_entries.size());
    m_entries.push_back(std::move(entry));
    return item;
}

QString CFavoriteView::AddressOf(const QTreeWidgetItem* item) const
{
    if (!item)
        return {};
    const QVariant index = item->data(0, kEntryRole);
    if (!index.isValid() || index.toULongLong() >= m_entries.size())
        return {};
    return m_entries[index.toULongLong()].address;
}

void CFavoriteView::OnSelChanged()
{
    const QString address = AddressOf(currentItem());
    if (!address.isEmpty() && address != QLatin1String(kFolderMarker))
        emit NavigateTo(address);
}

bool CFavoriteView::AddFavoriteItem(const QString& fullPath, const QString& fileName, const QString& address)
{
    QTreeWidgetItem* folder = FindFolderItem(QFileInfo(fullPath).absolutePath());
    if (!folder)
        return false;
    AddItem(folder, {address, CInternetShortcut::DisplayName(fileName), fullPath}, false);
    return true;
}

QTreeWidgetItem* CFavoriteView::FindFolderItem(const QString& folderPath)
{
    const QString path = QDir::cleanPath(folderPath);
    if (path == QDir::cleanPath(m_strFavPath))
        return invisibleRootItem();
    if (!path.startsWith(QDir::cleanPath(m_strFavPath) + '/'))
        return nullptr;
    if (const auto known = m_mapByPath.constFind(path); known != m_mapByPath.cend()) {
        const Entry& entry = m_entries[*known];
        if (entry.address == QLatin1String(kFolderMarker))
            return entry.item;
    }
    QTreeWidgetItem* parent = FindFolderItem(QFileInfo(path).absolutePath());
    if (!parent)
        return nullptr;
    return AddItem(parent, {QString::fromLatin1(kFolderMarker), QFileInfo(path).fileName(), path}, true);
}
