/*
 * Finds the image of a menu command in a registry shared by the whole program and builds the icons
 * of menu items from it. Records are registered first, items then get their command id through
 * AppendItem(), and MakeMenuOwnerDraw() joins the two. It makes up to four pixmaps per item:
 * unchecked and checked, each also in an embossed form for the disabled state.
 */
#include "ui/CIconMenu.h"

#include "ui/CImageList.h"

#include <QAction>
#include <QIcon>
#include <QPainter>

namespace {

QList<const CMenuImageInfo*>& Registry()
{
    // Holds pointers, not copies: registered records must stay alive and in place until
    // RemoveAllImageInfo().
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
    // SourceIn keeps the alpha already drawn and replaces the colour, so transparent pixels stay
    // transparent.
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
    // A null array adds nothing, and registering the same array twice returns 0 the second time.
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

CIconMenu::ImageRef CIconMenu::FindImage(int commandId, bool checked)
{
    ImageRef fallback;
    for (const CMenuImageInfo* info : Registry()) {
        if (info->m_nCommandId == commandId) {
            // A match ends the search even if its list is null; the -1 fallback serves only ids
            // without a record. With records -1 and 5, a checked 9 takes the image of -1, a
            // checked 5 its own.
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
    // White goes first, so the grey silhouette covers it and only a light edge remains at the
    // lower right.
    p.drawPixmap(1, 1, Silhouette(image, Qt::white));
    p.drawPixmap(0, 0, Silhouette(image, QColor(127, 127, 127)));
    return out;
}

QPixmap CIconMenu::CheckMarked(const QPixmap& image)
{
    if (image.isNull())
        return {};
    QPixmap out = image;
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    // The mark is laid out for 16 pixels and scaled by width: at 32 pixels s is 2, and the badge
    // starts at 17 and is 14 wide.
    const qreal s = image.width() / 16.0;
    const QRectF badge(8.5 * s, 8.5 * s, 7 * s, 7 * s);
    p.setPen(QPen(QColor(46, 120, 60), 1));
    p.setBrush(Qt::white);
    p.drawEllipse(badge);
    p.setPen(QPen(QColor(46, 140, 70), 1.6 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(
        QPolygonF({QPointF(10 * s, 12 * s), QPointF(11.7 * s, 13.6 * s), QPointF(14.2 * s, 10.4 * s)}));
    return out;
}

QAction* CIconMenu::AppendItem(int commandId, const QString& text)
{
    QAction* action = addAction(text);
    action->setData(commandId);
    return action;
}

// Works on the items and records present at the call; anything added later needs another call.
void MakeMenuOwnerDraw(QMenu* menu)
{
    if (menu == nullptr)
        return;
    for (QAction* action : menu->actions()) {
        // Items without data carry no command id and keep whatever icon they have.
        if (action->isSeparator() || action->menu() != nullptr || !action->data().isValid())
            continue;
        const int id = action->data().toInt();
        const QPixmap normal = ImageOf(CIconMenu::FindImage(id, false));
        QPixmap checked = ImageOf(CIconMenu::FindImage(id, true));
        // Without a checked image a checked item would show no image at all, and nothing would mark it.
        if (checked.isNull())
            checked = CIconMenu::CheckMarked(normal);
        if (normal.isNull() && checked.isNull()) {
            // Removes an icon left from an earlier call when the command no longer has an image.
            action->setIcon(QIcon());
            continue;
        }
        QIcon icon;
        if (!normal.isNull()) {
            icon.addPixmap(normal, QIcon::Normal, QIcon::Off);
            // An explicit disabled pixmap is used in place of the greyed one Qt would generate.
            icon.addPixmap(CIconMenu::Embossed(normal), QIcon::Disabled, QIcon::Off);
        }
        if (!checked.isNull()) {
            icon.addPixmap(checked, QIcon::Normal, QIcon::On);
            icon.addPixmap(CIconMenu::Embossed(checked), QIcon::Disabled, QIcon::On);
        }
        action->setIcon(icon);
    }
}
