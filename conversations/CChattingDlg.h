#pragma once

#include "common/CClientInfo.h"
#include "common/CFontInfo.h"
#include "contacts/CInviteDlg.h"
#include "conversations/CChatOpenInfo.h"
#include "conversations/CFileTransferDlgList.h"
#include "conversations/CPartyList.h"
#include "conversations/CSendFileInfo.h"
#include "conversations/IChattingHost.h"
#include "conversations/IChattingWindow.h"
#include "conversations/IFileTransferHost.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CChatView;
class IChattingMediaHost;
struct CLinkInfo;
class CColorPickerButton;
class CHoverButton;
class CStatusButton;
class QComboBox;
class QLabel;

// The instant-message window: one top-level window (with its own taskbar entry) per conversation
// with one contact or with a small group of at most five people including the user. It runs the
// IM session with every member (invitation, acceptance, refusal, leaving), queues texts typed
// before the addressee has joined, shows own and received lines with their alerts, and keeps the
// user's chat font and the window's place in the settings.
//
// Lifetime: the main window makes it, calls OnInitDialog once and keeps it in its registry. The
// close box and the close button report the closing to the host (OnChattingDlgClosed); the host
// then calls Destroy, which says goodbye to every member, saves the settings, hides the window and
// frees it from the event loop. A window freed without Destroy says goodbye in its destructor, so
// the host must outlive it.
// Texts and IDs are CP949 bytes inside and converted at the widgets.
class CChattingDlg : public QWidget, public IChattingWindow, public IFileTransferHost
{
    Q_OBJECT
public:
    enum ControlId
    {
        kClose = 2,
        kHeader = 18,
        kSend = 1001,
        kView = 1015,
        kInput = 1016,
        kFace = 1018,
        kSize = 1019,
        kBold = 1020,
        kItalic = 1021,
        kUnderline = 1022,
        kColor = 1043,
        kVoice = 1049,
        kFile = 1050,
        kEBS = 1051,
        kVideo = 1053,
        kInviteMore = 1056,
    };
    // Session kinds (SF_ values).
    static constexpr std::uint32_t kSFAudio = 0x1;
    static constexpr std::uint32_t kSFVideo = 0x2;
    static constexpr std::uint32_t kSFTextChat = 0x4;
    static constexpr std::uint32_t kSFEBS = 0x8;
    static constexpr std::uint32_t kSFFT = 0x10;
    static constexpr std::uint32_t kSFIM = 0x20;
    // Default local ports of the media.
    static constexpr int kAudioPort = 21000;
    static constexpr int kVideoPort = 22000;
    static constexpr int kTextPort = 20000;
    static constexpr int kFtPort = 24000;
    static constexpr int kEbsPort = 26000;

    static constexpr int kMaxInputChars = 200;
    static constexpr std::size_t kMaxTextBytes = 511;
    static constexpr int kMaxMembers = 5;
    static constexpr int kFlashTimerId = 8;
    static constexpr int kFlashPeriodMs = 1000;
    static constexpr int kNoticeIcon = 12;
    static constexpr int kPanelWidth = 152;
    static constexpr int kDragBand = 21;

    // A window the user opens (peer.m_bImInvited 0) gets a new ConfID and inviteType 1; an invited
    // window keeps the inviter's ConfID.
    CChattingDlg(IChattingHost& host, const CClientInfo& peer, const CChatOpenInfo& open,
                 QWidget* parent = nullptr);
    ~CChattingDlg() override;

    // Builds the controls, places the window (saved rectangle or centred), applies the saved font,
    // shows the presence notices and shows the window: minimised and flashing when an invitation
    // opened it (which is then handed to SetInviteData), normal otherwise. Callers may show() it
    // again afterwards for a window that was not invited; that changes nothing.
    bool OnInitDialog();

