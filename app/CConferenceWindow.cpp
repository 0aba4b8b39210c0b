#include "app/CConferenceWindow.h"

#include "conversations/CConferenceDlg.h"

#include <QHostAddress>

CConferenceWindow::CConferenceWindow(IConferenceHost& host, const CClientInfo& party, bool invited,
                                     const QHostAddress& localAddress)
    : m_pDlg(new CConferenceDlg(host, party, invited)) // a top-level window; Destroy frees it
{
    m_uiConfID = m_pDlg->GetConfID();
    if (!localAddress.isNull())
        m_pDlg->TextRelay().SetLocalAddress(localAddress);
}

CConferenceWindow::~CConferenceWindow()
{
    Destroy();
}

bool CConferenceWindow::OnInitDialog()
{
    return m_pDlg && m_pDlg->OnInitDialog();
}

int CConferenceWindow::SetHandleInvite(const CClientInfo& invitation,
                                       const std::vector<std::string>& reInviteIDs)
{
    return m_pDlg ? m_pDlg->SetHandleInvite(invitation, reInviteIDs) : 0;
}

void CConferenceWindow::SetHandleAck(const CClientInfo& ack)
{
    if (m_pDlg)
        m_pDlg->SetHandleAck(ack);
}

void CConferenceWindow::SetHandleNack(std::string_view id, std::uint32_t cause)
{
    if (m_pDlg)
        m_pDlg->SetHandleNack(id, cause);
}

void CConferenceWindow::SetHandleBye(std::string_view id)
{
    if (m_pDlg)
        m_pDlg->SetHandleBye(id);
}

void CConferenceWindow::SetSoundDetection(std::string_view id, int talking)
{
    if (m_pDlg)
        m_pDlg->SetSoundDetection(id, talking);
}

std::uint32_t CConferenceWindow::GetConfID() const
{
    return m_uiConfID;
}

int CConferenceWindow::GetUserCount() const
{
    return m_pDlg ? m_pDlg->GetUserCount() : 0;
}

int CConferenceWindow::RowCount() const
{
    return m_pDlg ? m_pDlg->RowCount() : 0;
}

void CConferenceWindow::Show()
{
    if (!m_pDlg)
        return;
    m_pDlg->show();
    m_pDlg->raise();
    m_pDlg->activateWindow();
}

void CConferenceWindow::Destroy()
{
    if (m_pDlg && !m_pDlg->IsDestroyed())
        m_pDlg->Destroy();
}
