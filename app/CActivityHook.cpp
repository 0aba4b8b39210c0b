/*
 * Samples an idle source on a timer while installed, latching that input was seen until
 * SetActivityFlag(0), and signalling it while armed with a live registered window.
 */
#include "app/CActivityHook.h"

#include "app/CAppInputIdleSource.h"
#include "app/CX11IdleSource.h"

namespace {

constexpr int kPollMs = 1000;

std::unique_ptr<IIdleSource> DefaultSource()
{
    if (auto x11 = CX11IdleSource::Open())
        return x11;
    return std::make_unique<CAppInputIdleSource>();
}

} // namespace

CActivityHook::CActivityHook(QObject* parent) : CActivityHook(DefaultSource(), kPollMs, parent)
{}

CActivityHook::CActivityHook(std::unique_ptr<IIdleSource> source, int pollMs, QObject* parent)
    : QObject(parent), m_pSource(std::move(source))
{
    m_timer.setInterval(pollMs);
    connect(&m_timer, &QTimer::timeout, this, &CActivityHook::Sample);
}

CActivityHook::~CActivityHook() = default;

void CActivityHook::RegisterWindow(QObject* window)
{
    m_pWindow = window;
}

void CActivityHook::InstallHook()
{
    if (m_timer.isActive())
        return;
    // Restarted before the timer runs, so the first sample covers only the time since installation
    // and earlier input does not count.
    m_sinceSample.start();
    m_timer.start();
}

void CActivityHook::RemoveHook()
{
    m_timer.stop();
}

void CActivityHook::SetActivityFlag(int arm)
{
    m_bArmed = arm != 0;
    if (!m_bArmed)
        m_bInputSeen = false;
}

// Input happened since the last sample when the idle time is shorter than the time between samples.
void CActivityHook::Sample()
{
    const qint64 elapsed = m_sinceSample.restart();
    const qint64 idle = m_pSource->IdleMilliseconds();
    // A negative reading counts as no input. With 1000 ms elapsed, idle 300 latches the flag and
    // idle 1000 or more does not.
    if (idle < 0 || idle >= elapsed)
        return;
    m_bInputSeen = true;
    if (m_bArmed && m_pWindow)
        emit UMUserActivity();
}
