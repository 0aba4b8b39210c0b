/*
 * Maps command ids to menu images through one registry shared by all menus. AddImageInfo stores
 * the addresses of the caller's records, not copies, so the records must live as long as they are
 * registered. MakeMenuOwnerDraw reads the id that AppendItem stored in an action, looks up both
 * images and builds an icon from them. Icons are made at that moment, so later registry changes
 * show only after it runs again.
 */
#include "ui/CIconMenu.h"

#include "ui/CImageList.h"

#include <QAction>
#include <QIcon>
#include <QPainter>

namespace {

QList<const CMenuImageInfo*>& Registry()
{
    static QList<const CMenuImageInfo*> registry;
    return registry;
}

QPixmap ImageOf(const CIconMenu::ImageRef& ref)
{
    return ref.IsNull() ? QPixmap() : ref.list->Image(ref.index);
}

QPixmap Silhouette(const QPixmap& image, const QColor& color)
{
    QPixmap out(image.size());
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.drawPixmap(0, 0, image);
    // SourceIn keeps the alpha already drawn and replaces the image's colours with the given one.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(out.rect(), color);
    return out;
}

} // namespace

CIconMenu::CIconMenu(QWidget* parent) : QMenu(parent)
{}

CIconMenu::CIconMenu(const QString& title, QWidget* parent) : QMenu(title, parent)
{}

int CIconMenu::AddImageInfo(const CMenuImageInfo* records, int count)
{
    int added = 0;
    for (int i = 0; records != nullptr && i < count; ++i) {
        if (Registry().contains(&records[i]))
            continue;
        Registry().append(&records[i]);
        ++added;
    }
    return added;
}

void CIconMenu::RemoveAllImageInfo()
{
    Registry().clear();
}

// The first matching record is returned even when its list is null, so the -1 fallback serves only
// ids that no record has. With records -1 and 5, a checked 7 gets the -1 image and an unchecked 7
// gets none.
CIconMenu::ImageRef CIconMenu::FindImage(int commandId, bool checked)
{
    ImageRef fallback;
    for (const CMenuImageInfo* info : Registry()) {
        if (info->m_nCommandId == commandId) {
            if (checked)
                return {info->m_pCheckedList, info->m_nCheckedIndex};
            return {info->m_pNormalList, info->m_nNormalIndex};
        }
        if (info->m_nCommandId == -1 && fallback.IsNull())
            fallback = {info->m_pCheckedList, info->m_nCheckedIndex};
    }
    return checked ? fallback : ImageRef{};
}

QPixmap CIconMenu::Embossed(const QPixmap& image)
{
    if (image.isNull())
        return {};
    QPixmap out(image.size());
    out.fill(Qt::transparent);
    QPainter p(&out);
    // White goes first so that grey covers it. The output keeps the image size, so white pushed
    // past the right or bottom edge is cut off.
    p.drawPixmap(1, 1, Silhouette(image, Qt::white));
    p.drawPixmap(0, 0, Silhouette(image, QColor(127, 127, 127)));
    return out;
}

QAction* CIconMenu::AppendItem(int commandId, const QString& text)
{
    QAction* action = addAction(text);
    action->setData(commandId);
    return action;
}

void MakeMenuOwnerDraw(QMenu* menu)
{
    if (menu == nullptr)
        return;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || action->menu() != nullptr || !action->data().isValid())
            continue;
        const int id = action->data().toInt();
        const QPixmap normal = ImageOf(CIconMenu::FindImage(id, false));
        const QPixmap checked = ImageOf(CIconMenu::FindImage(id, true));
        if (normal.isNull() && checked.isNull()) {
            action->setIcon(QIcon());
            continue;
        }
        QIcon icon;
        if (!normal.isNull()) {
            icon.addPixmap(normal, QIcon::Normal, QIcon::Off);
            // Given explicitly, because QIcon would otherwise derive its own greyed look for
            // disabled items.
            icon.addPixmap(CIconMenu::Embossed(normal), QIcon::Disabled, QIcon::Off);
        }
        if (!checked.isNull()) {
            icon.addPixmap(checked, QIcon::Normal, QIcon::On);
            icon.addPixmap(CIconMenu::Embossed(checked), QIcon::Disabled, QIcon::On);
        }
        action->setIcon(icon);
    }
}
