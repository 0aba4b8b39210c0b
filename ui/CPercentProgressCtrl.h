#pragma once

#include "ui/ColorRef.h"

#include <QPixmap>
#include <QWidget>

// A self-painted progress bar: a framed bar as long as the percentage
// reached (or a bitmap copied into the bar's rectangle), optionally the
// percentage as text in the middle.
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
    // The bitmap takes the place of the drawn bar; false (nothing changed) when it is null.
    bool SetBitmap(const QPixmap& bitmap);

    int GetPos() const { return m_nPos; }
    int GetStep() const { return m_nStep; }
    int GetPercent() const { return m_nPercent; }
    QString GetText() const { return m_strText; }

    // position * 100 / upper truncated toward zero; 0 when upper is not positive.
    static int PercentOf(int position, int upper);
    // The bar inside a client area of `client`; empty when nothing is reached.
    static QRect BarRect(const QSize& client, int percent);

    QSize sizeHint() const override { return {200, 18}; }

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
