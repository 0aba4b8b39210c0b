#pragma once

#include "app/IConferenceWindow.h"
#include "conversations/CConferenceDlg.h"

#include <QPointer>

#include <memory>

class QHostAddress;

// The conference window behind IConferenceWindow. The window is a top-level widget that frees
// itself from the event loop once destroyed; this holds it only while it is open.
class CConferenceWindow final : public IConferenceWindow
{
public:
    // localAddress: where the window's outgoing text links leave from (the address its invitations
    // announce), so that the other members recognise them; a null address leaves the choice to the system.
    CConferenceWindow(IConferenceHost& host, const CClientInfo& party, bool invited,
                      const QHostAddress& localAddress);
    ~CConferenceWindow() override;

    bool OnInitDialog() override;
    int SetHandleInvite(const CClientInfo& invitation, const std::vector<std::string>& reInviteIDs) override;
    void SetHandleAck(const CClientInfo& ack) override;
    void SetHandleNack(std::string_view id, std::uint32_t cause) override;
    void SetHandleBye(std::string_view id) override;
    void SetSoundDetection(std::string_view id, int talking) override;
    std::uint32_t GetConfID() const override;
    int GetUserCount() const override;
    int RowCount() const override;
    void Show() override;
    void Destroy() override;

    CConferenceDlg* Dialog() const { return m_pDlg; }

private:
    QPointer<CConferenceDlg> m_pDlg;
    std::uint32_t m_uiConfID = 0;
};
