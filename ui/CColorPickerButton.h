#pragma once

#include "ui/ColorRef.h"

#include <QAbstractButton>

class CColorPaletteDlg;

// The text-colour button of the chat windows: shows the current colour with a
// drop arrow and opens the palette under itself.
class CColorPickerButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CColorPickerButton(QWidget* parent = nullptr);

    COLORREF GetColor() const { return m_crColor; }
    void SetColor(COLORREF color);
    CColorPaletteDlg* Palette() const { return m_pPalette; }

    QSize sizeHint() const override { return {40, 22}; }

signals:
    void UMColorSelected(quint32 colorRef);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void OnClicked();
    void OnColorChosen(int index);
    void DrawFrame(QPainter& p, const QRect& r) const;
    void DrawArrow(QPainter& p, const QRect& r) const;

    COLORREF m_crColor = MakeColorRef(255, 255, 255);
    CColorPaletteDlg* m_pPalette = nullptr;
};
