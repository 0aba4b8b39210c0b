// The IM window's media invitations against a recording main window: per medium, what an invitation,
// an answer, a refusal, a Bye, a click on a notice word and the window's close send and show.
#include "FakeMediaHost.h"

#include "common/Cp949.h"
#include "common/WriteLog.h"
#include "conversations/CChatView.h"
#include "conversations/CFileTransferDlg.h"
#include "conversations/CLinkInfo.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using Link = CChattingDlg::LinkKind;

constexpr std::uint32_t kAudio = CChattingDlg::kSFAudio;
constexpr std::uint32_t kVideo = CChattingDlg::kSFVideo;
constexpr std::uint32_t kEBS = CChattingDlg::kSFEBS;
constexpr std::uint32_t kFT = CChattingDlg::kSFFT;

class ChattingDlgMediaTest : public ::testing::Test
{
protected:
    ChattingDlgMediaTest()
    {
        CreateLogFolder();
        host.me.SetID("me01");
        host.me.m_nStatus = 2;
        host.AddContact("kim01", cp949::FromUtf8("김철수"));
        host.AddContact("lee02", cp949::FromUtf8("이영희"));
        host.receiveFolder = receive.path() + "/";
    }

    std::unique_ptr<CChattingDlg> OpenWith(const std::string& id)
    {
        CClientInfo peer;
        host.GetUserInfo(id, peer);
        CChatOpenInfo open;
        open.m_szLocalID = "me01";
        open.m_uiSessionFlag = CChattingDlg::kSFIM;
        auto window = std::make_unique<CChattingDlg>(host, peer, open);
        window->OnInitDialog();
        return window;
    }

    // An invitation of the medium from the window's peer, with its session key.
    static void Receive(CChattingDlg& window, std::uint32_t flag, std::uint32_t key,
                        const char* file = "a.txt", std::int32_t size = 2047)
    {
        CClientInfo invitation = window.PeerInfo();
        invitation.m_uiConfID = window.GetConfID();
        const std::uint32_t ip = 0x7F000001;
        switch (flag) {
        case kAudio:
            invitation.m_uiAudioSSRC = key, invitation.m_uiAudioIP = ip, invitation.m_nAudioPort = 21000;
            break;
        case kVideo:
            invitation.m_uiVideoSSRC = key, invitation.m_uiVideoIP = ip, invitation.m_nVideoPort = 22000;
            break;
        case kEBS:
            invitation.m_uiEbsSSRC = key, invitation.m_uiEbsIP = ip, invitation.m_nEbsPort = 26000;
            break;
        case kFT:
            invitation.m_uiFtSSRC = key, invitation.m_uiFtIP = ip, invitation.m_nFtPort = 24000;
            invitation.SetFileName(file);
            invitation.m_nFileSize = size;
            break;
        default:
            break;
        }
        window.SetInviteData(CChatOpenInfo{"me01", 1, flag}, invitation);
    }

    static QString View(const CChattingDlg& window) { return window.ChatView()->toPlainText(); }
    static bool Shows(const CChattingDlg& window, const char* utf8)
    {
        return View(window).contains(QString::fromUtf8(utf8));
    }
    static void Click(CChattingDlg& window, std::uint32_t key, int action)
    {
        const CLinkInfo* link = window.ChatView()->FindLink(key);
        ASSERT_NE(link, nullptr);
        window.OnLinkClick(action, *link);
    }
    bool Journaled(const std::string& entry) const
    {
        return std::find(host.journal.begin(), host.journal.end(), entry) != host.journal.end();
    }

    QTemporaryDir receive;
    TempUserFolders folders;
    FakeMediaHost host;
};

// ---- invitations ----

struct InviteCase
{
    const char* name;
    std::uint32_t flag;
    Link kind;
    const char* notice;
};

class IncomingInvitation : public ChattingDlgMediaTest, public ::testing::WithParamInterface<InviteCase>
{
};

