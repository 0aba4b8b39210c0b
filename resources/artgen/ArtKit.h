// The drawing kit every art file shares: the palette, the canvas and its file,
// and the shapes the program's one flat style is built from (indigo band,
// rounded shapes, white glyphs on coloured presence badges).
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <functional>

namespace artgen {

inline const QColor kBand(131, 140, 227);
inline const QColor kBandDeep(84, 94, 200);
inline const QColor kBandLight(226, 229, 250);
inline const QColor kBandPale(243, 244, 253);
inline const QColor kPanel(252, 252, 252);
inline const QColor kInk(58, 64, 128);
inline const QColor kGreyInk(150, 154, 168);
inline const QColor kOnline(46, 178, 107);
inline const QColor kBusy(226, 72, 77);
inline const QColor kAmber(242, 163, 38);
inline const QColor kLunch(238, 124, 48);
inline const QColor kOffline(160, 165, 176);
inline const QColor kChannel(236, 238, 252);

enum class Presence
{
    None,
    Online,
    Busy,
    Brb,
    Away,
    Phone,
    Lunch,
    Offline,
    Blocked,
    Loading
};

// ---------------------------------------------------------------- canvas and files

void SetOutputFolder(const QString& folder);
QImage Canvas(int w, int h);
void Begin(QPainter& p, QImage& image);
// Writes image as "<id>.png" into the output folder.
void Save(const QImage& image, int id);
// Writes image as "<name>.png", for art the program looks up by name.
void SaveNamed(const QImage& image, const QString& name);
// Cells side by side, each as wide as the first.
QImage Strip(const QList<QImage>& cells);

using CellPainter = std::function<void(QPainter&, const QRectF&)>;
QImage Cell(int w, int h, const CellPainter& paint);

// ---------------------------------------------------------------- shapes

void Person(QPainter& p, const QRectF& box, const QColor& color);
void HandsetShape(QPainter& p, const QRectF& box, const QColor& color);
QColor BadgeColor(Presence presence);
void Badge(QPainter& p, const QPointF& c, qreal r, Presence presence, bool glyph = true);
void Bubble(QPainter& p, const QRectF& box, const QColor& fill, const QColor& outline, qreal pen = 1.0);
void Document(QPainter& p, const QRectF& box);
void Arrow(QPainter& p, const QPointF& from, const QPointF& to, const QColor& color, qreal width);
void Globe(QPainter& p, const QPointF& c, qreal r, const QColor& color);
void Camera(QPainter& p, const QRectF& box, const QColor& color);
void Magnifier(QPainter& p, const QRectF& box, const QColor& color);
// The program's mark: a speech bubble on a rounded indigo square, size pixels wide.
void Logo(QPainter& p, qreal size);
void LetterGlyph(QPainter& p, const QRectF& box, const QString& letter, bool bold, bool italic,
                 bool underline);

// ---------------------------------------------------------------- button faces

enum class FaceState
{
    Normal,
    Hover,
    Pressed,
    On,
    OnHover,
    OnPressed
};

using GlyphPainter = std::function<void(QPainter&, const QRectF&, bool on)>;

// A small toolbar face on the pale band colour: a plate for hover, pressed and on.
QImage Face(int w, int h, FaceState state, const GlyphPainter& glyph);
// Saves normal, hover and pressed faces of a button with an off and an on look.
void FaceSet(int w, int h, int normal, int hover, int pressed, bool on, const GlyphPainter& glyph);

// The Korean face the labels are drawn in.
QFont LabelFont(int pixelSize, bool bold);

// Labelled push faces: a filled indigo pill (Primary), a white pill with an indigo outline
// (Secondary), or a pale band-coloured plate (Quiet). An optional glyph sits left of the label.
enum class LabelStyle
{
    Primary,
    Secondary,
    Quiet
};
enum class PushState
{
    Normal,
    Hover,
    Pressed,
    Disabled
};
QImage LabelFace(int w, int h, const QString& label, LabelStyle style, PushState state,
                 const CellPainter& glyph = {}, const QColor& backdrop = Qt::transparent);
// Saves the normal, hover and pressed looks under their ids (0 = not saved).
void LabelFaceSet(int w, int h, const QString& label, LabelStyle style, int normal, int hover, int pressed,
                  const CellPainter& glyph = {}, const QColor& backdrop = Qt::transparent);

} // namespace artgen
