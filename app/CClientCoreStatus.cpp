// The own presence status: the status request, its acknowledgement and refusal, and auto-away.
#include "app/CClientCore.h"

#include "app/CActivityHook.h"
#include "app/CSessionControl.h"
#include "common/WriteLog.h"
#include "net/CSSAckStatusMsg.h"
#include "net/CSSNackStatusMsg.h"

namespace {

bool IsStatus(std::uint32_t status)
{
    return status >= 1 && status <= 8;
}

} // namespace

void CClientCore::SetStatus(int status)
{
    if (m_bShutDown || status == m_nMyStatus || !IsStatus(static_cast<std::uint32_t>(status)))
        return;
    m_pSessions->Senders().SetStatus(static_cast<std::uint32_t>(status));
}

void CClientCore::ShowMyStatus(int status)
{
    emit MyStatusChanged(status);
}

void CClientCore::OnCSSAckStatus(const CSSAckStatusMsg& m)
{
    const std::uint32_t status = m.GetStatus();
    if (!IsStatus(status))
        return;
    if (m_nMyStatus != 0) {
        m_nMyStatus = static_cast<int>(status);
        ShowMyStatus(m_nMyStatus);
        StopAutoAway(0);
    }
    StartAutoAway(0);
    WriteLog(this, "Receive  --> CSS_AckStatus  type :%u", status);
}

void CClientCore::OnCSSNackStatus(const CSSNackStatusMsg& m)
{
    if (IsStatus(m.GetStatus()))
        WriteLog(this, "Receive  --> CSS_NackStatus  type :%u", m.GetStatus());
}

int CClientCore::StartAutoAway(int install)
{
    if (!m_bWaitTimeCheck || m_nMyStatus == 0)
        return 0;
    if (install == 1 && !m_bHooked && m_pHook) {
        m_pHook->InstallHook();
        m_bHooked = 1;
    }
    const int period = TimerPeriod(kTimerAutoAway);
    StartTimer(kTimerAutoAway, period > 0 ? period : m_nWaitTime * 60000);
    return 1;
}

int CClientCore::StopAutoAway(int remove)
{
    StopTimer(kTimerAutoAway);
    if (remove == 1 && m_bHooked && m_pHook) {
        m_pHook->RemoveHook();
        m_bHooked = 0;
    }
    return 1;
}

void CClientCore::OnAutoAwayTick()
{
    if (!m_pHook)
        return;
    if (m_pHook->PollActivity()) {
        m_pHook->SetActivityFlag(0);
    } else if (m_nMyStatus == 2) {
        m_pHook->SetActivityFlag(1);
        SetStatus(3);
    }
}

void CClientCore::OnUserActivity()
{
    if (m_nMyStatus != 0 && m_nMyStatus != 2) {
        SetStatus(2);
        if (m_pHook)
            m_pHook->SetActivityFlag(0);
    }
}
