#pragma once

#include <QPixmap>
#include <QWidget>

#include <cstdint>

// Colours as the dialog gives them: 0x00BBGGRR.
using COLORREF = std::uint32_t;

constexpr COLORREF RGB(int r, int g, int b)
{
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// Freshen's self-painted progress bar: a background, a framed bar as long as the percentage reached (or a
// bitmap copied into the bar's rectangle), and optionally the percentage as text in the middle.
class CPercentProgressCtrl : public QWidget
{
    Q_OBJECT
public:
    explicit CPercentProgressCtrl(QWidget* parent = nullptr);

    void SetRange(int lower, int upper);
    void SetPos(int position);
    void SetStep(int step) { m_nStep = step; }
    // SetPos with the position plus the step.
    void StepIt();
    void SetShowText(bool show, COLORREF textColor);
    void SetColors(COLORREF background, COLORREF frame, COLORREF bar);
    // The bitmap ":/freshen/<id>.png" takes the place of the drawn bar; false when there is none.
    bool SetBitmap(int resourceId);

    int GetPos() const { return m_nPos; }
    int GetStep() const { return m_nStep; }
    int GetPercent() const { return m_nPercent; }
    QString GetText() const { return m_strText; }

    // position × 100 ÷ upper, truncated toward zero; 0 when upper is not positive.
    static int PercentOf(int position, int upper);
    // The bar inside a client area of `client`: shrunk by one pixel on every side, its right edge at
    // left + percent × width ÷ 100 but at most the client's right − 1; empty when nothing is reached.
    static QRect BarRect(const QSize& client, int percent);

    QSize sizeHint() const override { return {300, 18}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nPercent = 0;
    int m_nPos = 0;
    int m_nStep = 1;
    bool m_bShowText = false;
    COLORREF m_crText = 0;
    QString m_strText = QStringLiteral("0 %");
    COLORREF m_crBackground = 0;
    COLORREF m_crFrame = 0;
    COLORREF m_crBar = 0;
    QPixmap m_bitmap;
};