TEST_P(IncomingInvitation, IsAlertedThenOfferedWithItsWordsOrRefusedAsBusy)
{
    const InviteCase c = GetParam();
    auto window = OpenWith("kim01");
    Receive(*window, c.flag, 77);
    EXPECT_TRUE(Journaled("ALR(" + std::to_string(c.flag) + ",kim01)"));
    EXPECT_TRUE(host.naks.empty());
    EXPECT_TRUE(window->ChatView()->HasLink(77, c.kind));
    EXPECT_TRUE(Shows(*window, c.notice)) << View(*window).toStdString();

    // A second session of the medium while one runs: alerted, refused as busy, no notice.
    auto other = OpenWith("lee02");
    if (c.flag == kEBS) {
        other->SetEBSState(true);
    } else {
        host.conferenceOpen = true;
    }
    Receive(*other, c.flag, 78);
    EXPECT_TRUE(Journaled("ALR(" + std::to_string(c.flag) + ",lee02)"));
    ASSERT_EQ(host.naks.size(), 1u);
    EXPECT_EQ(host.naks[0].sessionFlag, c.flag);
    EXPECT_EQ(host.naks[0].cause, 3u);
    EXPECT_FALSE(other->ChatView()->HasLink(78, c.kind));
}

INSTANTIATE_TEST_SUITE_P(Media, IncomingInvitation,
                         ::testing::Values(InviteCase{"Voice", kAudio, CChattingDlg::kLinkAudio,
                                                      "님이 음성 채팅에 초대 하려고 합니다."},
                                           InviteCase{"Video", kVideo, CChattingDlg::kLinkVideo,
                                                      "님이 비디오 채팅에 초대 하려고 합니다."},
                                           InviteCase{"Browsing", kEBS, CChattingDlg::kLinkEBS,
                                                      "님이 에스코트 브라우징을 하려고 합니다."}),
                         [](const auto& info) { return info.param.name; });

// ---- answers to an incoming invitation ----

struct AnswerCase
{
    const char* name;
    std::uint32_t flag;
    int action;
    bool opens; // the panel opens, the browser starts
    bool acked; // else refused with cause 1
    const char* notice;
};

class AnswerToInvitation : public ChattingDlgMediaTest, public ::testing::WithParamInterface<AnswerCase>
{
};

TEST_P(AnswerToInvitation, SendsTheAckOrTheRefusalAndTheLinkGoes)
{
    const AnswerCase c = GetParam();
    host.openSucceeds = host.browserStarts = c.opens;
    auto window = OpenWith("kim01");
    Receive(*window, c.flag, 91);
    Click(*window, 91, c.action);

    if (c.acked) {
        ASSERT_EQ(host.acks.size(), 1u);
        EXPECT_EQ(host.acks[0].sessionFlag, c.flag);
        EXPECT_TRUE(host.naks.empty());
    } else {
        EXPECT_TRUE(host.acks.empty());
        ASSERT_EQ(host.naks.size(), 1u);
        EXPECT_EQ(host.naks[0].sessionFlag, c.flag);
        EXPECT_EQ(host.naks[0].cause, 1u);
    }
    if (c.notice) {
        EXPECT_TRUE(Shows(*window, c.notice)) << View(*window).toStdString();
    }
    EXPECT_EQ(window->ChatView()->FindLink(91), nullptr);
    // The voice state follows the chat: on only when it was accepted.
    if (c.flag == kAudio) {
        EXPECT_EQ(window->IsAudioOn(), c.acked);
    }
    if (c.flag == kEBS) {
        EXPECT_EQ(window->IsEBSOn(), c.acked);
    }
}

