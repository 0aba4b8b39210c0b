// The conference window's pictures: the grid's person and voice-state cells and the faces of its
// invite and close buttons, in the generator's flat style (indigo band colours, rounded plates).
#include <QDir>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <functional>

namespace {

const QColor kBand(131, 140, 227);
const QColor kBandDeep(84, 94, 200);
const QColor kBandLight(226, 229, 250);
const QColor kBandPale(243, 244, 253);
const QColor kInk(58, 64, 128);
const QColor kGreyInk(150, 154, 168);
const QColor kOnline(46, 178, 107);
const QColor kBusy(226, 72, 77);

QImage Canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void Save(const QString& dir, const QImage& image, int id)
{
    image.convertToFormat(QImage::Format_ARGB32).save(QDir(dir).filePath(QStringLiteral("%1.png").arg(id)));
}

void Person(QPainter& p, const QRectF& box, const QColor& color)
{
    const qreal w = box.width(), h = box.height();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QPointF(box.center().x(), box.top() + h * 0.28), w * 0.22, w * 0.22);
    QPainterPath body;
    const QRectF shoulders(box.left() + w * 0.1, box.top() + h * 0.56, w * 0.8, h * 0.9);
    body.moveTo(shoulders.left(), box.bottom());
    body.arcTo(shoulders, 180, -180);
    body.lineTo(shoulders.right(), box.bottom());
    body.closeSubpath();
    p.drawPath(body);
}

// A microphone with sound waves beside it when the member talks, crossed out without voice.
void Microphone(QPainter& p, const QRectF& box, const QColor& color, int waves, bool crossed)
{
    const qreal cx = box.left() + box.width() * 0.38;
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(QRectF(cx - 2.5, box.top() + 1, 5, 8.5), 2.5, 2.5);
    p.setPen(QPen(color, 1.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(cx - 4.5, box.top() + 3.5, 9, 8.5), 200 * 16, 140 * 16);
    p.drawLine(QPointF(cx, box.top() + 12), QPointF(cx, box.bottom() - 1));
    p.drawLine(QPointF(cx - 2.5, box.bottom() - 1), QPointF(cx + 2.5, box.bottom() - 1));
    for (int i = 0; i < waves; ++i) {
        const qreal r = 3.0 + 2.6 * i;
        p.setPen(QPen(kOnline, 1.3, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(cx + 2 - r, box.top() + 5 - r, 2 * r, 2 * r), -50 * 16, 100 * 16);
    }
    if (crossed) {
        p.setPen(QPen(kBusy, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(box.topLeft() + QPointF(2, 2), box.bottomRight() - QPointF(4, 2));
    }
}

QImage Cell(const std::function<void(QPainter&, const QRectF&)>& paint)
{
    QImage image = Canvas(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p, QRectF(0, 0, 16, 16));
    return image;
}

enum class Look
{
    Normal,
    Hover,
    Pressed
};

// A 180 x 28 command button of the conference window's left column: a glyph and its label.
QImage CommandFace(Look look, const QString& label,
                   const std::function<void(QPainter&, const QRectF&)>& glyph)
{
    QImage image = Canvas(180, 28);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, 28);
    fill.setColorAt(0, look == Look::Pressed ? kBandLight : Qt::white);
    fill.setColorAt(1, look == Look::Hover ? kBandLight : kBandPale);
    p.setPen(QPen(look == Look::Normal ? kBand : kBandDeep, 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(0.5, 0.5, 179, 27), 6, 6);
    const qreal shift = look == Look::Pressed ? 1 : 0;
    glyph(p, QRectF(12 + shift, 5 + shift, 18, 18));
    QFont font(QStringLiteral("NanumGothic"));
    font.setPixelSize(13);
    font.setBold(true);
    p.setFont(font);
    p.setPen(kInk);
    p.drawText(QRectF(36 + shift, shift, 130, 28), Qt::AlignVCenter | Qt::AlignLeft, label);
    return image;
}

void CommandSet(const QString& dir, int normal, int hover, int pressed, const QString& label,
                const std::function<void(QPainter&, const QRectF&)>& glyph)
{
    Save(dir, CommandFace(Look::Normal, label, glyph), normal);
    Save(dir, CommandFace(Look::Hover, label, glyph), hover);
    Save(dir, CommandFace(Look::Pressed, label, glyph), pressed);
}

} // namespace

void ConferenceArt(const QString& dir)
{
    // The grid's cells: talking, voice idle, no voice, person.
    Save(dir, Cell([](QPainter& p, const QRectF& b) { Microphone(p, b, kBandDeep, 2, false); }), 180);
    Save(dir, Cell([](QPainter& p, const QRectF& b) { Microphone(p, b, kBand, 0, false); }), 695);
    Save(dir, Cell([](QPainter& p, const QRectF& b) { Microphone(p, b, kGreyInk, 0, true); }), 179);
    Save(dir, Cell([](QPainter& p, const QRectF& b) { Person(p, b.adjusted(1.5, 1, -1.5, 0), kBandDeep); }),
         183);

    CommandSet(dir, 464, 463, 462, QStringLiteral("초대하기"), [](QPainter& p, const QRectF& b) {
        Person(p, QRectF(b.left(), b.top(), b.width() * 0.75, b.height()), kBandDeep);
        p.setPen(QPen(kOnline, 2.0, Qt::SolidLine, Qt::RoundCap));
        const QPointF c(b.right() - 2.5, b.bottom() - 3.5);
        p.drawLine(c - QPointF(3, 0), c + QPointF(3, 0));
        p.drawLine(c - QPointF(0, 3), c + QPointF(0, 3));
    });
    CommandSet(dir, 662, 661, 663, QStringLiteral("닫기"), [](QPainter& p, const QRectF& b) {
        p.setPen(QPen(kBandDeep, 1.4));
        p.setBrush(kBandLight);
        p.drawRoundedRect(QRectF(b.left() + 1, b.top() + 1, b.width() * 0.55, b.height() - 2), 2, 2);
        p.setPen(QPen(kBusy, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const qreal y = b.center().y();
        p.drawLine(QPointF(b.left() + 6, y), QPointF(b.right() - 1, y));
        p.drawLine(QPointF(b.right() - 5, y - 4), QPointF(b.right() - 1, y));
        p.drawLine(QPointF(b.right() - 5, y + 4), QPointF(b.right() - 1, y));
    });
}