    // IChattingWindow
    std::string GetPeerID() const override;
    // The ConfID of the window's current session (an accepted invitation may have changed it).
    std::uint32_t GetConfID() const override { return m_peerInfo.m_uiConfID; }
    void UpdateUserStatus(std::string_view id, std::string_view nickName, int status,
                          int blockingFlag) override;
    void UpdateMyStatus(int status) override;
    void Destroy() override;
    void SetInviteData(const CChatOpenInfo& open, const CClientInfo& invitation) override;
    void SetHandleImInvite(std::uint32_t inviteType, const std::vector<std::string>& reInviteIDs,
                           const CClientInfo& inviter) override;
    void SetHandleImAck(std::uint32_t inviteType, std::uint32_t cliType, std::string_view id) override;
    void SetHandleImNack(std::string_view id, std::uint32_t cause) override;
    void SetHandleImBye(std::string_view id) override;
    void AddMessage(int direction, std::string_view id, std::string_view text,
                    const CFontInfo& font) override;
    void SetHandleGroupMsg(std::string_view text, const CFontInfo& font) override;
    void AddNotice(std::string_view text) override;

    // ---- voice, video, file and escort browsing (CChattingDlgMedia.cpp) ----
    // Link kinds of the clickable notices, keyed by the medium's session key.
    enum LinkKind : std::uint32_t
    {
        kLinkOwnAudio = 1,
        kLinkAudio = 2,
        kLinkOwnVideo = 3,
        kLinkVideo = 4,
        kLinkOwnEBS = 5,
        kLinkEBS = 6,
        kLinkFile = 8,
    };
    // Notice icons.
    enum NoticeIcon
    {
        kIconFile = 4,
        kIconFileFailed = 5,
        kIconVideo = 6,
        kIconVideoOff = 7,
        kIconVoice = 8,
        kIconVoiceOff = 9,
        kIconEBS = 10,
        kIconEBSOff = 11,
    };
    void SetHandleAudioInvite();
    void SetHandleVideoInvite();
    void SetHandleEBSInvite();
    void SetHandleFTInvite();
    void SetHandleAudioAck(std::uint32_t ssrc) override;
    void SetHandleAudioNack(std::uint32_t key, std::uint32_t cause) override;
    void SetHandleAudioBye(std::uint32_t key) override;
    void SetHandleVideoAck(std::uint32_t ssrc) override;
    void SetHandleVideoNack(std::uint32_t key, std::uint32_t cause) override;
    void SetHandleVideoBye(std::uint32_t key) override;
    void SetHandleEBSAck(std::uint32_t ssrc, std::string_view id, std::uint32_t ip, int port,
                         int networkState) override;
    void SetHandleEBSNack(std::uint32_t key, std::uint32_t cause) override;
    void SetHandleEBSBye(std::uint32_t key, int sendBye) override;
    void SetHandleFTAck(std::uint32_t ssrc, std::uint32_t ip, int port, int networkState) override;
    void SetHandleFTNack(std::uint32_t key, std::uint32_t cause) override;
    void CloseFileTransfer(std::uint32_t key, int flag) override;

    // The buttons.
    void OnVoiceButton();
    void OnVideoButton();
    void OnFileButton();
    void OnEBSButton();
    // Opens or closes this window's voice or video chat through the main window: 1 done, 0 refused.
    int ToggleAudioChat(bool open, bool peerEnded);
    int ToggleVideoChat(bool open, bool byeDone);
    void SetAudioState(bool on);
    void SetEBSState(bool on);
    void StopEBS(bool sendBye);
    // The port a panel bound for its medium, announced in the invitation or acceptance.
    void SetLocalPort(std::uint32_t sessionFlag, int port);
    // A click on a word of a pending invitation.
    void OnLinkClick(int action, const CLinkInfo& link);
    // Files dropped on the window: a transfer offer.
    void OnDropFiles(const QList<CSendFileInfo>& files);
    // Opens a transfer window: mode 0 receives the offer in the session record, mode 1 sends a file
    // the user chooses; null when none was made.
    CFileTransferDlg* OpenFileTransfer(int mode, bool natFlag);
    void LayoutTransferWindows();
    // The offer's size as the notices show it.
    static QString FileSizeText(std::uint32_t size);
    bool IsAudioOn() const { return m_bAudioOn; }
    bool IsEBSOn() const { return m_bEBSOn; }
    const CFileTransferDlgList& FileTransferDlgs() const { return m_fileTransferDlgs; }

