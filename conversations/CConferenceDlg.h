#pragma once

#include "common/CClientInfo.h"
#include "common/CFontInfo.h"
#include "common/CUserInfo.h"
#include "contacts/CInviteDlg.h"
#include "conversations/CConfTextCodec.h"
#include "conversations/CConfTextRelay.h"
#include "conversations/CPartyList.h"
#include "conversations/IConferenceHost.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CChatView;
class CColorPickerButton;
class CHoverButton;
class CMicVolumeSlider;
class CSpeakerVolumeSlider;
class QComboBox;
class QLabel;
class QTableWidget;

// The window of a voice conference of up to six people with a text chat beside it. It holds the
// members (a grid row per person, the user first; six media slots, the user in slot 0; the party
// list of the others), invites them with conference invitations through the client core, runs the
// conference media session's participants, shows who talks, sets the volumes, and carries the text
// chat over its own text channel (CConfTextRelay), where one member's invitation at a time locks the
// others' invite buttons.
//
// Lifetime: the core makes it, calls OnInitDialog once and keeps it while it is open. The close box
// and the close button report the closing (OnConferenceDlgClosed); the core then calls Destroy,
// which ends the media session, the text channel and the membership, saves the font and frees the
// window from the event loop. Texts and IDs are CP949 bytes inside, converted at the widgets.
class CConferenceDlg : public QWidget
{
    Q_OBJECT
public:
    enum ControlId
    {
        kClose = 2,
        kSend = 1001,
        kView = 1015,
        kInput = 1016,
        kFace = 1018,
        kSize = 1019,
        kBold = 1020,
        kItalic = 1021,
        kUnderline = 1022,
        kColor = 1043,
        kInvite = 1056,
        kGrid = 1057,
        kWhisper = 1186,
    };
    // Invite lock states.
    enum InviteLock
    {
        kLockFree = 0,
        kLockOwn = 1,   // this window's invitation waits for its answer
        kLockOther = 2, // another member is inviting
    };
    static constexpr std::uint32_t kCallConf = 5;
    static constexpr std::uint32_t kSFAudio = 0x1;
    static constexpr std::uint32_t kSFTextChat = 0x4;
    static constexpr std::uint32_t kSessionFlags = kSFAudio | kSFTextChat;
    static constexpr std::uint32_t kEndFlag = 0x80; // session flag of a conference refusal or bye
    static constexpr int kSessionType = 1;          // the conference media session
    static constexpr int kAudioPort = 21000;
    static constexpr int kSlots = 6;
    static constexpr int kMaxInputChars = 200;
    static constexpr std::size_t kMaxTextBytes = 511;
    static constexpr int kMinVolume = 4500;
    static constexpr int kMaxVolume = 65530;
    // Grid columns: person picture, display name, voice state, ID (hidden).
    enum Column
    {
        kPictureColumn = 0,
        kNameColumn = 1,
        kVoiceColumn = 2,
        kIDColumn = 3,
    };
    // Pictures of the grid cells.
    static constexpr int kTalkingBitmap = 180;
    static constexpr int kVoiceIdleBitmap = 695;
    static constexpr int kNoVoiceBitmap = 179;
    static constexpr int kPersonBitmap = 183;

    // party names the first member to invite (its ID may be empty); invited says whether a
    // conference invitation opened the window. A window the user opens gets a new ConfID.
    CConferenceDlg(IConferenceHost& host, const CClientInfo& party, bool invited, QWidget* parent = nullptr);
    ~CConferenceDlg() override;

    // Builds the controls, reads the font, adds the user's row, starts the media session and, for a
    // window the user opened, invites the party (or opens the invite picker when none is named).
    bool OnInitDialog();
    void Destroy();

    // The core's conference handlers. SetHandleInvite answers an invitation at once: 1 when it was
    // acknowledged, 0 when it was refused (an entry of another conference, an unknown inviteType, or
    // a window without its media session).
    int SetHandleInvite(const CClientInfo& invitation, const std::vector<std::string>& reInviteIDs);
    void SetHandleAck(const CClientInfo& ack);
    void SetHandleNack(std::string_view id, std::uint32_t cause);
    void SetHandleBye(std::string_view id);
    // From the media session, on the GUI thread: id "" is the user.
    void SetSoundDetection(std::string_view id, int talking);
    std::uint32_t GetConfID() const { return m_uiConfID; }
    // The members with the user: 0 before the window has its list.
    int GetUserCount() const { return m_bInitialised ? m_partyList.GetCount() + 1 : 0; }

    // Commands.
    void OnInvite();
    void OnCancel();
    void SendChatText();
    void Invite(std::uint32_t inviteType, std::uint32_t callType);

    // The members.
    void AddParticipant(const CClientInfo& member);
    void RemoveParticipant(std::string_view id);

    // The text channel.
    int SendMark(std::uint32_t type);
    int SendFrame(const std::vector<std::uint8_t>& frame, std::string_view calleeID);
    void CloseText();

