// The log-in panel: its frame with the program's mark in the title band, and its three buttons.
#include "ArtKit.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace artgen {

namespace {

constexpr int kBandHeight = 74; // the title band above the white panel
constexpr int kSide = 8;        // the band down the left and right edges
constexpr int kFoot = 10;       // the band along the bottom
constexpr int kRadius = 10;     // the panel's rounded corners

// The frame tiles are cut from one drawing so that they join without seams; each corner tile
// reaches down (or up) past the rounded corner, so the stretched edges are plain.
void LogInFrame()
{
    const int W = 320, H = 420;
    QImage frame = Canvas(W, H);
    frame.fill(Qt::white);
    QPainter p;
    Begin(p, frame);
    QPainterPath outer;
    outer.addRect(0, 0, W, H);
    QPainterPath panel;
    panel.addRoundedRect(QRectF(kSide, kBandHeight, W - 2 * kSide, H - kBandHeight - kFoot), kRadius,
                         kRadius);
    QLinearGradient band(0, 0, 0, kBandHeight);
    band.setColorAt(0, kBand.lighter(108));
    band.setColorAt(1, kBandDeep);
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawRect(QRectF(0, 0, W, kBandHeight + kRadius));
    p.setBrush(kBandDeep);
    p.drawPath(outer.subtracted(panel).subtracted([&] {
        QPainterPath top;
        top.addRect(0, 0, W, kBandHeight + kRadius);
        return top;
    }()));
    p.setBrush(Qt::white);
    p.drawPath(panel);

    // The mark and the name in the band.
    p.save();
    p.translate(16, 17);
    Logo(p, 40);
    p.restore();
    QFont name(QStringLiteral("DejaVu Sans"));
    name.setPixelSize(21);
    name.setBold(true);
    p.setFont(name);
    p.setPen(Qt::white);
    p.drawText(QRectF(66, 14, 120, 28), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Talvora"));
    p.setFont(LabelFont(11, false));
    p.setPen(QColor(255, 255, 255, 215));
    p.drawText(QRectF(67, 40, 120, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("인터넷 메신저"));
    p.end();

    const int top = kBandHeight + kRadius, foot = kFoot + kRadius;
    struct Tile
    {
        int id;
        QRect rect;
    };
    const Tile tiles[] = {
        {439, QRect(0, 0, 190, top)},           {441, QRect(240, 0, 2, top)},
        {440, QRect(W - 24, 0, 24, top)},       {442, QRect(0, H - foot, 24, foot)},
        {443, QRect(0, 200, kSide, 2)},         {444, QRect(W - 24, H - foot, 24, foot)},
        {446, QRect(W - kSide, 200, kSide, 2)}, {445, QRect(150, H - foot, 2, foot)},
    };
    for (const Tile& tile : tiles)
        Save(frame.copy(tile.rect), tile.id);
}

void LogInButtons()
{
    const CellPainter key = [](QPainter& p, const QRectF& box) {
        p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        const qreal r = box.height() * 0.24;
        const QPointF c(box.left() + r + 1, box.center().y());
        p.drawEllipse(c, r, r);
        p.drawLine(c + QPointF(r, 0), QPointF(box.right() - 1, c.y()));
        p.drawLine(QPointF(box.right() - 3, c.y()), QPointF(box.right() - 3, c.y() + r));
    };
    // Log-in (93 x 30), close (42 x 30) and member join (146 x 28): the panel's buttons take their size.
    LabelFaceSet(93, 30, QStringLiteral("로그인"), LabelStyle::Primary, 347, 349, 348, key, Qt::white);
    LabelFaceSet(42, 30, QStringLiteral("닫기"), LabelStyle::Secondary, 350, 352, 351, {}, Qt::white);
    const CellPainter person = [](QPainter& p, const QRectF& box) {
        Person(p, box.adjusted(1, 0, -3, 0), kBandDeep);
        p.setPen(QPen(kOnline, 1.6, Qt::SolidLine, Qt::RoundCap));
        const QPointF c(box.right() - 2.5, box.bottom() - 3);
        p.drawLine(c - QPointF(2.5, 0), c + QPointF(2.5, 0));
        p.drawLine(c - QPointF(0, 2.5), c + QPointF(0, 2.5));
    };
    LabelFaceSet(146, 28, QStringLiteral("회원 가입하기"), LabelStyle::Quiet, 715, 714, 716, person,
                 Qt::white);
}

} // namespace

void DrawLoginArt()
{
    LogInFrame();
    LogInButtons();
}

} // namespace artgen
