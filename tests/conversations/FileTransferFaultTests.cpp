// One real end of a transfer against a peer of bare sockets: the frames on the wire, the pacing of
// the chunks, and the faults of a broken or hostile peer.
#include "FileTransferFixtures.h"

#include "conversations/CFileTransfer.h"
#include "conversations/CFileTransferFrame.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <thread>
#include <utility>

#include <poll.h>
#include <sys/resource.h>

using fttest::HostRecord;
using fttest::RawPeer;
using fttest::WaitUntil;

namespace {

using Bytes = std::vector<std::uint8_t>;

// True when no byte arrives within ms: a sender that should be waiting sends nothing.
bool Silent(RawPeer& peer, int ms)
{
    if (!peer.buffer.empty())
        return false;
    pollfd p{peer.fd, POLLIN, 0};
    return ::poll(&p, 1, ms) == 0;
}

// A real sender of one file and a bare receiver that connected to it.
class SenderFixture : public ::testing::Test
{
protected:
    bool Start(std::uint64_t size)
    {
        sender.SetKey(7);
        fttest::Record(sender, host);
        sender.SetMode(CFileTransfer::kSending, dir.path());
        sender.SetLocal("demo1", "127.0.0.1");
        file = fttest::MakeFile(dir.path(), "data.bin", size, 11);
        if (!sender.AddFiles({{"data.bin", file, {}, 0}}))
            return false;
        const std::uint16_t port = sender.StartListen();
        if (!port || !peer.Connect("127.0.0.1", port))
            return false;
        sender.StartTransfer("127.0.0.1", 24000, false);
        RawPeer::Frame header;
        return peer.Read(header) && header.header.type == ftframe::kFileHeader;
    }

    QTemporaryDir dir;
    QString file;
    CFileTransfer sender;
    fttest::RecordingHost host;
    RawPeer peer;
};

struct ChunkCase
{
    std::uint64_t size;
    std::vector<std::uint32_t> chunkSizes;
};

class ChunkTest : public SenderFixture, public ::testing::WithParamInterface<ChunkCase>
{
};

// The sender stops after every chunk whose number is a multiple of ten until that chunk is
// acknowledged; the others follow without waiting.
TEST_P(ChunkTest, ChunksAndAcknowledgements)
{
    ASSERT_TRUE(Start(GetParam().size));
    ASSERT_TRUE(peer.SendBytes(ftframe::ReadyFrame()));
    std::vector<std::uint32_t> sizes;
    RawPeer::Frame frame;
    while (peer.Read(frame) && frame.header.type == ftframe::kData) {
        EXPECT_EQ(frame.header.value, sizes.size());
        sizes.push_back(frame.header.length);
        const bool last = frame.header.length < ftframe::kMaxChunk;
        if (frame.header.value % 10 == 0 && !last) {
            EXPECT_TRUE(Silent(peer, 150)) << "chunk " << frame.header.value << " was not waited for";
            ASSERT_TRUE(peer.SendBytes(ftframe::EmptyFrame(ftframe::kAck, frame.header.value)));
        }
    }
    EXPECT_EQ(frame.header.type, ftframe::kFinished);
    EXPECT_EQ(sizes, GetParam().chunkSizes);
    ASSERT_TRUE(WaitUntil([&] { return host.Has(HostRecord::Close); }));
    ASSERT_TRUE(host.Has(HostRecord::Done));
    EXPECT_TRUE(host.First(HostRecord::Done)->flag);
}

std::vector<std::uint32_t> Chunks(int full, std::uint32_t last)
{
    std::vector<std::uint32_t> out(static_cast<std::size_t>(full), 9988);
    out.push_back(last);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Sizes, ChunkTest,
                         ::testing::Values(ChunkCase{30000, Chunks(3, 36)},   // only chunk 0 acknowledged
                                           ChunkCase{3 * 9988, Chunks(3, 0)}, // one more, empty chunk
                                           ChunkCase{25 * 9988 + 5, Chunks(25, 5)}, // waits at 0, 10 and 20
                                           ChunkCase{0, Chunks(0, 0)}));

TEST_F(SenderFixture, PacingIsHalfTheAcknowledgementsRoundTrip)
{
    ASSERT_TRUE(Start(5 * 9988));
    ASSERT_TRUE(peer.SendBytes(ftframe::ReadyFrame()));
    RawPeer::Frame frame;
    ASSERT_TRUE(peer.Read(frame));
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    ASSERT_TRUE(peer.SendBytes(ftframe::EmptyFrame(ftframe::kAck, 0)));
    ASSERT_TRUE(peer.Read(frame));
    EXPECT_EQ(frame.header.value, 1u);
    EXPECT_GE(sender.PacingMs(), 200);
    EXPECT_LE(sender.PacingMs(), CFileTransfer::kMaxPacingMs);
}

// A receiver that vanishes mid-transfer makes the socket's thread end the transfer; a transfer
// deleted at that moment waits for that thread before it lets go of the socket.
TEST(SenderLifetime, DeletedWhileItsSocketThreadEndsTheTransfer)
{
    QTemporaryDir dir;
    const QString file = fttest::MakeFile(dir.path(), "data.bin", 50 * 9988, 3);
    for (int round = 0; round < 20; ++round) {
        auto sender = std::make_unique<CFileTransfer>();
        sender->SetMode(CFileTransfer::kSending, dir.path());
        sender->SetLocal("demo1", "127.0.0.1");
        ASSERT_TRUE(sender->AddFiles({{"data.bin", file, {}, 0}}));
        const std::uint16_t port = sender->StartListen();
        RawPeer peer;
        ASSERT_TRUE(port && peer.Connect("127.0.0.1", port));
        sender->StartTransfer("127.0.0.1", 24000, false);
        RawPeer::Frame frame;
        ASSERT_TRUE(peer.Read(frame));
        ASSERT_TRUE(peer.SendBytes(ftframe::ReadyFrame()));
        ASSERT_TRUE(peer.Read(frame));
        ::close(std::exchange(peer.fd, -1));
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!sender->IsEnded() && std::chrono::steady_clock::now() < end)
            std::this_thread::yield();
        ASSERT_TRUE(sender->IsEnded());
        sender.reset();
    }
}

