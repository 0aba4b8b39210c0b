#pragma once

#include "app/CCssSenders.h"
#include "app/ISessionContext.h"
#include "conversations/CChatOpenInfo.h"
#include "conversations/CChattingDlgList.h"
#include "conversations/CGroupMsgDlgList.h"
#include "conversations/CMessageHistory.h"
#include "conversations/CNoticeDlgList.h"
#include "conversations/CPopWndStack.h"
#include "conversations/IChattingHost.h"
#include "conversations/IChattingMediaHost.h"
#include "net/ICSSSessionHandler.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CAudioChatDlg;
class CChattingDlg;
class CConferenceHost;
class CEbsLauncher;
class CMediaSessions;
class CSSChannelAttach;
class CVideoChatDlg;

// The sessions of the main window: it builds the CSS session messages (through CCssSenders),
// receives the session messages of the CSS link and hands each to the window it belongs to, and
// keeps the IM windows, the question boxes, the notification popups, the chat history and the
// group message windows. It is what an IM window sees of the main window (IChattingHost).
// It also keeps the session windows of the media (CSessionControlMedia.cpp): at most one voice
// panel and one video panel, each owned by the IM window that opened it, the media sessions of the
// core (CMediaSessions) and the escort browser.
class CSessionControl : public QObject,
                        public IChattingHost,
                        public IChattingMediaHost,
                        public ICSSSessionHandler
{
    Q_OBJECT
public:
    // Makes an IM window for a request, initialised and shown; null when it could not be made.
    // The caller owns it (CChattingDlgList frees it through Destroy).
    using WindowFactory = std::function<IChattingWindow*(IChattingHost& host, const CClientInfo& peer,
                                                         const CChatOpenInfo& open, QWidget* parent)>;

    static constexpr std::uint32_t SF_AUDIO = CCssSenders::SF_AUDIO;
    static constexpr std::uint32_t SF_VIDEO = CCssSenders::SF_VIDEO;
    static constexpr std::uint32_t SF_TEXTCHAT = CCssSenders::SF_TEXTCHAT;
    static constexpr std::uint32_t SF_EBS = CCssSenders::SF_EBS;
    static constexpr std::uint32_t SF_FT = CCssSenders::SF_FT;
    static constexpr std::uint32_t SF_IM = CCssSenders::SF_IM;
    static constexpr std::uint32_t SF_DOC_FT = CCssSenders::SF_DOC_FT;
    // The session flag of a conference refusal.
    static constexpr std::uint32_t kConfNackFlag = 0x80;
    static constexpr std::uint32_t kCallPC2PC = 1;
    static constexpr std::uint32_t kCallConf = 5;

    // send: the CSS link's raw send (0 without link). localHandler receives the messages the
    // senders build with send 0; null means this object.
    CSessionControl(ISessionContext& context, CCssSenders::SendFn send,
                    ICSSSessionHandler* localHandler = nullptr, QObject* parent = nullptr);
    ~CSessionControl() override;

    // The IM windows are made by this (tests hand in fakes); the default makes CChattingDlg.
    void SetWindowFactory(WindowFactory factory) { m_factory = std::move(factory); }
    static WindowFactory DefaultWindowFactory();

    // After the CSS log-in: the own identity of every message and the own history folder.
    void OnLogIn(const CCssIdentity& identity);
    // Back to logged out: the IM windows and question boxes close; a group message being written stays.
    void OnLogOut();
    // The end of the program: every session window closes.
    void OnDestroy();

    // Finds or makes the IM window of a request; null when none is found or made, or when an
    // existing window is not meant to take this request.
    IChattingWindow* GetChattingDlg(CClientInfo peer, const CChatOpenInfo& open);
    // An IM window with the contact selected in the contact panel.
    IChattingWindow* StartSessionWithSelected(std::uint32_t sessionType);
    // An IM window with a given contact (the peer is already chosen).
    IChattingWindow* StartSessionWith(const CClientInfo& contact, std::uint32_t sessionType);
    // An IM window with the contact of that ID (a popup click).
    IChattingWindow* OpenChatWithUser(std::string_view id);

    // The reason text of a received refusal: busy for cause 0 or 3, refused otherwise.
    static void GetNackCauseText(QString& out, std::uint32_t cause);

    // The CSS session messages (the main window forwards them).
    void OnCSSInstant(const CSSInstantMsg& m) override;
    void OnCSSInvite(const CSSInviteMsg& m) override;
    void OnCSSAckInvite(const CSSInviteMsg& m) override;
    void OnCSSNackInvite(const CSSNackInviteMsg& m) override;
    void OnCSSProceeding(const CSSProceedingMsg& m) override;
    void OnCSSAlert(const CSSInviteMsg& m) override;
    void OnCSSBye(const CSSByeMsg& m, int received) override;
    void OnCSSIndication(const CSSIndicationMsg& m) override;
    void OnCSSGroupMsg(const CSSGroupMsg& m) override;

    // IChattingHost
    void SetInvite(std::uint32_t inviteType, std::uint32_t callType, std::uint32_t sessionFlag,
                   const CClientInfo& peer, const CClientInfo& own, const std::vector<CClientInfo>& reInvite,
                   int send) override;
    void SetAck(std::uint32_t inviteType, std::uint32_t callType, std::uint32_t sessionFlag,
                const CClientInfo& peer, const CClientInfo& own, int send) override;
    void SetInviteNAK(std::uint32_t callType, std::uint32_t sessionFlag, const CClientInfo& peer, int send,
                      std::uint32_t cause) override;
    void SetBye(std::uint32_t callType, std::uint32_t sessionFlag, const CClientInfo& peer, int send,
                std::uint32_t cause) override;
    int AllocSSRC(std::uint32_t callType, std::uint32_t sessionFlag, std::uint32_t& out) override;
    int SetInstant(std::uint32_t confID, std::string_view id, std::string_view text,
                   const CFontInfo& font) override;
    void SetInstantToList(const std::vector<std::string>& ids, std::uint32_t confID, std::string_view text,
                          const CFontInfo& font) override;
    void GetMyInfo(CClientInfo& out) const override;
    bool GetUserInfo(std::string_view id, CClientInfo& out) const override;
    void GetOnlineUserList(std::vector<CClientInfo>& out) const override;
    bool GetOnlineUser(std::vector<CClientInfo>& out, std::string_view id) const override;
    bool IsPopupOn() const override;
    void RaisePopup(const QString& text, QWidget* chatWindow) override;
    void PlayWave(const QString& name) override;
    void OnChattingDlgClosed(std::string_view peerID, std::uint32_t confID) override;
    IChattingMediaHost* MediaHost() override { return this; }

    // ---- the session windows of the media (CSessionControlMedia.cpp) ----
    // UMDialogDestroy kinds.
    enum DialogKind
    {
        kDialogChatting = 4,
        kDialogAudio = 8,
        kDialogVideo = 9,
        kDialogConference = 10,
        kDialogAddBuddy = 14,
    };
    // How long a video close waits for the camera's ready report before it closes anyway.
    static constexpr int kVideoReadyWaitMs = 3000;

    // The conference window, kept by its own component: exists() tells whether one is open after
    // closing one that holds only the user (closeIfAlone). Without a hook there is none.
    void SetConferenceHook(std::function<bool(bool closeIfAlone)> exists)
    {
        m_conferenceExists = std::move(exists);
    }
    // The main window's commands of the media (menus, contact panel): an IM window with the
    // selected contact that starts the medium (SF_AUDIO, SF_VIDEO, SF_FT, SF_EBS).
    IChattingWindow* StartMediumWithSelected(std::uint32_t sessionFlag)
    {
        return StartSessionWithSelected(sessionFlag);
    }

    int OpenAudioChatDlg(const CClientInfo& peer, CChattingDlg& window);
    int CloseAudioChatDlg(bool closingText);
    int OpenVideoChatDlg(const CClientInfo& peer, CChattingDlg& window);
    int StopVideoChatDlg(bool byeDone);
    int CloseVideoChatDlg(bool byeDone);
    void OnVideoCaptureReady();
    // UMDialogDestroy: kind 4 with the record, 8, 9, 10, 14; anything else only logs.
    void OnDialogDestroy(int kind, std::string_view peerID = {}, std::uint32_t confID = 0);
    // The escort browser's 'e' record: it closed.
    void OnBrowserClosed();

    // IChattingMediaHost
    int ShowAudioChatDlg(const CClientInfo& peer, CChattingDlg& window, bool open, bool peerEnded) override;
    int ShowVideoChatDlg(const CClientInfo& peer, CChattingDlg& window, bool open, bool byeDone) override;
    bool IsAudioOrConfOpen() override;
    bool IsVideoOrConfOpen() override;
    bool OwnsAudioChat(const CChattingDlg& window, std::uint32_t key) const override;
    bool OwnsVideoChat(const CChattingDlg& window, std::uint32_t key) const override;
    void SetAlert(std::uint32_t sessionFlag, const CClientInfo& peer, const CClientInfo& own) override;
    int SetEBSStart(int role, std::string_view peerID, std::uint32_t peerIP, int port, bool nat,
                    CChattingDlg& window) override;
    void SendBrowserClose(CChattingDlg& window) override;
    std::string GetLocalIP() const override;
    int GetNetworkState() const override;
    QString GetReceiveFilePath() const override;
    void StopSound() override;

    // ---- the conference (CSessionControlConference.cpp) ----
    // The conference command (32780 of the menus and the contact panel's conference button): a
    // conference with the selected contact, or an empty one whose invite picker opens at once.
    int StartConference();
    CConferenceHost& Conference() { return *m_pConference; }

    CMediaSessions& Media() { return *m_pMedia; }
    CEbsLauncher& EbsLauncher() { return *m_pEbs; }
    CAudioChatDlg* AudioChatDlg() const;
    CVideoChatDlg* VideoChatDlg() const;
    bool IsVideoClosePending() const { return m_bVideoClosePending; }

    CChattingDlgList& ChattingDlgList() { return m_chattingDlgList; }
    const CChattingDlgList& ChattingDlgList() const { return m_chattingDlgList; }
    CCssSenders& Senders() { return m_senders; }
    CMessageHistory& History() { return m_history; }
    CGroupMsgDlgList& GroupMsgDlgs() { return m_groupMsgDlgs; }
    CPopWndStack& Popups() { return m_popups; }
    CNoticeDlgList& Notices() { return m_notices; }

private:
    // The IM window of a conversation message: by ConfID, then by the sender's ID.
    IChattingWindow* FindWindow(std::uint32_t confID, std::string_view callerID) const;
    // A peer record made from the fixed fields of an invitation.
    static CClientInfo PeerFromInvite(const CSSInviteMsg& m);
    static void TakeChannel(CClientInfo& peer, const CSSChannelAttach& channel);
    void TakeContact(CClientInfo& peer) const;
    void CancelQuestion(std::uint32_t confID);

    void PC2PC_Invite(const CSSInviteMsg& m);
    void CONF_Invite(const CSSInviteMsg& m);
    void PC2PC_Ack(const CSSInviteMsg& m);
    void CONF_Ack(const CSSInviteMsg& m);
    void PC2PC_nack(const CSSNackInviteMsg& m);
    void CONF_nack(const CSSNackInviteMsg& m);
    void PC2PC_Alert(const CSSInviteMsg& m);
    void CONF_Alert(const CSSInviteMsg& m);
    void PC2PC_Bye(const CSSByeMsg& m);
    void CONF_Bye(const CSSByeMsg& m);
    void CreateMedia();
    void CreateConference();
    void DestroyMediaWindows();
    void AckMedium(IChattingWindow& window, const CSSChannelAttach& channel);
    CChattingDlg* AudioOwner() const;
    CChattingDlg* VideoOwner() const;

    ISessionContext& m_context;
    CCssSenders m_senders;
    WindowFactory m_factory;
    CChattingDlgList m_chattingDlgList;
    // The window list counts as made once the first window was asked for (messages for a
    // conversation before that find no list).
    bool m_bHaveChattingDlgList = false;
    CNoticeDlgList m_notices;
    CPopWndStack m_popups;
    CMessageHistory m_history;
    CGroupMsgDlgList m_groupMsgDlgs;

    // The media (CSessionControlMedia.cpp). The panels are children of their IM windows (or, for
    // video, beside them) and are deleted here; the owner pointers say which window opened each.
    std::unique_ptr<CMediaSessions> m_pMedia;
    std::unique_ptr<CEbsLauncher> m_pEbs;
    QPointer<CAudioChatDlg> m_pAudioChatDlg;
    QPointer<QWidget> m_audioOwner;
    QPointer<CVideoChatDlg> m_pVideoChatDlg;
    QPointer<QWidget> m_videoOwner;
    bool m_bVideoReady = false;
    bool m_bVideoClosePending = false;
    std::function<bool(bool)> m_conferenceExists;
    QPointer<QWidget> m_ebsOwner; // the IM window whose browser runs
    std::string m_strEBSPeerID;
    // The conference window and what it asks of the core; ends before the media it uses.
    std::unique_ptr<CConferenceHost> m_pConference;
};
