// The client core's media: the mixer and its volumes, the device check, the one voice and one video
// session, and the session windows' rules (one voice and one video panel, owned by their IM window,
// UMDialogDestroy) with the escort browser's start.
#include "SessionFakes.h"

#include "app/CEbsLauncher.h"
#include "app/CMediaSessions.h"
#include "app/CSessionControl.h"
#include "common/CRegSettings.h"
#include "common/CUserInfo.h"
#include "common/WriteLog.h"
#include "conversations/CAudioChatDlg.h"
#include "conversations/CChatView.h"
#include "conversations/CChattingDlg.h"
#include "media/CAudioMixer.h"
#include "media/CRTPManager.h"
#include "media/SessionType.h"
#include "platform/mixer/CFakeMixerSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

using sessiontest::FakeContext;

using Fake = CFakeMixerSystem;
using C = MixerControlType;

// Settings in a folder of their own.
class TempConfig
{
public:
    TempConfig() : m_saved(qgetenv("XDG_CONFIG_HOME")) { qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8()); }
    ~TempConfig() { qputenv("XDG_CONFIG_HOME", m_saved); }
    QString Path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_saved;
};

// One card whose wave-out volume reads 70000 and microphone volume 100.
Fake::Mixer Card()
{
    Fake::Line speakers{MixerComponent::Speakers, 1, {{C::Mute, {{1}, {}, false}}}, {}};
    speakers.sources.push_back({MixerComponent::WaveOut, 1, {{C::Volume, {{70000}, {}, false}}}, {}});
    speakers.sources.push_back(
        {MixerComponent::Microphone, 1, {{C::Mute, {{0}, {}, false}}, {C::OnOff, {{1}, {}, false}}}, {}});
    Fake::Line waveIn{MixerComponent::WaveIn, 1, {{C::Volume, {{100}, {}, false}}}, {}};
    return {"Card A", {speakers, waveIn}, true};
}

class MediaSessionsTest : public testing::Test
{
protected:
    MediaSessionsTest()
    {
        media.SetMixerFactory([this] { return std::make_unique<CAudioMixer>(fake); });
    }
    void WriteDevices(const char* device, const char* system)
    {
        const CRegSettings settings;
        if (device)
            settings.WriteString("Options", "SoundDeviceID", QString::fromUtf8(device));
        if (system)
            settings.WriteString("Options", "SysSoundDeviceID", QString::fromUtf8(system));
    }

    TempConfig config;
    Fake fake;
    CMediaSessions media{"127.0.0.1"};
};

TEST_F(MediaSessionsTest, VolumesAreClampedAndWithoutMixerAreTheLowest)
{
    EXPECT_EQ(media.GetMicVolume(), 4500);
    EXPECT_EQ(media.GetWaveVolume(), 4500);
    EXPECT_EQ(media.SetWaveVolume(30000), 1); // nothing to set, still done

    fake.mixers.push_back(Card());
    int created = 0;
    ASSERT_EQ(media.CreateAudioMixer(created), 1);
    EXPECT_EQ(created, 1);
    // The mixer's own reading is already bounded; what it gives stays within the panel's range.
    EXPECT_GE(media.GetWaveVolume(), 30000);
    EXPECT_LE(media.GetWaveVolume(), 65530);
    EXPECT_EQ(media.GetMicVolume(), 4500);
    EXPECT_EQ(CMediaSessions::ClampVolume(70000), 65530);
    EXPECT_EQ(CMediaSessions::ClampVolume(100), 4500);
    EXPECT_EQ(CMediaSessions::ClampVolume(30000), 30000);
    // A second request finds the mixer there: not made again.
    EXPECT_EQ(media.CreateAudioMixer(created), 1);
    EXPECT_EQ(created, 0);
    media.DeleteAudioMixer();
    EXPECT_FALSE(media.HasMixer());
}

TEST_F(MediaSessionsTest, NoMixerDeviceMeansNoMixer)
{
    int created = 1;
    EXPECT_EQ(media.CreateAudioMixer(created), 0);
    EXPECT_EQ(created, 0);
    EXPECT_FALSE(media.HasMixer());
}

