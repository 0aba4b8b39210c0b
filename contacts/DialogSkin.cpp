#include "contacts/DialogSkin.h"

#include <QLabel>
#include <QPainter>
#include <QWidget>

#ifdef TALVORA_HAVE_UI
#include "ui/Bitmaps.h"
#include "ui/DrawSkinFrame.h"
#endif

namespace dialogskin {

namespace {

constexpr int kAir = 6;
constexpr int kIdMarkBitmap = 666;

} // namespace

QMargins ContentMargins()
{
#ifdef TALVORA_HAVE_UI
    return SkinFrameBitmaps::Default().ClientMargins() + QMargins(kAir, kAir, kAir, kAir);
#else
    return QMargins(kAir, kAir, kAir, kAir);
#endif
}

void PaintFrame(QWidget& dialog)
{
#ifdef TALVORA_HAVE_UI
    QPainter painter(&dialog);
    DrawSkinFrame(painter, dialog.size(), SkinFrameBitmaps::Default());
#else
    (void)dialog;
#endif
}

QLabel* IdMark(QWidget* parent)
{
#ifdef TALVORA_HAVE_UI
    const QPixmap mark = Bitmaps::Load(kIdMarkBitmap);
    if (mark.isNull())
        return nullptr;
    auto* label = new QLabel(parent);
    label->setPixmap(mark);
    label->setFixedSize(mark.size());
    return label;
#else
    (void)parent;
    return nullptr;
#endif
}

} // namespace dialogskin
