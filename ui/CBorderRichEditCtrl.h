#pragma once

#include <QPixmap>
#include <QTextEdit>

// A text field with a decorative strip, bitmap 324 stretched over its full
// height, in a 10-pixel margin at its right edge.
class CBorderRichEditCtrl : public QTextEdit
{
    Q_OBJECT
public:
    static constexpr int kStripWidth = 10;
    static constexpr int kStripBitmap = 324;

    explicit CBorderRichEditCtrl(QWidget* parent = nullptr);

    // Where the strip is painted, in widget coordinates.
    QRect StripRect() const;

protected:
    bool event(QEvent* event) override;

private:
    QPixmap m_strip;
};
