#pragma once

#include <QPointer>
#include <QWidget>

class QToolButton;

// A collapsible group box: its caption on a dark band (COLORREF 0x550000) in white bold italic
// 9-point text, with a small arrow button at the band's right end. Pressing the button collapses the
// box to its caption and hides the controls inside it; pressing it again shows them. Controls of the
// parent that lie below the box move up by the height the box lost and back down again (in a layout
// the layout does this).
class CQGroupBox : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kBandHeight = 18;

    explicit CQGroupBox(const QString& caption, QWidget* parent = nullptr);

    QString Caption() const { return m_strCaption; }
    bool IsExpanded() const { return m_bExpanded; }
    void SetExpanded(bool expanded);
    QToolButton* ToggleButton() const { return m_pToggle; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void Toggled(bool expanded);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowContents(bool show);
    void MoveSiblingsBelow(int bottom, int dy);
    void UpdateArrow();

    QString m_strCaption;
    QToolButton* m_pToggle;
    bool m_bExpanded = true;
    int m_nExpandedHeight = 0;
    // The controls the collapse hid, so that expanding shows those and no others.
    QList<QPointer<QWidget>> m_hidden;
};