    // IFileTransferHost
    void OnFileTransferAccepted(std::uint32_t key, bool ok, std::uint16_t port) override;
    void OnFileTransferDone(std::uint32_t key, bool whole, const QString& text) override;
    void OnFileReceiveDone(std::uint32_t key, const QString& text) override;
    void OnFileTransferCancel(std::uint32_t key, bool sending, const QString& text) override;
    void OnFileTransferClose(std::uint32_t key) override;

    // The presence update: 1 when the ID is a connected party or the addressed party, else 0.
    int ApplyUserStatus(std::string_view id, std::string_view nickName, int status, int blockingFlag);

    // Sends an invitation of the session kind to the addressed party; returns its session key.
    std::uint32_t Invite(std::uint32_t inviteType, std::uint32_t callType, std::uint32_t sessionFlag,
                         int localPort);

    // The members.
    std::string GetPartyName(std::string_view id) const;
    void AddConnectedParty(std::string_view id, std::uint32_t cliType);
    void RemoveConnectedParty(std::string_view id);
    void AddInvitedParty(std::string_view id);
    void RemoveInvitedParty(std::string_view id);
    bool IsParty(std::string_view id) const { return IsConnected(id) || IsInvited(id); }
    bool IsConnected(std::string_view id) const { return m_connectedList.FindByID(id) != nullptr; }
    bool IsInvited(std::string_view id) const { return m_inviteList.FindByID(id) != nullptr; }
    bool IsGroup() const { return m_connectedList.GetCount() > 1; }
    int GetMemberCount() const { return m_connectedList.GetCount() + 1; }

    // The invite button: picks one online contact and invites it into the group.
    void InviteMore();
    // Picks the connected party a medium is offered to; false when the user cancelled.
    bool ChoosePartyFor(int sessionKind);

    // Sending: the texts go to the connected parties at once and wait on the invited ones.
    void SendText();
    // Sends the texts queued for the party that has just joined and takes it off the invite list.
    void FlushPendingTexts(std::string_view joinedID);

    // The close box and the close button.
    void OnCancel();

    // Font controls.
    void OnFaceChanged(int index);
    void OnSizeChanged(int index);
    void OnToggle(int controlId);
    void OnColorSelected(quint32 colorRef);

    // A peer's font made safe to show: the face up to its first NUL or 51 bytes, size 6..72.
    static CFontInfo BoundedFont(const CFontInfo& font);
    // The display name rule of a user record: nickname (selector 3), user name (2), else the ID.
    static std::string DisplayName(const CClientInfo& info);

    // For the main window and tests.
    CChatView* ChatView() const { return m_pView; }
    CChatView* InputBox() const { return m_pInput; }
    const CPartyList& ConnectedList() const { return m_connectedList; }
    const CPartyList& InviteList() const { return m_inviteList; }
    const CClientInfo& PeerInfo() const { return m_peerInfo; }
    const CClientInfo& MyInfo() const { return m_myInfo; }
    const CChatOpenInfo& OpenInfo() const { return m_openInfo; }
    const CFontInfo& GetFontInfo() const { return m_fontInfo; }
    QComboBox* FaceCombo() const { return m_pFaceCombo; }
    QComboBox* SizeCombo() const { return m_pSizeCombo; }
    CHoverButton* Button(ControlId id) const;
    CColorPickerButton* ColorButton() const { return m_pColor; }
    CInviteDlg* InviteDlg() const { return m_pInviteDlg; }
    bool IsFlashing() const { return m_bFlashing; }
    bool IsDestroyed() const { return m_bDestroyed; }
    QString HeaderText() const { return m_strHeader; }
    // The panel, tool-bar strip and header geometry of the current size.
    QRect PanelRect() const;
    QRect StripRect() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Construction and closing.
    void CreateControls();
    CHoverButton* MakeButton(int id, int normal, int hover, int disabled, int down, const QString& label);
    void PlaceWindow();
    void ShowPresenceNotices();
    void StartInitialMedium();
    void OnDestroy();
    void CloseSessions();
    void CloseMediaSessions();
    void HandleMediaInvite(std::uint32_t sessionFlag);
    void ConnectMediaControls();
    void MediaNotice(const QString& text, int icon, std::uint32_t key = 0, std::uint32_t kind = 0,
                     int wordsFrom = 0);
    QString PeerName() const;
    bool NatFlag() const;
    void AcceptAudio();
    void AcceptVideo();
    void AcceptEBS();
    void AcceptFile(std::uint32_t key);
    void RefuseFile(std::uint32_t key);
    CClientInfo FileRecord(std::uint32_t key) const;
    bool StartSendingTransfer(std::unique_ptr<CFileTransferDlg> dlg);
    void ShowButtonState(CHoverButton* button, bool on, int offBase, int onBase);
    void SaveSettings() const;

