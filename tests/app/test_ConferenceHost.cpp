// What the conference window asks of the core, over the core's real media sessions: the voice port
// an invitation announces is the one the session has bound, and the voice key is the session's SSRC.
#include "SessionFakes.h"

#include "app/CConferenceHost.h"
#include "app/CMediaSessions.h"
#include "media/CAudioMixer.h"
#include "media/CRTPManager.h"

#include <QUdpSocket>

#include <gtest/gtest.h>

using namespace sessiontest;

namespace {

class ConferenceHostTest : public testing::Test
{
protected:
    static CSessionControl* Make(FakeContext& context)
    {
        // The sessions bind to the address they announce: loopback here.
        qputenv("TALVORA_LOCAL_IP", "127.0.0.1");
        auto* sessions = new CSessionControl(context, [](const Bytes&) { return 1; });
        qunsetenv("TALVORA_LOCAL_IP");
        return sessions;
    }

    FakeContext context;
    std::unique_ptr<CSessionControl> sessions{Make(context)};
    CConferenceHost& host = sessions->Conference();
};

TEST_F(ConferenceHostTest, VoicePortIsBoundWhenTheSessionIsMadeAndAnnouncedAsBound)
{
    // Another program holds the first port the conference would take.
    QUdpSocket taken;
    ASSERT_TRUE(taken.bind(QHostAddress::LocalHost, 0));
    const int first = taken.localPort() & ~1;
    QUdpSocket pair;
    if (first != taken.localPort()) {
        ASSERT_TRUE(pair.bind(QHostAddress::LocalHost, static_cast<quint16>(first)));
    }

    int port = first;
    ASSERT_TRUE(host.CreateAudioSession(1, port));
    EXPECT_GT(port, first);
    EXPECT_EQ(port % 2, 0);
    // The port is held from now on, before any voice runs: nobody else can take it.
    QUdpSocket probe;
    EXPECT_FALSE(probe.bind(QHostAddress::LocalHost, static_cast<quint16>(port)));
    // One media session at a time.
    int again = first;
    EXPECT_FALSE(host.CreateAudioSession(1, again));

    // The conference's voice key is the session's own SSRC; its text key a fresh one.
    std::uint32_t ssrc = 0, key = 0, text = 0;
    ASSERT_EQ(sessions->Media().AudioSession()->GetSSRC(ssrc), 1);
    ASSERT_EQ(host.AllocSSRC(5, CSessionControl::SF_AUDIO, key), 1);
    EXPECT_EQ(key, ssrc);
    ASSERT_EQ(host.AllocSSRC(5, CSessionControl::SF_TEXTCHAT, text), 1);

    host.DeleteAudioSession();
    EXPECT_EQ(sessions->Media().AudioSession(), nullptr);
    EXPECT_EQ(host.AllocSSRC(5, CSessionControl::SF_AUDIO, key), 0);
}

TEST_F(ConferenceHostTest, VolumesWithoutAMixerReadAsMissing)
{
    sessions->Media().SetMixerFactory([] { return std::unique_ptr<CAudioMixer>(); });
    bool created = true;
    EXPECT_FALSE(host.CreateAudioMixer(created));
    EXPECT_FALSE(created);
    EXPECT_EQ(host.GetMicVolume(), -1);
    EXPECT_EQ(host.GetWaveVolume(), -1);
}

} // namespace
