#pragma once

#include "app/IIdleSource.h"

#include <QElapsedTimer>
#include <QObject>

// Idle time from the application's own keyboard and mouse events, for sessions without a desktop-wide source.
class CAppInputIdleSource final : public QObject, public IIdleSource
{
    Q_OBJECT
public:
    explicit CAppInputIdleSource(QObject* parent = nullptr);
    ~CAppInputIdleSource() override;

    qint64 IdleMilliseconds() override { return m_lastInput.elapsed(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QElapsedTimer m_lastInput;
};
