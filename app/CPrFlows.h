#pragma once

#include "app/CNickNameDlg.h"
#include "common/CClientInfo.h"
#include "contacts/CAddBuddyDlg.h"
#include "contacts/CAddRequestDlg.h"
#include "contacts/CBuddyPanelDlg.h"
#include "contacts/CSearchDlg.h"
#include "net/IPRAnswerHandler.h"
#include "net/PRElements.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class CByteStream;
class IPasswordStore;
class QWidget;

// The account, presence and favourites requests that travel inside the CSS link after log-in, and
// the main window's handling of every answer and push. Owned by the main window; everything runs
// on the GUI thread. The favourite IDs whose presence is polled and the favourite groups live here.
//
// Questions and boxes never run a nested loop: they are window-modal and shown with open(), and an
// answer is acted on when it comes, from copies of what was asked, so that later messages keep
// being handled and nothing is held across the wait.
class CPrFlows : public QObject, public IPRAnswerHandler
{
    Q_OBJECT
public:
    static constexpr int kStatePollMs = 900000;

    // What the flows use from the main window.
    struct Host
    {
        // Hands a whole request to the CSS link; false when there is no link or the send failed.
        std::function<bool(const CByteStream&)> send;
        // The next PR request sequence number.
        std::function<std::uint32_t()> nextSequence;
        // The user's own presence status, redrawn after a profile update.
        std::function<int()> myStatus;
        // True while a voice chat or conference window is open.
        std::function<bool()> isAudioOrConfOpen;
    };
    // How a box is shown (tests record it); the default is a window-modal box over the window.
    using BoxHook = std::function<void(const QString& caption, const QString& text)>;

    CPrFlows(QWidget* window, Host host, QObject* parent = nullptr);
    ~CPrFlows() override;

    // The session. The own record carries CompanyID, ID, client type, name, nickname, phone and
    // e-mail, as the authentication response gave them.
    void SetMyInfo(const CClientInfo& me) { m_myInfo = me; }
    const CClientInfo& MyInfo() const { return m_myInfo; }
    // The contact panel (may be null); its request signals are connected to the senders.
    void SetBuddyPanel(CBuddyPanelDlg* panel);
    CBuddyPanelDlg* BuddyPanel() const { return m_pBuddyPanelDlg; }
    // The window that parents the flows' boxes and dialogs.
    void SetWindow(QWidget* window) { m_pWindow = window; }
    void SetAddBuddyDlg(CAddBuddyDlg* dlg) { m_pAddBuddyDlg = dlg; }
    CAddBuddyDlg* AddBuddyDlg() const { return m_pAddBuddyDlg; }
    CSearchDlg* SearchDlg() const { return m_pSearchDlg; }
    void SetDefaultPopupCheck(int check) { m_bDefaultPopupCheck = check; }
    void SetPasswordStore(IPasswordStore* store) { m_pPasswordStore = store; }
    void SetBoxHook(BoxHook hook) { m_box = std::move(hook); }
    void SetStatePollPeriod(int ms) { m_statePoll.setInterval(ms); }
    QTimer& StatePollTimer() { return m_statePoll; }
    int IsStatePolling() const { return m_bStatePolling; }
    const std::vector<CUserStateQueryInfo>& FavoriteIDs() const { return m_arrFavoriteID; }
    const std::vector<CFavoriteGroupInfo>& FavoriteGroups() const { return m_arrFavoriteGroup; }
    // The return to logged-out: the poll stops, the lists empty, open questions are dropped.
    void OnLogOut();

    // Senders: 1 when the request was built (and handed to the link when there is one), 0 when
    // refused.
    int SendFavoriteListRequest();
    int SendFavoriteGroupListRequest();
    int SendUserStateListRequest();
    int SendUpdateClientInfoRequest(const CClientInfo& record);
    int SendSearchClientInfoRequest(CSearchDlg* dlg, const CClientInfo& record);
    int SendUserBlockingRequest(const std::string& id, int cliType, int blockingFlag);
    int SendAddFavoriteRequest(const CClientInfo& record);
    int SendUpdateFavoriteRequest(const CClientInfo& record);
    int SendRemoveFavoriteRequest(const CClientInfo& record);
    int SendAddFavoriteGroupRequest(const std::string& groupId, const std::string& name);
    int SendUpdateFavoriteGroupRequest(const std::string& groupId, const std::string& name);
    int SendRemoveFavoriteGroupRequest(const std::string& groupId, const std::string& name);

