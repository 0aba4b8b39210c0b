#pragma once

#include <QPoint>
#include <QWidget>

// A transparent layer over the page that marks where the master's pointer is: a plus sign.
class CPeerPointer : public QWidget
{
    Q_OBJECT
public:
    explicit CPeerPointer(QWidget* parent);

    // Erases the sign at its last place and draws it at the new one.
    void DrawPeerPointer(const QPoint& at);
    QPoint Marker() const { return m_ptMarker; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static QRect SignRect(const QPoint& at) { return QRect(at - QPoint(7, 7), QSize(15, 15)); }

    QPoint m_ptMarker{-40, -40}; // off the view until the first move arrives
};