// A receiver that stops acknowledging ends the transfer as cancelled, never as sent.
TEST_F(SenderFixture, NoAcknowledgementEndsAsCancelled)
{
    sender.SetAckWaitMs(300);
    ASSERT_TRUE(Start(50000));
    ASSERT_TRUE(peer.SendBytes(ftframe::ReadyFrame()));
    RawPeer::Frame frame;
    ASSERT_TRUE(peer.Read(frame));
    ASSERT_TRUE(peer.Read(frame));
    EXPECT_EQ(frame.header.type, ftframe::kCancelled);
    ASSERT_TRUE(WaitUntil([&] { return host.Has(HostRecord::Close); }));
    EXPECT_TRUE(host.Has(HostRecord::Cancel));
    EXPECT_FALSE(host.Has(HostRecord::Done));
}

// A receiver that sends chunks, or disappears before it is ready, ends the transfer as cancelled.
TEST_F(SenderFixture, ABrokenReceiverEndsAsCancelled)
{
    ASSERT_TRUE(Start(50000));
    ASSERT_TRUE(peer.SendData(0, Bytes(10, 1)));
    ASSERT_TRUE(WaitUntil([&] { return host.Has(HostRecord::Close); }));
    EXPECT_TRUE(host.Has(HostRecord::Cancel));
    EXPECT_TRUE(peer.WaitClosed());
}

// A real receiver that connected to a bare sender.
class ReceiverFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        receiver.SetKey(9);
        fttest::Record(receiver, host);
        receiver.SetMode(CFileTransfer::kReceiving, dir.path());
        receiver.SetLocal("demo2", "127.0.0.1");
        receiver.SetFile("x.bin", 100000);
        receiver.SetPeer("127.0.0.1", peer.Listen(), false);
        receiver.ConnectToSender();
        ASSERT_TRUE(peer.Accept());
        ASSERT_TRUE(WaitUntil([&] { return host.Has(HostRecord::Accepted); }));
        ASSERT_TRUE(host.First(HostRecord::Accepted)->flag);
    }
    bool SendHeader(std::string_view name = "x.bin", std::uint32_t total = 100000)
    {
        RawPeer::Frame ready;
        return peer.SendBytes(ftframe::FileHeaderFrame(name, total)) && peer.Read(ready) &&
               ready.header.type == ftframe::kReady;
    }
    void ExpectCancelledWithNothingLeft()
    {
        ASSERT_TRUE(WaitUntil([&] { return host.Has(HostRecord::Close); }));
        EXPECT_TRUE(host.Has(HostRecord::Cancel));
        EXPECT_FALSE(host.Has(HostRecord::ReceiveDone));
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    }

    QTemporaryDir dir;
    CFileTransfer receiver;
    fttest::RecordingHost host;
    RawPeer peer;
};

struct BadStream
{
    const char* name;
    Bytes bytes;
};

Bytes DataFrame(std::uint32_t chunk, std::uint32_t length, std::size_t bodyBytes)
{
    Bytes frame(12 + bodyBytes, 0x5A);
    ftframe::EncodeHeader({ftframe::kData, length, chunk}, frame.data());
    return frame;
}