    // Handlers, called with messages that decoded whole.
    void OnFavoriteListResponse(const PRFavoriteListResponse& response) override;
    void OnFavoriteListReject(const PRFavoriteListReject& reject) override;
    void OnUserStateListResponse(const PRUserStateListResponse& response) override;
    void OnUserStateListReject(const PRUserStateListReject& reject) override;
    void OnUserStateIndication(const PRUserStateIndication& indication) override;
    void OnUpdateClientInfoResponse(const PRUpdateClientInfoResponse& response) override;
    void OnUpdateClientInfoReject(const PRUpdateClientInfoReject& reject) override;
    void OnUpdateClientPasswordResponse(const PRUpdateClientPasswordResponse& response) override;
    void OnUpdateClientPasswordReject(const PRUpdateClientPasswordReject& reject) override;
    void OnSearchClientInfoResponse(const PRSearchClientInfoResponse& response) override;
    void OnSearchClientInfoReject(const PRSearchClientInfoReject& reject) override;
    void OnAddFavoriteUserResponse(const PRFavoriteUserResponse& response) override;
    void OnAddFavoriteUserReject(const PRFavoriteUserReject& reject) override;
    void OnUpdateFavoriteUserResponse(const PRFavoriteUserResponse& response) override;
    void OnUpdateFavoriteUserReject(const PRFavoriteUserReject& reject) override;
    void OnRemoveFavoriteUserResponse(const PRFavoriteUserResponse& response) override;
    void OnRemoveFavoriteUserReject(const PRFavoriteUserReject& reject) override;
    void OnChangeClientInfoRequest(const PRChangeClientInfoRequest& request) override;
    void OnFavoriteGroupListResponse(const PRFavoriteGroupListResponse& response) override;
    void OnFavoriteGroupListReject(const PRFavoriteGroupListReject& reject) override;
    void OnAddFavoriteGroupResponse(const PRFavoriteGroupResponse& response) override;
    void OnAddFavoriteGroupReject(const PRFavoriteGroupReject& reject) override;
    void OnUpdateFavoriteGroupResponse(const PRFavoriteGroupResponse& response) override;
    void OnUpdateFavoriteGroupReject(const PRFavoriteGroupReject& reject) override;
    void OnRemoveFavoriteGroupResponse(const PRFavoriteGroupResponse& response) override;
    void OnRemoveFavoriteGroupReject(const PRFavoriteGroupReject& reject) override;
    void OnForcedLogoutIndication(const PRForcedLogoutIndication& indication) override;
    void OnUserBlockingResponse(const PRUserBlockingResponse& response) override;
    void OnUserBlockingReject(const PRUserBlockingResponse& reject) override;
    void OnAddFavoriteIndication(const PRFavoriteRequest& indication) override;

    // Asks whether to add back a user who added this user. Questions are asked one at a time, in
    // the order they came; the answer sends the add (flag 3, group "0") or the blocking (flag 2).
    void AskAddBack(const std::string& id, int cliType);
    // The question on screen, if any.
    CAddRequestDlg* AddRequestDlg() const { return m_pAddRequestDlg; }
    std::size_t PendingAddBackCount() const { return m_addBackQueue.size(); }

    // Small main-window handlers.
    static void OnGetMinMaxInfo(QWidget* mainWindow);
    void OnSearchContact();
    int OnSearchUser(const CClientInfo& condition);
    // The nickname command: the dialog starts from the own nickname (or the name when it has
    // none); OK sends the client-info update, also when the text did not change.
    void OnNickName();
    CNickNameDlg* NickNameDlg() const { return m_pNickNameDlg; }

signals:
    // The own nickname, phone and e-mail changed (the new own record).
    void MyInfoChanged(const CClientInfo& me);
    // The password was changed on the service's web page: the plain and the enciphered text, for
    // the next log-in and reconnect. Never log either.
    void PasswordChanged(const QByteArray& password, const QByteArray& encPassword);
    // The server ended this session because the same ID logged in elsewhere.
    void ForcedLogout();
    // For the IM windows: a contact's nickname (null when unchanged), status (0 when unchanged)
    // and blocking flag (0 when unchanged).
    void UpdateUserStatus(const QString& id, const QString& nickName, int status, int blockingFlag);
    // A favourite came online: the sound to play and the log-in popup to raise.
    void PlaySound(const QString& wavName);
    void ShowLoginPopup(const QString& text, const QString& userId);
    // The favourite groups changed (the group submenu reads FavoriteGroups()).
    void FavoriteGroupsChanged();

private:
    struct AddBackQuestion
    {
        std::string id;
        int cliType = 0;
    };

    int Send(std::uint32_t type, const PRMessage& message);
    void Box(const QString& caption, const QString& text);
    void StartStatePoll();
    void AddFavoriteID(int cliType, const std::string& id);
    void RemoveFavoriteID(const std::string& id);
    void ShowNextAddBack();
    void OnAddBackAnswered(const AddBackQuestion& question, bool addBack);
    void ConnectPanel();

    QPointer<QWidget> m_pWindow;
    Host m_host;
    BoxHook m_box;
    CClientInfo m_myInfo;
    QPointer<CBuddyPanelDlg> m_pBuddyPanelDlg;
    QPointer<CAddBuddyDlg> m_pAddBuddyDlg;
    QPointer<CSearchDlg> m_pSearchDlg;
    QPointer<CAddRequestDlg> m_pAddRequestDlg;
    QPointer<CNickNameDlg> m_pNickNameDlg;
    IPasswordStore* m_pPasswordStore = nullptr;
    int m_bDefaultPopupCheck = 1;
    int m_bStatePolling = 0;
    QTimer m_statePoll;
    std::vector<CUserStateQueryInfo> m_arrFavoriteID;
    std::vector<CFavoriteGroupInfo> m_arrFavoriteGroup;
    std::deque<AddBackQuestion> m_addBackQueue;
};