INSTANTIATE_TEST_SUITE_P(Media, AnswerToInvitation,
                         ::testing::Values(AnswerCase{"VoiceAccepted", kAudio, CLinkInfo::kAccept, true, true,
                                                      "음성 채팅 요청을 수락 했습니다."},
                                           AnswerCase{"VoiceAcceptRefusedByMain", kAudio, CLinkInfo::kAccept,
                                                      false, false, nullptr},
                                           AnswerCase{"VoiceRejected", kAudio, CLinkInfo::kReject, true,
                                                      false, "음성 채팅 요청을 거절 했습니다."},
                                           AnswerCase{"VideoAccepted", kVideo, CLinkInfo::kAccept, true, true,
                                                      "비디오 채팅 요청을 수락 했습니다."},
                                           AnswerCase{"VideoAcceptRefusedByMain", kVideo, CLinkInfo::kAccept,
                                                      false, false, nullptr},
                                           AnswerCase{"VideoRejected", kVideo, CLinkInfo::kReject, true,
                                                      false, "비디오 채팅 요청을 거절 했습니다."},
                                           AnswerCase{"BrowsingAccepted", kEBS, CLinkInfo::kAccept, true,
                                                      true, "에스코트 브라우징 요청을 수락 했습니다."},
                                           AnswerCase{"BrowserMissing", kEBS, CLinkInfo::kAccept, false,
                                                      false, nullptr},
                                           AnswerCase{"BrowsingRejected", kEBS, CLinkInfo::kReject, true,
                                                      false, "에스코트 브라우징 요청을 거절 했습니다."}),
                         [](const auto& info) { return info.param.name; });

// ---- own invitations ----

TEST_F(ChattingDlgMediaTest, OwnVoiceCallIsInvitedAckedRefusedAndEndedOnlyForItsOwnKey)
{
    auto window = OpenWith("kim01");
    window->OnVoiceButton();
    ASSERT_EQ(host.invites.size(), 1u);
    EXPECT_EQ(host.invites[0].sessionFlag, kAudio);
    const std::uint32_t key = host.audioKey;
    EXPECT_TRUE(window->ChatView()->HasLink(key, CChattingDlg::kLinkOwnAudio));
    EXPECT_TRUE(window->IsAudioOn());
    EXPECT_TRUE(Shows(*window, "님을 음성 채팅에 초대했습니다."));

    // A refusal or Bye of another key leaves the call alone.
    window->SetHandleAudioBye(key + 1);
    EXPECT_TRUE(host.audioOwner);
    window->SetHandleAudioNack(key + 1, 1);
    EXPECT_TRUE(host.audioOwner);

    window->SetHandleAudioAck(key);
    EXPECT_TRUE(Shows(*window, "님이 음성 채팅을 수락 했습니다."));
    EXPECT_FALSE(window->ChatView()->HasLink(key, CChattingDlg::kLinkOwnAudio));

    // The peer is busy: the chat closes without a Bye of its own (peer ended), the state goes off.
    window->SetHandleAudioNack(key, 3);
    EXPECT_TRUE(Shows(*window, "님이 음성 채팅 서비스를 사용하고 있습니다."));
    EXPECT_TRUE(Journaled("ShowAudio(0,1)"));
    EXPECT_FALSE(host.audioOwner);
    EXPECT_FALSE(window->IsAudioOn());
}

TEST_F(ChattingDlgMediaTest, CancellingTheOwnVoiceInvitationClosesTheChatWhichSaysBye)
{
    auto window = OpenWith("kim01");
    window->OnVoiceButton();
    Click(*window, host.audioKey, CLinkInfo::kCancel);
    EXPECT_TRUE(Journaled("ShowAudio(0,0)")); // the panel's own Bye goes out
    EXPECT_TRUE(Shows(*window, "음성 채팅 초대를 취소했습니다."));
    EXPECT_FALSE(window->IsAudioOn());
    EXPECT_EQ(window->ChatView()->FindLink(host.audioKey), nullptr);
}