Bytes ShortFileHeader()
{
    Bytes frame(12 + 100, 0);
    ftframe::EncodeHeader({ftframe::kFileHeader, 100, 0}, frame.data());
    frame[12] = 'a';
    return frame;
}

class BadStreamTest : public ReceiverFixture, public ::testing::WithParamInterface<BadStream>
{
};

// Each stream ends the transfer as cancelled; the receiver answers with the cancelled frame and
// closes, and no file is left.
TEST_P(BadStreamTest, EndsAsCancelled)
{
    ASSERT_TRUE(peer.SendBytes(GetParam().bytes));
    ExpectCancelledWithNothingLeft();
    RawPeer::Frame frame;
    ASSERT_TRUE(peer.Read(frame));
    EXPECT_EQ(frame.header.type, ftframe::kCancelled);
    EXPECT_TRUE(peer.WaitClosed());
}

INSTANTIATE_TEST_SUITE_P(Streams, BadStreamTest,
                         ::testing::Values(BadStream{"DataBeforeHeader", DataFrame(0, 100, 100)},
                                           BadStream{"ShortFileHeader", ShortFileHeader()},
                                           BadStream{"AbsurdLength", DataFrame(0, 0x7FFFFFFF, 0)},
                                           BadStream{"LengthOverAChunk", DataFrame(0, 9989, 0)},
                                           BadStream{"NameOfDots", ftframe::FileHeaderFrame("..", 10)},
                                           BadStream{"NameOfAFolder",
                                                     ftframe::FileHeaderFrame("C:\\temp\\", 10)}),
                         [](const auto& info) { return std::string(info.param.name); });

// A sender that vanishes inside a file, between frames or inside one, leaves no part of it behind.
TEST_F(ReceiverFixture, APeerThatVanishesLeavesNoPartialFile)
{
    ASSERT_TRUE(SendHeader());
    ASSERT_TRUE(peer.SendBytes(DataFrame(0, 9988, 9988)));
    RawPeer::Frame ack;
    ASSERT_TRUE(peer.Read(ack));
    EXPECT_EQ(ack.header.type, ftframe::kAck);
    ASSERT_TRUE(peer.SendBytes(DataFrame(1, 9988, 500)));
    ASSERT_TRUE(WaitUntil([&] { return QDir(dir.path()).entryList(QDir::Files).size() == 1; }));
    ::shutdown(peer.fd, SHUT_RDWR);
    ExpectCancelledWithNothingLeft();
}

// Files received whole before the break stay; only the one cut short goes.
TEST_F(ReceiverFixture, FilesBeforeTheBreakStay)
{
    RawPeer::Frame ack;
    ASSERT_TRUE(SendHeader("first.txt", 200));
    ASSERT_TRUE(peer.SendBytes(DataFrame(0, 100, 100)));
    ASSERT_TRUE(peer.Read(ack));
    ASSERT_TRUE(SendHeader("second.txt", 200));
    ASSERT_TRUE(peer.SendBytes(DataFrame(0, 50, 50)));
    ASSERT_TRUE(peer.Read(ack));
    ::shutdown(peer.fd, SHUT_RDWR);
    ASSERT_TRUE(WaitUntil([&] { return host.Has(HostRecord::Close); }));
    EXPECT_TRUE(host.Has(HostRecord::Cancel));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"first.txt"});
    ASSERT_TRUE(host.Has(HostRecord::Done));
    EXPECT_EQ(host.First(HostRecord::Done)->text.toStdString(),
              "first.txt(0.00KB) 파일 수신을 완료 했습니다.");
}

struct FullDisk
{
    const char* name;
    std::uint32_t chunks;
    std::uint32_t lastLength; // of the chunk after them
    bool finish;              // the sender then says it has sent every byte
};

class FullDiskTest : public ReceiverFixture, public ::testing::WithParamInterface<FullDisk>
{
};

// A disk that fills ends the transfer instead of repeating the write, whether the disk refuses a
// block while chunks still arrive or only the last bytes once the sender has finished: a file that
// is not on the disk whole is never reported received. The file-size limit makes every write past
// 64 KiB fail as a full disk would.
TEST_P(FullDiskTest, EndsAsCancelled)
{
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    ASSERT_TRUE(SendHeader());
    const FullDisk& c = GetParam();
    bool sent = true;
    for (std::uint32_t chunk = 0; chunk < c.chunks && sent; ++chunk)
        sent = peer.SendBytes(DataFrame(chunk, 9988, 9988));
    if (sent)
        sent = peer.SendBytes(DataFrame(c.chunks, c.lastLength, c.lastLength));
    if (sent && c.finish)
        peer.SendBytes(ftframe::EmptyFrame(ftframe::kFinished));
    ASSERT_TRUE(WaitUntil([&] { return host.Has(HostRecord::Close); }));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    ExpectCancelledWithNothingLeft();
    ASSERT_TRUE(host.Has(HostRecord::Failure));
    EXPECT_TRUE(host.First(HostRecord::Failure)->text.startsWith("파일을 저장할 수 없습니다"));
}

