#pragma once

#include "ui/ColorRef.h"

#include <QList>
#include <QPixmap>

// A row of equally sized images cut from one bitmap strip.
class CImageList
{
public:
    CImageList() = default;

    // Cuts bitmap `bitmapId` into cx x cy cells; false when the bitmap is missing.
    bool Create(int bitmapId, int cx, int cy, COLORREF maskColor);
    void SetImages(QList<QPixmap> images) { m_images = std::move(images); }

    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    // A null pixmap for an index outside the list.
    QPixmap Image(int index) const;

private:
    QList<QPixmap> m_images;
};
