#pragma once

#include "app/IIdleSource.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

// Watches the user's input for auto-away. Five operations: register the window that hears about activity,
// install and remove the watch, reset (0) or arm (1) the activity flag, and poll whether input was seen
// since the flag was last reset. While armed, input raises UMUserActivity.
class CActivityHook : public QObject
{
    Q_OBJECT
public:
    // Uses the desktop's idle time where the session offers it, else the application's own input.
    explicit CActivityHook(QObject* parent = nullptr);
    // For tests: a given idle source and poll period.
    CActivityHook(std::unique_ptr<IIdleSource> source, int pollMs, QObject* parent = nullptr);
    ~CActivityHook() override;

    void RegisterWindow(QObject* window);
    void InstallHook();
    void RemoveHook();
    void SetActivityFlag(int arm);
    int PollActivity() const { return m_bInputSeen ? 1 : 0; }

    bool IsInstalled() const { return m_timer.isActive(); }

signals:
    void UMUserActivity();

private:
    void Sample();

    std::unique_ptr<IIdleSource> m_pSource;
    QTimer m_timer;
    QElapsedTimer m_sinceSample;
    QPointer<QObject> m_pWindow;
    bool m_bInputSeen = false;
    bool m_bArmed = false;
};
