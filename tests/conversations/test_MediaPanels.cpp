// The voice and video panels against a recording client core: what each asks of the media sessions
// when it opens as caller or callee, the sliders and the mixer, the single Bye, and the video panel's
// slide beside its IM window.
#include "FakeChattingHost.h"

#include "common/CUserInfo.h"
#include "common/WriteLog.h"
#include "conversations/CAudioChatDlg.h"
#include "conversations/CChattingDlg.h"
#include "conversations/CVideoChatDlg.h"
#include "conversations/IMediaSessionHost.h"
#include "ui/CMicVolumeSlider.h"

#include <QPushButton>

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>

namespace {

// Every call except the two volume reads is added to calls as text, so a test can check order and
// arguments together. The four flags are read when a call comes in, so a test sets them before the
// panel's OnInitDialog.
class FakeSessions : public IMediaSessionHost
{
public:
    int CreateAudioMixer(int& created) override
    {
        // created tells the panel whether this call made the mixer, and so whether it has to
        // delete it at the end. It follows mixerExists alone: with mixerAvailable false it can
        // still be 1 while the result is 0.
        created = mixerExists ? 0 : 1;
        Note("CreateMixer");
        return mixerAvailable ? 1 : 0;
    }
    void DeleteAudioMixer() override { Note("DeleteMixer"); }
    // The two volumes differ while there is a mixer, so a panel that mixed them up would show.
    // Without one both are 4500, the value the slider test expects the thumb to return to.
    int GetMicVolume() override { return mixerAvailable ? 30000 : 4500; }
    int GetWaveVolume() override { return mixerAvailable ? 70000 : 4500; }
    int SetMicVolume(int volume) override
    {
        Note("SetMic", volume);
        return 1;
    }
    int SetWaveVolume(int volume) override
    {
        Note("SetWave", volume);
        return 1;
    }
    int CreateAudioSession(int type) override
    {
        Note("CreateAudio", type);
        // A result of 0 stands for a session that is already running and belongs to someone else.
        return sessionExists ? 0 : 1;
    }
    int InitAudioSession(int& port) override
    {
        // The port is filled in even when the start fails. It differs from the 21000 of
        // Invitation(), so the panel's own port cannot pass for the peer's.
        port = 21006;
        Note("InitAudio");
        return starts ? 1 : 0;
    }
    int AddAudioChatUser(const CUserInfo& user, int type, int slot) override
    {
        Note("AddAudioUser", user.GetID(), user.GetIP(), user.m_nPort, type, slot);
        return 1;
    }
    int DeleteAudioSession() override
    {
        Note("DeleteAudio");
        return 1;
    }
    int CreateVideoSession(CVideoWindow*, CVideoWindow*, int type, int rate, int quality) override
    {
        Note("CreateVideo", type, rate, quality);
        return sessionExists ? 0 : 1;
    }
    int StartVideoSession(int& port) override
    {
        port = 22004;
        Note("StartVideo");
        return starts ? 1 : 0;
    }
    int AddVideoChatUser(const CUserInfo& user, int type, int slot) override
    {
        Note("AddVideoUser", user.GetID(), user.GetIP(), user.m_nPort, type, slot);
        return 1;
    }
    int DeleteVideoSession() override
    {
        Note("DeleteVideo");
        return 1;
    }
    void SetUseAudio(bool on) override { Note("UseAudio", on); }
    void SetUseVideo(bool on) override { Note("UseVideo", on); }
    void SendMediaBye(std::uint32_t flag, const CClientInfo& peer) override
    {
        Note("Bye", flag, peer.GetID());
    }
    void OnPanelDestroy(int kind) override { Note("Destroy", kind); }

    // Builds the text with commas between the arguments: Note("CreateVideo", 3, 10, 4) stores
    // "CreateVideo(3,10,4)". A bool is written as 1 or 0, which is why SetUseAudio(true) reads
    // "UseAudio(1)".
    template <class... Args> void Note(const char* what, const Args&... args)
    {
        std::ostringstream out;
        out << what << "(";
        // Empty before the first argument and a comma after it, so a call without arguments ends
        // as "()".
        const char* sep = "";
        ((out << sep << args, sep = ","), ...);
        (void)sep;
        out << ")";
        calls.push_back(out.str());
    }
    // Compares the whole text: a Bye with another flag or peer is not counted as "Bye(1,kim01)".
    int Count(const std::string& call) const
    {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    bool mixerAvailable = true;
    bool mixerExists = false;
    bool sessionExists = false;
    bool starts = true;
    std::vector<std::string> calls;
};

class MediaPanelsTest : public ::testing::Test
{
protected:
    // The contact has to be in the host before GetUserInfo can fill the peer record, and the
    // window is built from that record. Every panel in the tests takes this window by reference.
    MediaPanelsTest()
    {
        CreateLogFolder();
        host.me.SetID("me01");
        host.me.m_nStatus = 2;
        host.AddContact("kim01", "kim");
        CClientInfo peer;
        host.GetUserInfo("kim01", peer);
        window = std::make_unique<CChattingDlg>(host, peer, CChatOpenInfo{"me01", 0, CChattingDlg::kSFIM});
        window->OnInitDialog();
    }
    // The peer record of an invitation from kim01 at 10.0.0.9.
    CClientInfo Invitation() const
    {
        CClientInfo peer = window->PeerInfo();
        peer.m_bAudioInvited = peer.m_bVideoInvited = 1;
        peer.m_uiAudioIP = peer.m_uiVideoIP = 0x0A000009;
        peer.m_nAudioPort = 21000;
        peer.m_nVideoPort = 22000;
        return peer;
    }

