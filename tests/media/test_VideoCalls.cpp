// Video calls (type 3) between two sessions on loopback, each with a test-pattern camera: each side
// shows the other's picture.
#include "LoopbackUdp.h"
#include "media/CCameraSource.h"
#include "media/CH261Codec.h"
#include "media/CMediaNotify.h"
#include "media/CRTPManager.h"
#include "media/CVideoRenderer.h"
#include "media/CVideoWindow.h"
#include "media/SessionType.h"
#include "media/VideoFixtures.h"
#include "media/VideoRecorders.h"
#include "platform/camera/CTestPatternCamera.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

using namespace VideoFixtures;

namespace {

// One end of a call. The recorders are declared before the manager because it is built with their
// addresses; members are destroyed in reverse order, so the manager goes first and its pointers
// stay valid for its whole life.
struct Side
{
    RecordingNotify notify;
    RecordingWindow screen;
    RecordingWindow preview;
    CRTPManager manager{&notify, &screen, &preview, ST_VIDEO_CALL, 10, 4};
    // Both sides ask for the same port. OpenSession writes back the one it took, so the value is
    // the side's real port only after that call.
    int port = 22000;
};

// Describes the other party of a call. The caller hands the result to AddUser, which takes it
// over.
std::unique_ptr<CUserInfo> Peer(const char* id, int port)
{
    auto user = std::make_unique<CUserInfo>();
    user->SetID(id);
    user->SetIP("127.0.0.1");
    user->m_nPort = port;
    return user;
}

// How close a shown picture comes to any picture of the test pattern, taken through the same colour
// conversions without the coding.
double BestMatch(const CVideoImage& shown)
{
    // Which pattern picture was on screen depends on timing, so the highest PSNR over 400 pattern
    // pictures counts. The reference passes through the same renderer conversion, which leaves the
    // coding loss as the main difference.
    double best = 0;
    std::vector<uint8_t> bgr(CCameraDevice::kFrameBytes);
    VideoPicture source;
    source.width = kWidth;
    source.height = kHeight;
    source.yuv.resize(CCameraSource::kYuvBytes);
    // Needs no window or notifier, since Convert returns the image and nothing is drawn.
    const CVideoRenderer renderer(nullptr, nullptr, ST_VIDEO_CALL);
    for (int index = 0; index < 400; ++index) {
        CTestPatternCamera::Render(index, bgr.data());
        CCameraSource::ConvertRGB(bgr.data(), source.yuv.data());
        best =
            std::max(best, Psnr(shown.bgr.data(), renderer.Convert(source, 0).bgr.data(), shown.bgr.size()));
    }
    return best;
}

// The same for the luma plane of a decoded YUV 4:2:0 picture.
double BestLumaMatch(const uint8_t* luma)
{
    double best = 0;
    std::vector<uint8_t> bgr(CCameraDevice::kFrameBytes);
    std::vector<uint8_t> yuv(CCameraSource::kYuvBytes);
    for (int index = 0; index < 400; ++index) {
        CTestPatternCamera::Render(index, bgr.data());
        CCameraSource::ConvertRGB(bgr.data(), yuv.data());
        // Compares kLuma bytes, so the pointer has to cover one luma plane and the chroma is not
        // looked at.
        best = std::max(best, Psnr(luma, yuv.data(), kLuma));
    }
    return best;
}

// Chooses the camera that the sessions' codecs will open. The setting is static and outlives a
// test, so TearDown clears it; the sessions are locals of the test bodies and are gone by then.
class VideoCall : public testing::Test
{
protected:
    void SetUp() override { CH261Codec::Install("test-pattern"); }
    void TearDown() override { CRTPManager::SetVideoCodecFactory(nullptr); }
};

TEST_F(VideoCall, EachSideShowsTheOthersCamera)
{
    Side a;
    Side b;
    ASSERT_EQ(a.manager.OpenSession("127.0.0.1", a.port), 1);
    ASSERT_EQ(b.manager.OpenSession("127.0.0.1", b.port), 1);
    ASSERT_NE(a.port, b.port);
    ASSERT_EQ(a.manager.CreateChannels(), 1);
    ASSERT_EQ(b.manager.CreateChannels(), 1);
    ASSERT_EQ(a.manager.StartChannels(), 1);
    ASSERT_EQ(b.manager.StartChannels(), 1);
    // Each side needs the other's port, which is known only once both sessions are open. The
    // channels are already running when the peers are added.
    ASSERT_EQ(a.manager.AddUser(Peer("bob", b.port), 1), 1);
    ASSERT_EQ(b.manager.AddUser(Peer("alice", a.port), 1), 1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Waits until both sides have shown eight pictures. When the deadline passes first, the loop
    // just ends and the count check below fails the test.
    while ((a.screen.Count() < 8 || b.screen.Count() < 8) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    a.manager.CloseChannels();
    b.manager.CloseChannels();
    for (Side* side : {&a, &b}) {
        ASSERT_GE(side->screen.Count(), 8u);
        // The whole list is compared, so the camera must be reported exactly once, as connected.
        EXPECT_EQ(side->notify.ready, std::vector<int>{1});
        EXPECT_GT(side->preview.Count(), 0u);
        const CVideoImage shown = side->screen.Last();
        EXPECT_EQ(shown.x, 5);
        EXPECT_EQ(shown.y, 155);
        EXPECT_GT(BestMatch(shown), 28.0);
    }
}

// A side without a camera sends its one-byte packets; the other side consumes them and shows
// nothing, and both sessions close.
TEST_F(VideoCall, WithoutACameraNothingIsShownAndTheCallCloses)
{
    // Replaces the device set by the fixture, and has to come before the sessions create their
    // channels.
    CH261Codec::Install("no-such-camera");
    Side a;
    Side b;
    ASSERT_EQ(a.manager.OpenSession("127.0.0.1", a.port), 1);
    ASSERT_EQ(b.manager.OpenSession("127.0.0.1", b.port), 1);
    ASSERT_EQ(a.manager.CreateChannels(), 1);
    ASSERT_EQ(b.manager.CreateChannels(), 1);
    ASSERT_EQ(a.manager.StartChannels(), 1);
    ASSERT_EQ(b.manager.StartChannels(), 1);
    ASSERT_EQ(a.manager.AddUser(Peer("bob", b.port), 1), 1);
    ASSERT_EQ(b.manager.AddUser(Peer("alice", a.port), 1), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // The one-second keep-alive pause and the receiver's half-second pause are woken by the close.
    const auto closing = std::chrono::steady_clock::now();
    a.manager.CloseChannels();
    b.manager.CloseChannels();
    // The limit covers both closes together.
    EXPECT_LT(std::chrono::steady_clock::now() - closing, std::chrono::milliseconds(900));
    EXPECT_EQ(a.screen.Count(), 0u);
    EXPECT_EQ(b.screen.Count(), 0u);
    EXPECT_EQ(a.notify.ready, std::vector<int>{0});
}

// What a real call sends: every packet of one picture carries that picture's timestamp, the marker
// ends each picture, and the pictures' timestamps rise with the 90 kHz clock.
TEST_F(VideoCall, EachPictureOfTheStreamCarriesOneTimestamp)
{
    Side a;
    LoopbackUdp peer;
    ASSERT_GE(peer.fd, 0);
    ASSERT_EQ(a.manager.OpenSession("127.0.0.1", a.port), 1);
    ASSERT_EQ(a.manager.CreateChannels(), 1);
    ASSERT_EQ(a.manager.StartChannels(), 1);
    ASSERT_EQ(a.manager.AddUser(Peer("peer", peer.port), 1), 1);
    // The last entry is the picture still being collected. A packet with the marker completes it
    // and opens a new empty entry, so 21 entries mean 20 whole pictures.
    std::vector<std::vector<RtpPacketFields>> pictures(1);
    std::vector<std::uint8_t> datagram;
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::seconds(20);
    while (pictures.size() < 21 && std::chrono::steady_clock::now() < deadline) {
        // A wait without a packet leads back to the loop condition, so a silent sender cannot hold
        // the test past the deadline.
        if (!peer.Receive(datagram, 200))
            continue;
        const RtpPacketFields f = ParseRtpPacket(datagram);
        ASSERT_EQ(f.payloadType, 31);
        pictures.back().push_back(f);
        if (f.marker)
            pictures.emplace_back();
    }
    // Taken before the close, so that the time spent closing does not count as streaming time.
    const auto elapsed = std::chrono::steady_clock::now() - start;
    a.manager.CloseChannels();
    pictures.pop_back(); // unfinished
    ASSERT_GE(pictures.size(), 20u);
    size_t split = 0;
    // Sixteen bits wide like the RTP field, so the expected number wraps from 65535 to 0 with the
    // stream. It runs on across pictures, and a lost or reordered packet shows up as a mismatch.
    std::uint16_t sequence = pictures[0][0].sequence;
    for (size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE("picture " + std::to_string(i));
        split += pictures[i].size() > 1;
        for (const auto& packet : pictures[i]) {
            EXPECT_EQ(packet.timestamp, pictures[i][0].timestamp);
            EXPECT_EQ(packet.sequence, sequence++);
        }
        if (i > 0) {
            // The unsigned difference read as signed survives a wrap of the 32-bit timestamp: from
            // 0xFFFFFF00 to 0x00000100 it is 512, still positive.
            EXPECT_GT(static_cast<std::int32_t>(pictures[i][0].timestamp - pictures[i - 1][0].timestamp), 0);
        }
    }
    EXPECT_GT(split, 0u); // pictures of several packets were seen
    // 90 ticks of the 90 kHz clock are one millisecond, so a difference of 180000 ticks is 2000
    // ms.
    const double spanMs = (pictures.back()[0].timestamp - pictures[0][0].timestamp) / 90.0;
    const double wallMs = std::chrono::duration<double, std::milli>(elapsed).count();
    // The wall time also includes the wait for the first packet, and pictures do not arrive
    // evenly, hence the wide band of half to one and a half times.
    EXPECT_GT(spanMs, wallMs * 0.5);
    EXPECT_LT(spanMs, wallMs * 1.5);
}

// ffmpeg's own RTP receiver, given an SDP for payload type 31, decodes a real call's stream.
TEST_F(VideoCall, FfmpegReceivesACallsStream)
{
    if (std::system("ffmpeg -version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ffmpeg is not installed";
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("talvora-videocall-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // RTP conventionally uses an even port and RTCP the odd one above it, so the receiver needs
    // both free.
    const int port = FreeEvenPortPair();
    ASSERT_NE(port, 0);
    {
        // The inner block closes the file, which flushes it before ffmpeg reads it.
        std::ofstream sdp(dir / "in.sdp");
        sdp << "v=0\no=- 0 0 IN IP4 127.0.0.1\ns=call\nc=IN IP4 127.0.0.1\nt=0 0\n"
            << "m=video " << port << " RTP/AVP 31\na=rtpmap:31 H261/90000\n";
    }
    constexpr int kFrames = 30;
    // ffmpeg ends by itself after 30 pictures, and timeout bounds the wait if they never come.
    // Passthrough keeps it from repeating or dropping pictures to even out the rate, which would
    // upset the size check below.
    const std::string command = "timeout 40 ffmpeg -v error -y -protocol_whitelist file,udp,rtp -i " +
                                (dir / "in.sdp").string() + " -frames:v " + std::to_string(kFrames) +
                                " -fps_mode passthrough -f rawvideo -pix_fmt yuv420p " +
                                (dir / "out.yuv").string() + " </dev/null";
    std::atomic<bool> done{false};
    // A plain int is enough here: the thread writes it, and it is read after the join.
    int status = -1;
    std::thread receiver([&] {
        status = std::system(command.c_str());
        done = true;
    });
    // Waits up to 200 * 50 ms, or 10 seconds, for ffmpeg to bind its port, because packets sent
    // earlier would be lost. If the tool exits first, done ends the wait.
    for (int i = 0; i < 200 && !UdpPortBound(port) && !done; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Side a;
    ASSERT_EQ(a.manager.OpenSession("127.0.0.1", a.port), 1);
    ASSERT_EQ(a.manager.CreateChannels(), 1);
    ASSERT_EQ(a.manager.StartChannels(), 1);
    ASSERT_EQ(a.manager.AddUser(Peer("ffmpeg", port), 1), 1);
    // The call keeps sending until ffmpeg has its pictures. Closing before the join would cut off
    // its input.
    receiver.join();
    a.manager.CloseChannels();
    std::ifstream in(dir / "out.yuv", std::ios::binary);
    const std::vector<uint8_t> decoded{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    fs::remove_all(dir);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(decoded.size(), kFrames * kPicture);
    // The last of the 30 pictures starts after 29 whole ones, and its luma plane comes first.
    EXPECT_GT(BestLumaMatch(decoded.data() + (kFrames - 1) * kPicture), 28.0);
}

} // namespace