TEST_F(MediaSessionsTest, BothSoundDevicesMustBeConfigured)
{
    EXPECT_EQ(media.CheckSoundDevice(), 0);
    WriteDevices("null", nullptr);
    EXPECT_EQ(media.CheckSoundDevice(), 0);
    WriteDevices("null", "wav:in.wav|out.wav");
    EXPECT_EQ(media.CheckSoundDevice(), 1);
    WriteDevices("no such card", "null");
    EXPECT_EQ(media.CheckSoundDevice(), 0);
}

TEST_F(MediaSessionsTest, OneSessionOfEachKindAndNothingWithoutOne)
{
    CUserInfo peer;
    int port = 21000;
    EXPECT_EQ(media.InitAudioSession(port), 0);
    EXPECT_EQ(media.AddAudioChatUser(peer, ST_AUDIO_CALL, 0), 0);
    EXPECT_EQ(media.DeleteAudioSession(), 0);
    EXPECT_EQ(media.StartVideoSession(port), 0);
    EXPECT_EQ(media.AddVideoChatUser(peer, ST_VIDEO_CALL, 0), 0);
    EXPECT_EQ(media.DeleteVideoSession(), 0);

    EXPECT_EQ(media.CreateAudioSession(ST_AUDIO_CALL), 1);
    EXPECT_EQ(media.CreateAudioSession(ST_AUDIO_CONF), 0);
    EXPECT_EQ(media.AudioSession()->GetSessionType(), ST_AUDIO_CALL);
    EXPECT_EQ(media.CreateVideoSession(nullptr, nullptr, ST_VIDEO_CALL, 10, 4), 1);
    EXPECT_EQ(media.CreateVideoSession(nullptr, nullptr, ST_VIDEO_CALL, 10, 4), 0);
    EXPECT_EQ(media.DeleteAudioSession(), 1);
    EXPECT_EQ(media.AudioSession(), nullptr);
}

TEST_F(MediaSessionsTest, ASessionThatCannotBindReportsFailure)
{
    CMediaSessions elsewhere("192.0.2.250"); // an address this machine does not have
    ASSERT_EQ(elsewhere.CreateAudioSession(ST_AUDIO_CALL), 1);
    int port = 21000;
    EXPECT_EQ(elsewhere.InitAudioSession(port), 0);
}

TEST_F(MediaSessionsTest, EngineReportsReachTheGuiThreadQueued)
{
    int talking = -1;
    QString who;
    QObject::connect(&media, &CMediaSessions::UMSoundDetection, [&](const QString& id, int t) {
        who = id;
        talking = t;
    });
    std::thread worker([this] { media.OnSoundDetection("kim01", 1); });
    worker.join();
    EXPECT_EQ(talking, -1); // not called on the worker
    QCoreApplication::processEvents();
    EXPECT_EQ(talking, 1);
    EXPECT_EQ(who, "kim01");
}

// ---- the session windows ----

