// Outside check with the ffmpeg tool: its own RTP receiver, given an SDP for payload type 4 on
// loopback, decodes what one side of a call sends into the speech that went in. Skipped without
// ffmpeg.
#include "AudioSignal.h"
#include "LoopbackUdp.h"
#include "media/CRTPManager.h"
#include "media/SessionType.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

namespace fs = std::filesystem;

TEST(SpeechOutside, FfmpegReceivesAndDecodesACallsStream)
{
    if (std::system("ffmpeg -version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ffmpeg is not installed";
    const fs::path dir = fs::temp_directory_path() / ("talvora_speech_outside_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const auto speech = audio_signal::Speechlike(8000 * 3, 20000);
    audio_signal::WriteWav((dir / "in.wav").string(), speech);
    const int port = FreeEvenPortPair();
    ASSERT_NE(port, 0);
    {
        std::ofstream sdp(dir / "call.sdp");
        sdp << "v=0\no=- 0 0 IN IP4 127.0.0.1\ns=call\nc=IN IP4 127.0.0.1\nt=0 0\n"
            << "m=audio " << port << " RTP/AVP 4\na=rtpmap:4 G723/8000\n";
    }
    const std::string command = "timeout 30 ffmpeg -v error -y -protocol_whitelist file,udp,rtp -i " +
                                (dir / "call.sdp").string() + " -t 2.4 -f s16le -ar 8000 -ac 1 " +
                                (dir / "out.raw").string() + " </dev/null";
    std::atomic<bool> done{false};
    int status = -1;
    std::thread receiver([&] {
        status = std::system(command.c_str());
        done = true;
    });
    for (int i = 0; i < 200 && !UdpPortBound(port) && !done; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));

    CRTPManager call(nullptr, nullptr, nullptr, ST_AUDIO_CALL, 10, 4);
    int own = 34600;
    ASSERT_EQ(call.OpenSession("127.0.0.1", own), 1);
    call.m_strSoundDevice = "wav:" + (dir / "in.wav").string() + "|";
    ASSERT_EQ(call.CreateChannels(), 1);
    auto peer = std::make_unique<CUserInfo>();
    peer->SetID("ffmpeg");
    peer->SetIP("127.0.0.1");
    peer->m_nPort = port;
    ASSERT_EQ(call.AddUser(std::move(peer), 1), 1);
    ASSERT_EQ(call.StartChannels(), 1);
    receiver.join();
    call.CloseChannels();

    std::ifstream in(dir / "out.raw", std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    fs::remove_all(dir);
    ASSERT_EQ(status, 0);
    std::vector<std::int16_t> heard(bytes.size() / 2);
    std::memcpy(heard.data(), bytes.data(), heard.size() * 2);
    ASSERT_GT(heard.size(), 8000u * 2);
    // The tool's output starts with the first packet it took, which may lie a little after the
    // stream's start: the delay is searched both ways.
    int lag = 0, lead = 0;
    const double late = audio_signal::BestCorrelation(speech, heard, 2400, &lag, 1600, 8000);
    const double early = audio_signal::BestCorrelation(heard, speech, 2400, &lead, 1600, 8000);
    std::printf("ffmpeg: correlation %.3f (%d samples late) / %.3f (%d early)\n", late, lag, early, lead);
    EXPECT_GT(std::max(late, early), 0.5);
}

} // namespace