    // For the core and tests.
    int InviteLockState() const { return m_nInviteLock; }
    const std::string& InvitingID() const { return m_strInvitingID; }
    const std::string& InvitedID() const { return m_strInvitedID; }
    const CClientInfo& PeerInfo() const { return m_peerInfo; }
    const CPartyList& PartyList() const { return m_partyList; }
    const CUserInfo& Slot(int index) const { return m_slots.at(static_cast<std::size_t>(index)); }
    int RowCount() const { return m_nRowCount; }
    int AudioPort() const { return m_nAudioPort; }
    quint16 TextPort() const { return m_relay.Port(); }
    CConfTextRelay& TextRelay() { return m_relay; }
    QTableWidget* Grid() const { return m_pGrid; }
    CChatView* ChatView() const { return m_pView; }
    CChatView* InputBox() const { return m_pInput; }
    QComboBox* WhisperCombo() const { return m_pWhisper; }
    CHoverButton* Button(ControlId id) const;
    CMicVolumeSlider* MicSlider() const { return m_pMicSlider; }
    CSpeakerVolumeSlider* SpeakerSlider() const { return m_pSpeakerSlider; }
    CInviteDlg* InviteDlg() const { return m_pInviteDlg; }
    const CFontInfo& GetFontInfo() const { return m_fontInfo; }
    // The grid row (1 = the user) that holds the ID, or -1.
    int RowOf(std::string_view id) const;
    // The picture id a row's voice column shows, or 0.
    int VoicePicture(int row) const;
    bool IsDestroyed() const { return m_bDestroyed; }
    // The volume a slider shows for a mixer reading (-1 without a mixer).
    static int SliderVolume(int mixerVolume);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Controls, layout, fonts.
    void CreateControls();
    void CreateGrid();
    CHoverButton* MakeButton(int id, int normal, int hover, int disabled, int down, const QString& label);
    void LayoutControls();
    QRect StripRect() const;
    void LoadFontSettings();
    void SaveFontSettings() const;
    void OnToggle(int controlId);
    void ApplyFont();
    void InitVolumes();
    void OnMicReleased();
    void OnSpeakerReleased();

    // Members and invitations.
    void StartWithParty();
    void OpenInvitePicker();
    void FillInvitePicker(CInviteDlg& picker) const;
    void OnPickerFinished(int result);
    void AskToCancelOwnInvite();
    void SetGridPicture(int row, int column, int bitmap);
    std::string MemberName(std::string_view id) const;
    CClientInfo OwnSide() const;
    void OnDestroy();
    void SayGoodbye();

    // Text channel.
    void OnFrameReceived(const CSSConfTextMsg& msg);
    void OnTextConnectFinished(const std::string& id, int error);
    void ConnectText(const CClientInfo& member);
    void NoticeNoText(const CClientInfo& member);
    void AddNoticeText(const QString& text);

    IConferenceHost& m_host;
    CFontInfo m_fontInfo;
    bool m_bBold = false;
    bool m_bItalic = false;
    bool m_bUnderline = false;
    int m_nInviteLock = kLockFree;
    std::string m_strInvitingID;
    std::string m_strInvitedID;
    std::array<CUserInfo, kSlots> m_slots;
    CPartyList m_partyList;
    CClientInfo m_peerInfo;
    CClientInfo m_myInfo;
    bool m_bInvited = false;
    int m_nRowCount = 0;
    std::string m_strOwnID;
    bool m_bMixerAvailable = false;
    bool m_bMixerCreatedHere = false;
    bool m_bMediaFailed = false;
    QPointer<CInviteDlg> m_pInviteDlg;
    std::uint32_t m_uiConfID = 0;
    int m_nAudioPort = kAudioPort;
    CConfTextCodec m_codec;
    CConfTextRelay m_relay;
    bool m_bInitialised = false;
    bool m_bDestroyed = false;
    bool m_bClosedDown = false;

    QTableWidget* m_pGrid = nullptr;
    CChatView* m_pView = nullptr;
    CChatView* m_pInput = nullptr;
    CHoverButton* m_pSend = nullptr;
    CHoverButton* m_pInvite = nullptr;
    CHoverButton* m_pClose = nullptr;
    QComboBox* m_pFaceCombo = nullptr;
    QComboBox* m_pSizeCombo = nullptr;
    QLabel* m_pFaceLabel = nullptr;
    QLabel* m_pSizeLabel = nullptr;
    CHoverButton* m_pBold = nullptr;
    CHoverButton* m_pItalic = nullptr;
    CHoverButton* m_pUnderline = nullptr;
    CColorPickerButton* m_pColor = nullptr;
    QLabel* m_pWhisperLabel = nullptr;
    QComboBox* m_pWhisper = nullptr;
    QLabel* m_pMicIcon = nullptr;
    QLabel* m_pSpeakerIcon = nullptr;
    CMicVolumeSlider* m_pMicSlider = nullptr;
    CSpeakerVolumeSlider* m_pSpeakerSlider = nullptr;
};