class MediaWindowsTest : public testing::Test
{
protected:
    MediaWindowsTest()
        : sessions(context, [this](const std::vector<std::uint8_t>& bytes) {
              sent.push_back(bytes);
              return 1;
          })
    {
        CreateLogFolder();
        context.AddContact("kim01", "Kim");
        context.AddContact("lee02", "Lee");
        const CRegSettings settings;
        settings.WriteString("Options", "SoundDeviceID", QStringLiteral("null"));
        settings.WriteString("Options", "SysSoundDeviceID", QStringLiteral("null"));
        sessions.Media().SetMixerFactory([] { return nullptr; });
    }
    ~MediaWindowsTest() override
    {
        sessions.OnDestroy();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    CChattingDlg* Open(const std::string& id)
    {
        CClientInfo contact;
        context.GetUserInfo(id, contact);
        return dynamic_cast<CChattingDlg*>(sessions.StartSessionWith(contact, CChatOpenInfo::kSessionIM));
    }
    static bool Shows(const CChattingDlg& window, const char* utf8)
    {
        return window.ChatView()->toPlainText().contains(QString::fromUtf8(utf8));
    }

    TempConfig config;
    FakeContext context;
    std::vector<std::vector<std::uint8_t>> sent;
    CSessionControl sessions;
};

TEST_F(MediaWindowsTest, OneVoicePanelForTheWholeProgramOwnedByItsWindow)
{
    CChattingDlg* one = Open("kim01");
    CChattingDlg* two = Open("lee02");
    ASSERT_TRUE(one && two);
    one->OnVoiceButton();
    ASSERT_NE(sessions.AudioChatDlg(), nullptr);
    EXPECT_EQ(sessions.AudioChatDlg()->parentWidget(), one);
    EXPECT_TRUE(sessions.AudioChatDlg()->OwnsSession());
    EXPECT_TRUE(sessions.Media().IsUseAudio());
    EXPECT_TRUE(sessions.IsAudioOrConfOpen());

    // A second voice chat from the other window: the notice, its state off, the first chat goes on.
    two->OnVoiceButton();
    EXPECT_TRUE(Shows(*two, "한 번에 한 사람만 음성 채팅이 가능합니다."));
    EXPECT_FALSE(two->IsAudioOn());
    EXPECT_TRUE(sessions.OwnsAudioChat(*one, 0));
    EXPECT_EQ(sessions.ShowAudioChatDlg(two->PeerInfo(), *two, false, false), 0);
    ASSERT_NE(sessions.AudioChatDlg(), nullptr);

    // The panel's Exit: UMDialogDestroy 8 ends the chat, its window's voice state goes off.
    sessions.AudioChatDlg()->OnCancel();
    QCoreApplication::processEvents();
    EXPECT_EQ(sessions.AudioChatDlg(), nullptr);
    EXPECT_FALSE(one->IsAudioOn());
    EXPECT_FALSE(sessions.Media().IsUseAudio());
    EXPECT_EQ(sessions.Media().AudioSession(), nullptr);
}

TEST_F(MediaWindowsTest, AConferenceCountsAsAnOpenVoiceAndVideoChat)
{
    bool conference = true;
    bool askedToCloseIfAlone = false;
    sessions.SetConferenceHook([&](bool closeIfAlone) {
        askedToCloseIfAlone = askedToCloseIfAlone || closeIfAlone;
        return conference;
    });
    EXPECT_TRUE(sessions.IsAudioOrConfOpen());
    EXPECT_TRUE(askedToCloseIfAlone);
    EXPECT_TRUE(sessions.IsVideoOrConfOpen());
    conference = false;
    EXPECT_FALSE(sessions.IsAudioOrConfOpen());
}

TEST_F(MediaWindowsTest, UnknownDialogKindsOnlyLog)
{
    const QString before = QString::number(sessions.ChattingDlgList().GetCount());
    sessions.OnDialogDestroy(11);
    QFile log(QDir(qEnvironmentVariable("XDG_DATA_HOME"))
                  .filePath("NimbraTec/NimbraMessengerLog/NimbraMessengerLog.txt"));
    if (log.open(QIODevice::ReadOnly)) {
        EXPECT_TRUE(QString::fromUtf8(log.readAll())
                        .contains(QStringLiteral("없는 다이얼로그 창 Destroy Msg를 받았습니다...")));
    }
    EXPECT_EQ(QString::number(sessions.ChattingDlgList().GetCount()), before);
}

TEST_F(MediaWindowsTest, StoppingVideoBeforeTheCameraIsReadyWaitsForItThenSlidesBack)
{
    CRegSettings().WriteString("Options", "CameraDeviceID", QStringLiteral("test-pattern"));
    CChattingDlg* window = Open("kim01");
    ASSERT_TRUE(window);
    window->OnVideoButton();
    ASSERT_NE(sessions.VideoChatDlg(), nullptr);
    ASSERT_TRUE(sessions.Media().IsUseVideo());
    sent.clear();

    // The camera's ready report is still queued: the close waits for it.
    EXPECT_EQ(sessions.ShowVideoChatDlg(window->PeerInfo(), *window, false, false), 1);
    EXPECT_TRUE(sessions.IsVideoClosePending());
    EXPECT_NE(sessions.Media().VideoSession(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sessions.VideoChatDlg() == nullptr; }, 10000));
    EXPECT_FALSE(sessions.IsVideoClosePending());
    EXPECT_EQ(sessions.Media().VideoSession(), nullptr);
    EXPECT_FALSE(sessions.Media().IsUseVideo());
    ASSERT_EQ(sent.size(), 1u); // the one Bye
    CSSByeMsg bye;
    ASSERT_TRUE(sessiontest::DecodeAs(sent[0], bye));
    EXPECT_EQ(bye.GetSessionFlag(), CSessionControl::SF_VIDEO);
    EXPECT_FALSE(sessions.IsVideoOrConfOpen());
}

