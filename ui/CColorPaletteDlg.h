#pragma once

#include "ui/ColorRef.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class QAbstractButton;
class QPushButton;

// The borderless popup of 20 swatches and "사용자 정의...". A press outside
// closes it without a choice (Qt closes popups by itself).
class CColorPaletteDlg : public QWidget
{
    Q_OBJECT
public:
    using CustomColorDialog = std::function<std::optional<COLORREF>(QWidget* parent, COLORREF initial)>;

    explicit CColorPaletteDlg(QWidget* parent = nullptr);

    // Top-left corner of the popup for a button at `button` (global) on `screen`.
    static QPoint Placement(const QRect& button, const QSize& popup, const QRect& screen);

    // Shows the popup under (or above) the anchor widget.
    void OpenBelow(QWidget* anchor);
    // Replaces the platform colour dialog (tests).
    void SetCustomColorDialog(CustomColorDialog dialog) { m_customDialog = std::move(dialog); }

    int SelectedIndex() const { return m_nSelected; }
    QAbstractButton* SwatchButton(int index) const { return m_swatches.value(index); }
    QPushButton* CustomButton() const { return m_pCustom; }

signals:
    // The palette ended with OK; the colour is the table entry of the index.
    void ColorChosen(int index);

private:
    void OnSwatch(int index);
    void OnCustom();
    void Refresh();

    QList<QAbstractButton*> m_swatches;
    QPushButton* m_pCustom = nullptr;
    QWidget* m_pAnchor = nullptr;
    int m_nSelected = -1;
    CustomColorDialog m_customDialog;
};