    // Members are destroyed in reverse order, so the window goes before the sessions and the host
    // it was built from, and the folders go last.
    TempUserFolders folders;
    FakeChattingHost host;
    FakeSessions sessions;
    std::unique_ptr<CChattingDlg> window;
};

// ---- voice ----

TEST_F(MediaPanelsTest, AcceptingAVoiceCallAddsTheCallerAtOnceAndExitSaysByeOnce)
{
    auto panel = std::make_unique<CAudioChatDlg>(sessions, Invitation(), *window);
    ASSERT_TRUE(panel->OnInitDialog());
    // Comparing the whole list fixes the order and rules out extra calls. The port in the last
    // entry is the caller's 21000 from the invitation, not the 21006 bound here.
    EXPECT_EQ(sessions.calls,
              (std::vector<std::string>{"CreateMixer()", "CreateAudio(0)", "InitAudio()", "UseAudio(1)",
                                        "AddAudioUser(kim01,10.0.0.9,21000,0,0)"}));
    EXPECT_EQ(panel->State(), CAudioChatDlg::kConnected);
    EXPECT_EQ(panel->AudioPort(), 21006);
    EXPECT_TRUE(host.invites.empty());

    QTest::mouseClick(panel->ExitButton(), Qt::LeftButton);
    EXPECT_EQ(sessions.Count("Destroy(8)"), 1);
    // OnDestroy and the destructor both follow the click, yet the session, the mixer and the Bye
    // must each be dealt with once.
    panel->OnDestroy();
    panel.reset();
    EXPECT_EQ(sessions.Count("Bye(1,kim01)"), 1);
    EXPECT_EQ(sessions.Count("DeleteAudio()"), 1);
    EXPECT_EQ(sessions.Count("DeleteMixer()"), 1); // this panel made it
    // The Bye comes last, after the session and the mixer are gone.
    EXPECT_EQ(sessions.calls.back(), "Bye(1,kim01)");
}

TEST_F(MediaPanelsTest, CallerInvitesWithTheBoundPortAndAPeerEndedCallSendsNoBye)
{
    // CreateAudioMixer now reports created as 0, so the panel must leave the mixer alone when it
    // ends.
    sessions.mixerExists = true;
    // The window's plain peer record carries no invitation, which makes this panel the caller.
    auto panel = std::make_unique<CAudioChatDlg>(sessions, window->PeerInfo(), *window);
    ASSERT_TRUE(panel->OnInitDialog());
    ASSERT_EQ(host.invites.size(), 1u);
    EXPECT_EQ(host.invites[0].sessionFlag, CChattingDlg::kSFAudio);
    EXPECT_EQ(window->MyInfo().m_nAudioPort, 21006);
    EXPECT_EQ(panel->State(), CAudioChatDlg::kCalling);
    // The panel keeps the key of its own invitation.
    EXPECT_EQ(panel->Peer().m_uiAudioSSRC, window->PeerInfo().m_uiAudioSSRC);

    // Marks the call as already ended, so the destructor sends no Bye back.
    panel->SetClosingText(true);
    panel.reset();
    EXPECT_EQ(sessions.Count("Bye(1,kim01)"), 0);
    EXPECT_EQ(sessions.Count("DeleteMixer()"), 0); // the mixer was there before
}

TEST_F(MediaPanelsTest, AVoicePanelThatCannotStartInvitesNobodyAndEndsNothingItDidNotStart)
{
    // The session can be created but not started, so the failure comes after CreateAudioSession
    // and before anyone is invited.
    sessions.starts = false;
    auto failed = std::make_unique<CAudioChatDlg>(sessions, window->PeerInfo(), *window);
    EXPECT_FALSE(failed->OnInitDialog());
    EXPECT_TRUE(host.invites.empty());
    failed.reset();
    EXPECT_EQ(sessions.Count("Bye(1,kim01)"), 0);

    // The first panel's calls are dropped, since a DeleteAudio of its own would upset the zero
    // count below.
    sessions.calls.clear();
    // CreateAudioSession now returns 0. The panel does not own the running session, and deleting
    // it would cut off the conference.
    sessions.sessionExists = true; // a conference runs
    auto second = std::make_unique<CAudioChatDlg>(sessions, window->PeerInfo(), *window);
    EXPECT_FALSE(second->OnInitDialog());
    second.reset();
    EXPECT_EQ(sessions.Count("DeleteAudio()"), 0);
    EXPECT_EQ(sessions.Count("Bye(1,kim01)"), 0);
}

TEST_F(MediaPanelsTest, SlidersSetTheMixerOrSpringBackWithoutOne)
{
    for (const bool mixer : {true, false}) {
        sessions.mixerAvailable = mixer;
        sessions.calls.clear();
        CAudioChatDlg panel(sessions, Invitation(), *window);
        ASSERT_TRUE(panel.OnInitDialog());
        panel.show();
        CMicVolumeSlider* slider = panel.MicSlider();
        EXPECT_EQ(slider->value(), mixer ? 30000 : 4500);
        slider->setValue(40000);
        // setValue has already put the thumb at 40000; pressing and releasing at its centre
        // completes the user's action there. Both steps together must give a single SetMic(40000).
        QTest::mouseClick(slider, Qt::LeftButton, {}, slider->ThumbRect().center());
        QCoreApplication::processEvents();
        if (mixer) {
            EXPECT_EQ(sessions.Count("SetMic(40000)"), 1);
        } else {
            EXPECT_EQ(slider->value(), 4500);
            EXPECT_EQ(sessions.Count("SetMic(40000)"), 0);
        }
        // Lets the panel go out of scope at the end of each round without a Bye.
        panel.SetClosingText(true);
    }
}

// ---- video ----

TEST_F(MediaPanelsTest, AcceptingAVideoCallAddsTheCallerBeforeTheSlideAndTheSlideEndsBesideTheWindow)
{
    // Leaves room on the left of the window for the panel to slide into.
    window->move(400, 100);
    auto panel = std::make_unique<CVideoChatDlg>(sessions, Invitation(), *window);
    ASSERT_TRUE(panel->OnInitDialog());
    // The list is checked before SlideOut is called, so adding the caller cannot depend on the
    // slide.
    EXPECT_EQ(sessions.calls, (std::vector<std::string>{"CreateVideo(3,10,4)", "StartVideo()", "UseVideo(1)",
                                                        "AddVideoUser(kim01,10.0.0.9,22000,3,0)"}));
    EXPECT_EQ(panel->VideoPort(), 22004);
    panel->SlideOut();
    const int left = window->frameGeometry().left();
    // The slide needs the event loop, which qWaitFor keeps running while it polls.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->IsSliding(); }, 10000));
    EXPECT_EQ(panel->x() + panel->width(), left - 2); // 195 to the left, 40 placements
    EXPECT_EQ(panel->y(), window->frameGeometry().top());

    // The IM window moves: the panel follows, 193 pixels to its left.
    window->move(500, 150);
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->x(), window->frameGeometry().left() - CVideoChatDlg::kWidth);

