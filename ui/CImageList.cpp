/*
 * Keeps the cells cut from a bitmap strip; another Create replaces them, and a failed one leaves
 * the list empty.
 */
#include "ui/CImageList.h"

#include "ui/Bitmaps.h"

bool CImageList::Create(int bitmapId, int cx, int cy, COLORREF maskColor)
{
    m_images = Bitmaps::LoadStrip(bitmapId, cx, cy, maskColor);
    return !m_images.isEmpty();
}

QPixmap CImageList::Image(int index) const
{
    if (index < 0 || index >= m_images.size())
        return {};
    return m_images.at(index);
}