TEST_F(ChattingDlgMediaTest, AnotherWindowsByeOrCloseDoesNotEndTheRunningChat)
{
    auto caller = OpenWith("kim01");
    auto other = OpenWith("lee02");
    caller->OnVoiceButton();
    caller->OnVideoButton();
    ASSERT_TRUE(host.audioOwner && host.videoOwner);

    other->SetHandleAudioBye(host.audioKey);
    other->SetHandleVideoBye(host.videoKey);
    other->SetHandleVideoNack(host.videoKey, 1);
    EXPECT_TRUE(host.audioOwner && host.videoOwner);
    // A second voice chat from the other window is refused by the main window.
    other->OnVoiceButton();
    EXPECT_FALSE(other->IsAudioOn());
    EXPECT_EQ(host.audioOwner, caller.get());

    other->Destroy();
    other.release(); // freed by the event loop
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(host.audioOwner && host.videoOwner);

    caller->Destroy();
    EXPECT_FALSE(host.audioOwner);
    EXPECT_FALSE(host.videoOwner);
    caller.release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ChattingDlgMediaTest, ClosingTheWindowRefusesWhatWaitsAndEndsTheOwnBrowsingInvitation)
{
    auto window = OpenWith("kim01");
    Receive(*window, kAudio, 11);
    Receive(*window, kVideo, 12);
    Receive(*window, kFT, 14);
    window->OnEBSButton(); // own browsing invitation waiting
    ASSERT_EQ(host.invites.size(), 1u);
    EXPECT_EQ(host.invites[0].sessionFlag, kEBS);
    host.naks.clear();

    window->Destroy();
    std::vector<std::uint32_t> refused;
    for (const auto& nak : host.naks) {
        EXPECT_EQ(nak.cause, 1u);
        refused.push_back(nak.sessionFlag);
    }
    EXPECT_EQ(refused, (std::vector<std::uint32_t>{kAudio, kVideo, kFT}));
    ASSERT_EQ(host.byes.size(), 1u);
    EXPECT_EQ(host.byes[0].sessionFlag, kEBS);
    window.release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---- escort browsing ----

TEST_F(ChattingDlgMediaTest, BrowsingButtonInvitesAcceptsOrWaits)
{
    auto window = OpenWith("kim01");
    window->OnEBSButton();
    ASSERT_EQ(host.invites.size(), 1u);
    EXPECT_TRUE(window->ChatView()->HasLink(window->PeerInfo().m_uiEbsSSRC, CChattingDlg::kLinkOwnEBS));
    // Pressed again while the own invitation waits: nothing.
    window->OnEBSButton();
    EXPECT_EQ(host.invites.size(), 1u);

    auto callee = OpenWith("lee02");
    Receive(*callee, kEBS, 55);
    callee->OnEBSButton(); // accepts the waiting invitation
    EXPECT_TRUE(Journaled("EBSStart(0,lee02,2130706433,26000,0)"));
    ASSERT_EQ(host.acks.size(), 1u);
    EXPECT_TRUE(callee->IsEBSOn());
    // Pressed while it runs: ends it with a Bye and closes its browser.
    callee->OnEBSButton();
    EXPECT_FALSE(callee->IsEBSOn());
    ASSERT_EQ(host.byes.size(), 1u);
    EXPECT_TRUE(Journaled("BrowserClose()"));
}

TEST_F(ChattingDlgMediaTest, BrowsingAckStartsTheInvitersBrowserOrSaysByeWhenItCannot)
{
    host.networkState = 2; // behind NAT: the flag is set
    auto window = OpenWith("kim01");
    window->OnEBSButton();
    const std::uint32_t key = window->PeerInfo().m_uiEbsSSRC;
    window->SetHandleEBSAck(key, "kim01", 0x0A000001, 26000, 1);
    EXPECT_TRUE(Journaled("EBSStart(1,kim01,167772161,26000,1)"));
    EXPECT_TRUE(window->IsEBSOn());
    EXPECT_TRUE(host.byes.empty());

    host.browserStarts = false;
    auto second = OpenWith("lee02");
    second->OnEBSButton();
    second->SetHandleEBSAck(second->PeerInfo().m_uiEbsSSRC, "lee02", 0x0A000002, 26000, 1);
    EXPECT_FALSE(second->IsEBSOn());
    ASSERT_EQ(host.byes.size(), 1u); // the peer's browser does not wait for ours
    EXPECT_EQ(host.byes[0].sessionFlag, kEBS);
}

// ---- files ----

TEST_F(ChattingDlgMediaTest, EachFileOfferKeepsItsOwnKeyAndName)
{
    auto window = OpenWith("kim01");
    Receive(*window, kFT, 201, "first.txt", 1500000);
    Receive(*window, kFT, 202, "second.txt", 2047);
    EXPECT_TRUE(Shows(*window, "\"first.txt(1.4MB)\" 파일을 보내려고 합니다."));
    EXPECT_TRUE(Shows(*window, "\"second.txt(1.9KB)\""));
    EXPECT_EQ(window->FileTransferDlgs().Items().size(), 2u);

    // Refusing the first offer refuses that one, with its key and its file, not the latest offer's.
    Click(*window, 201, CLinkInfo::kReject);
    ASSERT_EQ(host.naks.size(), 1u);
    EXPECT_EQ(host.naks[0].sessionFlag, kFT);
    EXPECT_EQ(host.naks[0].cause, 1u);
    EXPECT_EQ(window->FileTransferDlgs().Find(201), nullptr);
    EXPECT_NE(window->FileTransferDlgs().Find(202), nullptr);
    EXPECT_TRUE(window->ChatView()->HasLink(202, CChattingDlg::kLinkFile));

    // The sender's Bye before the acceptance ends that offer alone.
    window->CloseFileTransfer(202, 1);
    EXPECT_TRUE(window->FileTransferDlgs().Items().empty());
    EXPECT_FALSE(window->ChatView()->HasLink(202, CChattingDlg::kLinkFile));
}

TEST_F(ChattingDlgMediaTest, DroppedFilesAreOfferedUnlessThePeerIsBlockedOrOffline)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("drop.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("hello");
    file.close();
    const QList<CSendFileInfo> files{{"drop.txt", dir.filePath("drop.txt"), {}, 5}};

    host.contacts["kim01"].m_nBlockingFlag = 2;
    auto blocked = OpenWith("kim01");
    blocked->OnDropFiles(files);
    EXPECT_TRUE(Shows(*blocked, "님은 현재 대화 차단 이므로 파일 전송을 하실 수 없습니다,"));
    EXPECT_TRUE(host.invites.empty());

    auto window = OpenWith("lee02");
    window->OnDropFiles(files);
    ASSERT_EQ(host.invites.size(), 1u);
    EXPECT_EQ(host.invites[0].sessionFlag, kFT);
    ASSERT_EQ(window->FileTransferDlgs().Items().size(), 1u);
    EXPECT_EQ(window->FileTransferDlgs().Items()[0]->Key(), window->PeerInfo().m_uiFtSSRC);
    EXPECT_EQ(window->PeerInfo().GetFileName(), "drop.txt");
    EXPECT_EQ(window->PeerInfo().m_nFileSize, 5);
    EXPECT_TRUE(Shows(*window, "님이 \"drop.txt(")) << View(*window).toStdString();
    EXPECT_TRUE(Shows(*window, "파일 전송을 수락하기를 기다리고 있습니다."));
}

TEST(FileSizeText, ShowsOneDecimalOfTheUnit)
{
    EXPECT_EQ(CChattingDlg::FileSizeText(0), "0.0KB");
    EXPECT_EQ(CChattingDlg::FileSizeText(2047), "1.9KB");
    EXPECT_EQ(CChattingDlg::FileSizeText(1048575), "1023.9KB");
    EXPECT_EQ(CChattingDlg::FileSizeText(1048576), "1.0MB");
    EXPECT_EQ(CChattingDlg::FileSizeText(1500000), "1.4MB");
    EXPECT_EQ(CChattingDlg::FileSizeText(1u << 30), "1024.0MB");
}

} // namespace
