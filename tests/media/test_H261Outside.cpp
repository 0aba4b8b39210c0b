// Outside checks with the ffmpeg tool: it decodes our H.261 pictures and our RTP stream, and our
// receiver decodes what its H.261 encoder and RTP muxer send. Loopback only; skipped without ffmpeg.
#include "media/H261Decoder.h"
#include "media/H261Depacketizer.h"
#include "media/H261Encoder.h"
#include "media/H261Packetizer.h"
#include "media/VideoFixtures.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace VideoFixtures;
namespace fs = std::filesystem;

namespace {

// The shell also returns a non-zero status when it cannot find the command, so a missing tool and
// a failing one both lead to a skip.
bool HaveFfmpeg()
{
    return std::system("ffmpeg -version >/dev/null 2>&1") == 0;
}

// Owns a scratch directory for one test and deletes it with its contents at scope end, also when
// an ASSERT returns early. The process id in the name keeps test processes running side by side
// apart.
struct TempDir
{
    fs::path path;
    TempDir()
    {
        path = fs::temp_directory_path() / ("talvora-h261-" + std::to_string(getpid()));
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

// A file that cannot be opened gives an empty vector, so the callers' size checks catch output
// that was never written.
std::vector<uint8_t> ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A UDP socket bound to 127.0.0.1 on a free port.
struct UdpSocket
{
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    int port = 0;
    UdpSocket()
    {
        // The zeroed address leaves the port at 0, which asks the system to choose a free one;
        // getsockname then reads back which it was.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    ~UdpSocket() { close(fd); }
};

// By convention RTP takes an even port and RTCP the odd one above it. The probing socket closes at
// the end of each pass, so the returned port is free for ffmpeg to bind.
int FreeEvenPort()
{
    for (;;) {
        UdpSocket s;
        if (s.port % 2 == 0 && s.port < 65000)
            return s.port;
    }
}

// Builds the fixed 12-byte RTP header in network byte order, followed by the payload.
std::vector<uint8_t> RtpPacket(const std::vector<uint8_t>& payload, bool marker, uint16_t seq, uint32_t ts)
{
    std::vector<uint8_t> p(12 + payload.size());
    // Version 2 with no padding, extension or contributing sources, so the payload starts right at
    // byte 12.
    p[0] = 0x80;
    // The marker shares this byte with payload type 31, H.261: a picture's last packet has 0x9F
    // here, the others 0x1F.
    p[1] = static_cast<uint8_t>((marker ? 0x80 : 0) | 31);
    p[2] = static_cast<uint8_t>(seq >> 8);
    p[3] = static_cast<uint8_t>(seq);
    // Most significant byte first: timestamp 9000 (0x2328) becomes 00 00 23 28.
    for (int i = 0; i < 4; ++i)
        p[4 + i] = static_cast<uint8_t>(ts >> (24 - 8 * i));
    // The SSRC is the same in every packet, so the receiver sees one continuous source.
    p[8] = 0x12;
    p[9] = 0x34;
    p[10] = 0x56;
    p[11] = 0x78;
    std::copy(payload.begin(), payload.end(), p.begin() + 12);
    return p;
}

TEST(H261Outside, FfmpegDecodesOurPictures)
{
    if (!HaveFfmpeg())
        GTEST_SKIP() << "ffmpeg is not installed";
    TempDir dir;
    H261Encoder encoder;
    std::vector<std::vector<uint8_t>> sources;
    {
        // The inner scope closes the stream, and so flushes the file, before ffmpeg reads it.
        std::ofstream out(dir.path / "ours.h261", std::ios::binary);
        for (int frame = 0; frame < 10; ++frame) {
            sources.push_back(MovingPattern(frame));
            H261CodedPicture coded;
            encoder.Encode(sources.back().data(), coded);
            // Going through packets and back puts the packetizer's bit offsets under test along
            // with the encoder.
            const auto bits = Reassemble(H261Packetizer::Packetize(coded, true));
            out.write(reinterpret_cast<const char*>(bits.data()), static_cast<std::streamsize>(bits.size()));
        }
    }
    // Passthrough stops ffmpeg from repeating or dropping pictures to suit a frame rate, so output
    // picture i belongs to source i.
    const std::string command = "ffmpeg -v error -y -f h261 -i " + (dir.path / "ours.h261").string() +
                                " -fps_mode passthrough -f rawvideo -pix_fmt yuv420p " +
                                (dir.path / "out.yuv").string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto decoded = ReadAll(dir.path / "out.yuv");
    // Ten pictures of 38016 bytes each; a lost picture would shift all later comparisons.
    ASSERT_EQ(decoded.size(), sources.size() * kPicture);
    for (size_t i = 0; i < sources.size(); ++i)
        EXPECT_GT(Psnr(decoded.data() + i * kPicture, sources[i].data(), kLuma), 32.0) << i;
}

TEST(H261Outside, FfmpegReceivesOurRtpStream)
{
    if (!HaveFfmpeg())
        GTEST_SKIP() << "ffmpeg is not installed";
    TempDir dir;
    const int port = FreeEvenPort();
    {
        std::ofstream sdp(dir.path / "in.sdp");
        // Bare RTP does not describe itself, so this session description tells ffmpeg the port,
        // the payload type and the 90 kHz clock.
        sdp << "v=0\no=- 0 0 IN IP4 127.0.0.1\ns=test\nc=IN IP4 127.0.0.1\nt=0 0\n"
            << "m=video " << port << " RTP/AVP 31\na=rtpmap:31 H261/90000\n";
    }
    // The whitelist lets a description read from a file open network protocols. ffmpeg exits by
    // itself after 40 pictures, and the timeout bounds the wait if they never come.
    const std::string command = "timeout 30 ffmpeg -v error -y -protocol_whitelist file,udp,rtp -i " +
                                (dir.path / "in.sdp").string() +
                                " -frames:v 40 -fps_mode passthrough -f rawvideo -pix_fmt yuv420p " +
                                (dir.path / "out.yuv").string() + " </dev/null";
    std::atomic<bool> done{false};
    int status = -1;
    std::thread receiver([&] {
        status = std::system(command.c_str());
        done = true;
    });
    // The same picture is sent throughout, so the output can be judged without knowing at which
    // picture ffmpeg began to listen.
    const auto source = MovingPattern(3);
    H261Encoder encoder;
    UdpSocket sender;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(static_cast<uint16_t>(port));
    uint16_t seq = 1;
    // Sending goes on until ffmpeg has enough, since early packets may go out before its port is
    // open. 600 pictures at 50 ms last about as long as the 30-second timeout.
    for (uint32_t picture = 0; !done && picture < 600; ++picture) {
        H261CodedPicture coded;
        encoder.Encode(source.data(), coded);
        const auto packets = H261Packetizer::Packetize(coded, true);
        for (size_t i = 0; i < packets.size(); ++i) {
            const auto rtp = RtpPacket(packets[i], i + 1 == packets.size(), seq++, picture * 9000);
            sendto(sender.fd, rtp.data(), rtp.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The join comes before the assertions: it makes status valid to read, and an ASSERT returning
    // with the thread still joinable would end the whole process.
    receiver.join();
    ASSERT_EQ(status, 0);
    const auto decoded = ReadAll(dir.path / "out.yuv");
    ASSERT_EQ(decoded.size(), 40 * kPicture);
    // The first pictures may begin in mid-stream; background fill has repaired the last one.
    EXPECT_GT(Psnr(decoded.data() + 39 * kPicture, source.data(), kLuma), 32.0);
}

TEST(H261Outside, WeReceiveFfmpegsRtpStream)
{
    if (!HaveFfmpeg())
        GTEST_SKIP() << "ffmpeg is not installed";
    TempDir dir;
    // Bound before ffmpeg starts, so its first packets wait in the socket buffer instead of being
    // lost.
    UdpSocket socket;
    const std::string source = "testsrc=size=176x144:rate=10";
    // The -re option paces the sender in real time: 3 seconds at 10 pictures a second give 30
    // pictures.
    const std::string command = "timeout 30 ffmpeg -v error -re -f lavfi -i " + source +
                                " -t 3 -c:v h261 -b:v 1M -f_strict experimental -f rtp rtp://127.0.0.1:" +
                                std::to_string(socket.port) + " >/dev/null </dev/null";
    std::atomic<bool> done{false};
    int status = -1;
    std::thread sender([&] {
        status = std::system(command.c_str());
        done = true;
    });
    H261Depacketizer depacketizer;
    H261Decoder decoder;
    std::vector<std::pair<uint32_t, VideoPicture>> pictures;
    std::vector<uint8_t> buffer(2048);
    uint32_t firstTimestamp = 0;
    bool first = true;
    for (;;) {
        pollfd p{socket.fd, POLLIN, 0};
        // The loop ends only when ffmpeg has exited and 500 ms pass with no packet, so what is
        // still in the socket buffer is read first.
        if (poll(&p, 1, 500) <= 0) {
            if (done)
                break;
            continue;
        }
        const ssize_t got = recv(socket.fd, buffer.data(), buffer.size(), 0);
        // Skips datagrams shorter than an RTP header and other payload types; the mask removes the
        // marker bit before the comparison.
        if (got < 12 || (buffer[1] & 0x7F) != 31)
            continue;
        const uint16_t seq = static_cast<uint16_t>(buffer[2] << 8 | buffer[3]);
        // The first byte is widened to unsigned before the shift, because a value of 0x80 or more
        // moved up 24 bits would not fit a signed int.
        const uint32_t ts =
            static_cast<uint32_t>(buffer[4]) << 24 | buffer[5] << 16 | buffer[6] << 8 | buffer[7];
        // An RTP stream may start at any timestamp, so times are kept relative to the first
        // packet. The unsigned subtraction stays right across a wrap.
        if (first)
            firstTimestamp = ts;
        first = false;
        // The low four bits count the contributing sources, 4 bytes each: none gives a 12-byte
        // header, two give 20.
        const size_t header = 12 + 4 * (buffer[0] & 0x0F);
        depacketizer.AddPacket(buffer.data() + header, static_cast<size_t>(got) - header, buffer[1] & 0x80,
                               seq);
        for (const auto& bits : depacketizer.TakePictures()) {
            VideoPicture out;
            if (decoder.Decode(bits, out))
                pictures.emplace_back(ts - firstTimestamp, std::move(out));
        }
    }
    sender.join();
    ASSERT_EQ(status, 0);
    // Five of the 30 pictures may be missing; matching by timestamp below keeps the rest paired
    // with their sources.
    ASSERT_GE(pictures.size(), 25u);
    // Compare with the source pictures the tool generates, by the RTP timestamp's picture number.
    const std::string raw = "ffmpeg -v error -y -f lavfi -i " + source +
                            " -t 3 -f rawvideo -pix_fmt yuv420p " + (dir.path / "source.yuv").string();
    ASSERT_EQ(std::system(raw.c_str()), 0);
    const auto frames = ReadAll(dir.path / "source.yuv");
    for (const auto& [ts, picture] : pictures) {
        // At 90 kHz and 10 pictures a second one picture lasts 9000 ticks, so a relative timestamp
        // of 27000 is source picture 3.
        const size_t index = ts / 9000;
        // Requires the whole source picture to lie inside the file before Psnr reads it.
        ASSERT_LT((index + 1) * kPicture, frames.size() + 1);
        ASSERT_EQ(picture.width, kWidth);
        EXPECT_GT(Psnr(picture.Y(), frames.data() + index * kPicture, kLuma), 25.0) << index;
    }
}

} // namespace
