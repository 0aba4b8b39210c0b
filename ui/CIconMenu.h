#pragma once

#include "ui/CMenuImageInfo.h"

#include <QMenu>
#include <QPixmap>

class QAction;

// A menu whose items show the program-wide image of their command. The
// command id of an item is kept in QAction::data().
class CIconMenu : public QMenu
{
    Q_OBJECT
public:
    struct ImageRef
    {
        const CImageList* list = nullptr;
        int index = 0;
        bool IsNull() const { return list == nullptr; }
    };

    explicit CIconMenu(QWidget* parent = nullptr);
    explicit CIconMenu(const QString& title, QWidget* parent = nullptr);

    // Adds each record not yet registered (by address); returns how many were added.
    static int AddImageInfo(const CMenuImageInfo* records, int count);
    // Empties the registry (program end).
    static void RemoveAllImageInfo();

    // The first record with the command id decides; a checked item without a
    // record of its own takes the checked image of a -1 record passed before.
    static ImageRef FindImage(int commandId, bool checked);

    // Grey silhouette with a white copy one pixel right and down.
    static QPixmap Embossed(const QPixmap& image);
    // The look of a checked item whose record has no checked image: its normal image with a check
    // mark in the lower right corner, so the checked item is told apart from the others.
    static QPixmap CheckMarked(const QPixmap& image);

    // Adds an item carrying its command id.
    QAction* AppendItem(int commandId, const QString& text);
};

// Gives every item of `menu` (not those of its submenus) the image of its command.
void MakeMenuOwnerDraw(QMenu* menu);