    // The session record and the member lists.
    void AddressParty(std::string_view id, std::int32_t cliType);
    void AddressClient(const CClientInfo& contact);
    void RebuildTitles();
    void SetTitles(const std::string& names, const std::string& lastID);
    std::vector<CClientInfo> ConnectedRecords() const;
    std::vector<std::string> FilterReInviteIDs(const std::vector<std::string>& ids,
                                               const std::string& inviterID) const;
    void TakeImInvitation(const CClientInfo& inviter);
    void AcceptImInvite(const CClientInfo& inviter);
    void RefuseImInvite(const CClientInfo& inviter);
    void FillInvitePicker(CInviteDlg& picker) const;
    void FillPartyPicker(CInviteDlg& picker) const;

    // Text and alerts.
    void AddNoticeText(const QString& text);
    void ReportSend(int sent);
    void StartFlashing();
    void StopFlashing();
    void OnFlashTimer();
    bool HasFocusInside() const;
    void OnInputChanged();

    // Fonts and layout.
    void LoadFontSettings();
    void ApplySavedEffects();
    void ApplyFont();
    void ShowToggleState(int controlId, bool on);
    void LayoutControls();

    IChattingHost& m_host;
    QPointer<CInviteDlg> m_pInviteDlg;
    CFontInfo m_fontInfo;
    bool m_bBold = false;
    bool m_bItalic = false;
    bool m_bUnderline = false;
    CPartyList m_connectedList;
    CPartyList m_inviteList;
    CChatOpenInfo m_openInfo;
    CClientInfo m_myInfo;
    CClientInfo m_peerInfo;
    bool m_bAudioOn = false;
    bool m_bEBSOn = false;
    CFileTransferDlgList m_fileTransferDlgs;
    std::uint32_t m_uiConfID = 0;
    bool m_bFlashing = false;
    bool m_bInitialised = false;
    bool m_bDestroyed = false;
    bool m_bSessionsClosed = false;
    QTimer m_flashTimer;
    QString m_strHeader;

    CChatView* m_pView = nullptr;
    CChatView* m_pInput = nullptr;
    CStatusButton* m_pHeader = nullptr;
    CHoverButton* m_pSend = nullptr;
    QComboBox* m_pFaceCombo = nullptr;
    QComboBox* m_pSizeCombo = nullptr;
    QLabel* m_pFaceLabel = nullptr;
    QLabel* m_pSizeLabel = nullptr;
    CHoverButton* m_pBold = nullptr;
    CHoverButton* m_pItalic = nullptr;
    CHoverButton* m_pUnderline = nullptr;
    CColorPickerButton* m_pColor = nullptr;
    CHoverButton* m_pVoice = nullptr;
    CHoverButton* m_pVideo = nullptr;
    CHoverButton* m_pInviteMore = nullptr;
    CHoverButton* m_pFile = nullptr;
    CHoverButton* m_pEBS = nullptr;
    CHoverButton* m_pClose = nullptr;
};
