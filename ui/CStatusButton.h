#pragma once

#include "ui/ColorRef.h"

#include <QAbstractButton>
#include <QList>
#include <QPixmap>
#include <QPointer>

class QMenu;

// A coloured title band with an image at its left and a decoration at its
// right. Presence mode shows the own presence image, lights the text blue
// under the mouse and opens the presence menu on a click; bitmap mode is a
// static title.
class CStatusButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum Mode
    {
        PresenceMode = 1,
        BitmapMode = 2
    };
    static constexpr COLORREF kBandColor = 0xE38C83;
    static constexpr COLORREF kPanelColor = 0xFCFCFC;
    static constexpr int kDecorationBitmap = 438;

    CStatusButton(int bitmapId, Mode mode, QWidget* parent = nullptr);

    void SetText(const QString& text);
    QString GetText() const { return m_strText; }
    void SetToolTipText(const QString& text) { setToolTip(text); }
    void SetStatus(int status);
    int GetStatus() const { return m_nStatus; }
    bool IsHovered() const { return m_bHovered; }
    Mode GetMode() const { return m_nMode; }

    // Cell of the presence strip for a status code.
    static int StatusImageIndex(int status);
    // The presence menu of the status button (command ids in QAction::data()).
    static QMenu* CreatePresenceMenu(QWidget* parent);
    QMenu* OpenMenu() const { return m_pMenu; }

signals:
    // A command chosen from the presence menu, for the main window.
    void CommandSelected(int commandId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int DrawImage(QPainter& p, int& bandHeight, COLORREF& textColor);
    void DrawText(QPainter& p, int imageWidth, COLORREF textColor);
    void PopUpPresenceMenu();
    void SetHovered(bool hovered);

    int m_nBitmapId;
    Mode m_nMode;
    int m_nStatus = 2;
    bool m_bHovered = false;
    QString m_strText;
    QList<QPixmap> m_images;
    QPointer<QMenu> m_pMenu;
};