// ---- the escort browser ----

TEST(EbsLauncher, CommandLineNamesPeerServerPortNatAndRole)
{
    EXPECT_EQ(CEbsLauncher::CommandLine("10.0.0.7", 4242, 26000, true, 1), "/10.0.0.7#4242#26000#1#1");
    EXPECT_EQ(CEbsLauncher::CommandLine("127.0.0.1", 7, 26001, false, 0), "/127.0.0.1#7#26001#0#0");
}

TEST_F(MediaWindowsTest, BrowserStartsBesideTheProgramOnceAndAMissingOneIsRefused)
{
    QTemporaryDir dir;
    const QString record = dir.filePath("args.txt");
    const QString script = dir.filePath("TalvoraBrowser");
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\necho \"$@\" > '" + record.toUtf8() + "'\nsleep 30\n");
    }
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    CChattingDlg* one = Open("kim01");
    CChattingDlg* two = Open("lee02");
    ASSERT_TRUE(one && two);

    sessions.EbsLauncher().SetProgram(dir.filePath("missing"));
    EXPECT_EQ(sessions.SetEBSStart(0, "kim01", 0x7F000001, 26000, false, *one), 0);
    EXPECT_TRUE(Shows(*one, "에스코트 브라우저 실행에 실패했습니다"));

    sessions.EbsLauncher().SetProgram(script);
    ASSERT_EQ(sessions.SetEBSStart(1, "kim01", 0x0A000001, 26000, true, *one), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(record); }, 10000));
    QFile args(record);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(
        args.readAll().trimmed(),
        CEbsLauncher::CommandLine("10.0.0.1", sessions.EbsLauncher().ServerId(), 26000, true, 1).toUtf8());
    // One browser at a time.
    EXPECT_EQ(sessions.SetEBSStart(0, "lee02", 0x7F000001, 26000, false, *two), 0);
    EXPECT_TRUE(Shows(*two, "에스코트 브라우저 실행에 실패했습니다"));
}

TEST_F(MediaWindowsTest, TheBrowsersEndReportEndsTheSessionWithAByeToThePeer)
{
    QTemporaryDir dir;
    const QString script = dir.filePath("TalvoraBrowser");
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\nsleep 30\n");
    }
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    sessions.EbsLauncher().SetProgram(script);
    CChattingDlg* window = Open("kim01");
    ASSERT_TRUE(window);
    window->OnEBSButton();
    window->SetHandleEBSAck(window->PeerInfo().m_uiEbsSSRC, "kim01", 0x7F000001, 26000, 1);
    ASSERT_TRUE(window->IsEBSOn());

    // The browser's end of the local link, as the browser plays it.
    QLocalSocket browser;
    browser.connectToServer(EbsMessengerServerName(sessions.EbsLauncher().ServerId()));
    ASSERT_TRUE(browser.waitForConnected(5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sessions.EbsLauncher().IsLinked(); }, 5000));
    sent.clear();
    const std::string end = CEbsCopyDataInfo::End().Encode();
    browser.write(end.data(), static_cast<qint64>(end.size()));
    browser.flush();

    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->IsEBSOn(); }, 5000));
    ASSERT_EQ(sent.size(), 1u);
    CSSByeMsg bye;
    ASSERT_TRUE(sessiontest::DecodeAs(sent[0], bye));
    EXPECT_EQ(bye.GetSessionFlag(), CSessionControl::SF_EBS);
    EXPECT_EQ(bye.GetCallKey(), window->PeerInfo().m_uiEbsSSRC);
}

} // namespace