    // The end: the session first, then the slide back, then one UMDialogDestroy 9; one Bye.
    panel->SlideIn();
    // Checked before the event loop runs again, so SlideIn itself must end the session and not
    // leave it to the end of the slide.
    EXPECT_EQ(sessions.Count("DeleteVideo()"), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sessions.Count("Destroy(9)") == 1; }, 10000));
    // A lower bound, because the last position depends on the step: at most one kSlideStep of the
    // panel may still stick out to the left of the window.
    EXPECT_GE(panel->x(), window->frameGeometry().left() - CVideoChatDlg::kSlideStep);
    panel->OnDestroy();
    panel.reset();
    EXPECT_EQ(sessions.Count("Bye(2,kim01)"), 1);
    EXPECT_EQ(sessions.Count("Destroy(9)"), 1);
}

TEST_F(MediaPanelsTest, VideoCloseBoxAsksTheImWindowAndAnEndAlreadySignalledSendsNoBye)
{
    auto panel = std::make_unique<CVideoChatDlg>(sessions, window->PeerInfo(), *window);
    ASSERT_TRUE(panel->OnInitDialog());
    ASSERT_EQ(host.invites.size(), 1u);
    EXPECT_EQ(host.invites[0].sessionFlag, CChattingDlg::kSFVideo);
    EXPECT_EQ(window->MyInfo().m_nVideoPort, 22004);
    panel->show();
    // Without the main window's media side the IM window cannot close the call; the panel stays.
    EXPECT_FALSE(panel->close());
    EXPECT_TRUE(panel->isVisible());

    // Suppresses only the Bye: the destructor still has to delete the session this panel created.
    panel->SetByeDone(true);
    panel.reset();
    EXPECT_EQ(sessions.Count("Bye(2,kim01)"), 0);
    EXPECT_EQ(sessions.Count("DeleteVideo()"), 1);
}

} // namespace