INSTANTIATE_TEST_SUITE_P(Disks, FullDiskTest,
                         ::testing::Values(FullDisk{"WhileChunksArrive", 40, 9988, false},
                                           FullDisk{"AtTheLastBytes", 10, 100000 - 10 * 9988, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// A port of 127.0.0.1 that nobody listens on: bound, then closed.
std::uint16_t DeadPort()
{
    RawPeer probe;
    const std::uint16_t port = probe.Listen();
    return port;
}

TEST(FileTransferConnect, AReceiverThatCannotReachTheSenderRefuses)
{
    QTemporaryDir dir;
    CFileTransfer receiver;
    fttest::RecordingHost host;
    fttest::Record(receiver, host);
    receiver.SetMode(CFileTransfer::kReceiving, dir.path());
    receiver.SetLocal("demo2", "127.0.0.1");
    receiver.SetFile("x.bin", 10);
    receiver.SetPeer("127.0.0.1", DeadPort(), false);
    receiver.ConnectToSender();
    ASSERT_TRUE(WaitUntil([&] { return host.Has(HostRecord::Close); }));
    ASSERT_TRUE(host.Has(HostRecord::Accepted));
    EXPECT_FALSE(host.First(HostRecord::Accepted)->flag);
    EXPECT_FALSE(host.Has(HostRecord::ReceiveDone));
}

TEST(FileTransferConnect, ASenderThatCannotReachTheReceiverSaysSo)
{
    QTemporaryDir dir;
    CFileTransfer sender;
    fttest::RecordingHost host;
    fttest::Record(sender, host);
    sender.SetMode(CFileTransfer::kSending, dir.path());
    sender.SetLocal("demo1", "127.0.0.1");
    const QString file = fttest::MakeFile(dir.path(), "a.txt", 10, 1);
    ASSERT_TRUE(sender.AddFiles({{"a.txt", file, {}, 0}}));
    ASSERT_NE(sender.StartListen(), 0);
    sender.StartTransfer("127.0.0.1", DeadPort(), true);
    ASSERT_TRUE(WaitUntil([&] { return host.Has(HostRecord::Close); }));
    ASSERT_TRUE(host.Has(HostRecord::Failure));
    EXPECT_EQ(host.First(HostRecord::Failure)->text, "Socket Connecting fail");
    EXPECT_TRUE(host.Has(HostRecord::Cancel));
}

} // namespace

namespace {

// The frames announce sizes in 32 bits: a transfer of 4 GiB or more is refused before any offer.
TEST(FileTransferOffer, FourGibibytesAreRefused)
{
    QTemporaryDir dir;
    const auto sparse = [&](const QString& name, qint64 size) {
        QFile f(QDir(dir.path()).filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(size));
        return f.fileName();
    };
    const QString huge = sparse("huge.bin", 4ll << 30);
    const QString half = sparse("half.bin", 2ll << 30);
    const QString rest = sparse("rest.bin", (2ll << 30) - 1);
    CFileTransfer one;
    one.SetMode(CFileTransfer::kSending, dir.path());
    EXPECT_FALSE(one.AddFiles({{"huge.bin", huge, {}, 0}}));
    CFileTransfer sum;
    sum.SetMode(CFileTransfer::kSending, dir.path());
    EXPECT_FALSE(sum.AddFiles({{"half.bin", half, {}, 0}, {"half.bin", half, {}, 0}}));
    EXPECT_EQ(sum.TotalSize(), 0u);
    CFileTransfer fits;
    fits.SetMode(CFileTransfer::kSending, dir.path());
    EXPECT_TRUE(fits.AddFiles({{"half.bin", half, {}, 0}, {"rest.bin", rest, {}, 0}}));
    EXPECT_EQ(fits.TotalSize(), 0xFFFFFFFFu);
}

// A file that disappears between its header and the receiver's ready frame ends the transfer.
TEST_F(SenderFixture, AFileThatVanishedEndsTheTransfer)
{
    ASSERT_TRUE(Start(5000));
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(peer.SendBytes(ftframe::ReadyFrame()));
    ASSERT_TRUE(WaitUntil([&] { return host.Has(HostRecord::Close); }));
    ASSERT_TRUE(host.Has(HostRecord::Failure));
    EXPECT_EQ(host.First(HostRecord::Failure)->text.toStdString(), "전송할 파일을 열 수 없습니다");
    EXPECT_TRUE(host.Has(HostRecord::Cancel));
}

} // namespace
