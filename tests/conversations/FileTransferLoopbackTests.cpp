// Two transfer ends over loopback in one process, with the CSS exchange between them played by the
// test: the offer's port to the receiver, the Ack's port and NetworkState to the sender.
#include "FileTransferFixtures.h"

#include "conversations/CFileTransfer.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

#include <sys/resource.h>

using fttest::HostRecord;
using fttest::RawPeer;
using fttest::WaitUntil;

namespace {

constexpr std::uint32_t kKey = 0x12345678;

// A sender and a receiver of one transfer, each recording what it tells its host.
class TransferPair
{
public:
    // receiverWaits decides which end connects. The recorders are attached before either end does
    // anything, so that no notice is missed.
    explicit TransferPair(bool receiverWaits, std::uint32_t key = kKey) : m_waits(receiverWaits)
    {
        sender.SetKey(key);
        receiver.SetKey(key);
        fttest::Record(sender, senderHost);
        fttest::Record(receiver, receiverHost);
    }

    // The offer: files from the send folder, announced to the receiver.
    bool Offer(const std::vector<QString>& paths)
    {
        std::vector<CSendFileInfo> files;
        for (const QString& p : paths)
            files.push_back({QFileInfo(p).fileName(), p, {}, 0});
        sender.SetMode(CFileTransfer::kSending, sendDir.path());
        sender.SetLocal("demo1", "127.0.0.1");
        if (!sender.AddFiles(files))
            return false;
        // The port has to be known before the receiver is told its peer. A port of 0 means that
        // listening failed, which Offer reports at its end.
        const std::uint16_t port = sender.StartListen();
        offerPort = port;
        receiver.SetMode(CFileTransfer::kReceiving, receiveDir.path());
        receiver.SetLocal("demo2", "127.0.0.1", m_waits);
        // The offer names only the first file but gives the size of the whole set; the names of
        // the later files do not pass through here.
        receiver.SetFile(files.front().m_strFileName, sender.TotalSize());
        receiver.SetPeer("127.0.0.1", port, false);
        return port != 0;
    }
    // The user accepts; the Ack reaches the sender when the receiver sends it.
    bool AcceptAndAck()
    {
        // The result comes later, as an Accepted record whose flag tells success and whose port
        // goes to the sender. Without waiting for it there would be no port to pass on.
        receiver.ConnectToSender();
        if (!WaitUntil([&] { return receiverHost.Has(HostRecord::Accepted); }))
            return false;
        const HostRecord* accepted = receiverHost.First(HostRecord::Accepted);
        if (!accepted->flag)
            return false;
        sender.StartTransfer("127.0.0.1", static_cast<std::uint16_t>(accepted->port), m_waits);
        return true;
    }
    bool WaitBothClosed()
    {
        // Both ends must have closed before a test looks at records or files; one end can finish
        // while the other is still working.
        return WaitUntil(
            [&] { return senderHost.Has(HostRecord::Close) && receiverHost.Has(HostRecord::Close); });
    }

    // The folders are declared before the two ends, so they are destroyed after them and are not
    // removed while a transfer object still exists.
    QTemporaryDir sendDir;
    QTemporaryDir receiveDir;
    CFileTransfer sender;
    CFileTransfer receiver;
    std::uint16_t offerPort = 0;
    fttest::RecordingHost senderHost;
    fttest::RecordingHost receiverHost;

private:
    bool m_waits;
};

// The notices in order, without Accepted, which belongs to the connection and not to the files.
// Indexes into the raw records still count it.
std::vector<HostRecord::Kind> Kinds(const fttest::RecordingHost& host)
{
    std::vector<HostRecord::Kind> out;
    for (const HostRecord& r : host.records) {
        if (r.kind != HostRecord::Accepted)
            out.push_back(r.kind);
    }
    return out;
}

QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Both directions of connection: the receiver connects (its NetworkState 1), or it waits for the
// sender (NetworkState 2).
class FileTransferLoopback : public ::testing::TestWithParam<bool>
{
};

// The parameter is passed on as receiverWaits, so every TEST_P below runs once for each direction.
INSTANTIATE_TEST_SUITE_P(Directions, FileTransferLoopback, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "SenderConnects" : "ReceiverConnects"; });

TEST_P(FileTransferLoopback, ASetOfSmallFilesArrivesByteIdentical)
{
    TransferPair pair(GetParam());
    const QString folder = pair.sendDir.path();
    // A chunk shorter than 9988 bytes marks the end of a file, which is why a file of exactly 3 *
    // 9988 bytes needs an empty one. The sizes cover no data, one byte, a short last chunk, an
    // exact multiple and runs of more than ten chunks.
    const std::vector<QString> files = {
        fttest::MakeFile(folder, "보고서.txt", 30000, 1), // chunks 9988, 9988, 9988, 36
        fttest::MakeFile(folder, "empty.bin", 0, 2),
        fttest::MakeFile(folder, "exact.bin", 3 * 9988, 3), // ends with an empty chunk
        fttest::MakeFile(folder, "tens.bin", 25 * 9988 + 7, 4),
        // ends on chunk 10, whose acknowledgement comes while the next file starts
        fttest::MakeFile(folder, "eleven.bin", 10 * 9988 + 5, 6),
        fttest::MakeFile(folder, "one", 1, 5),
    };
    ASSERT_TRUE(pair.Offer(files));
    ASSERT_TRUE(pair.AcceptAndAck());
    ASSERT_TRUE(pair.WaitBothClosed());

    using K = HostRecord::Kind;
    // One Done for each of the six files, then a single Close after the last.
    EXPECT_EQ(Kinds(pair.senderHost),
              (std::vector<K>{K::Done, K::Done, K::Done, K::Done, K::Done, K::Done, K::Close}));
    EXPECT_TRUE(pair.senderHost.records[5].flag) << "the last notice is the whole transfer's";
    EXPECT_EQ(pair.senderHost.records[5].text.toStdString(), "one(0.00KB) 파일 전송을 완료 했습니다.");
    // The receiver reports its last file as ReceiveDone instead of Done; that is how its host
    // learns that the whole set is in.
    EXPECT_EQ(Kinds(pair.receiverHost),
              (std::vector<K>{K::Done, K::Done, K::Done, K::Done, K::Done, K::ReceiveDone, K::Close}));
    // Record 0 is Accepted, so the first file is at index 1. 30000 bytes are 29 whole KB with 304
    // bytes over.
    EXPECT_EQ(pair.receiverHost.records[1].text.toStdString(),
              "보고서.txt(29.00KB) 파일 수신을 완료 했습니다.");
    for (const QString& path : files) {
        const QString received = QDir(pair.receiveDir.path()).filePath(QFileInfo(path).fileName());
        EXPECT_TRUE(fttest::SameContents(path, received)) << received.toStdString();
    }
    EXPECT_EQ(FilesIn(pair.receiveDir.path()).size(), files.size());
    // BytesDone runs on over the files of a set and does not start again with each one.
    EXPECT_EQ(pair.receiver.BytesDone(), pair.sender.TotalSize());
}

TEST_P(FileTransferLoopback, ALargeFileArrivesByteIdentical)
{
    TransferPair pair(GetParam());
    // 268435456 bytes: 26875 full chunks and a last one of 7956 bytes.
    const QString file = fttest::MakeFile(pair.sendDir.path(), "large.bin", 256ull << 20, 7);
    ASSERT_TRUE(pair.Offer({file}));
    ASSERT_TRUE(pair.AcceptAndAck());
    ASSERT_TRUE(pair.WaitBothClosed());
    EXPECT_TRUE(pair.senderHost.Has(HostRecord::Done));
    EXPECT_TRUE(pair.receiverHost.Has(HostRecord::ReceiveDone));
    EXPECT_FALSE(pair.senderHost.Has(HostRecord::Cancel));
    EXPECT_TRUE(fttest::SameContents(file, QDir(pair.receiveDir.path()).filePath("large.bin")));
}

TEST_P(FileTransferLoopback, AnEmptyFileEndsAsDone)
{
    TransferPair pair(GetParam());
    // The total size is 0 here, so the end of the transfer cannot be found by counting bytes. The
    // file must still be created.
    ASSERT_TRUE(pair.Offer({fttest::MakeFile(pair.sendDir.path(), "nothing.txt", 0, 1)}));
    ASSERT_TRUE(pair.AcceptAndAck());
    ASSERT_TRUE(pair.WaitBothClosed());
    EXPECT_TRUE(pair.senderHost.Has(HostRecord::Done));
    EXPECT_TRUE(pair.receiverHost.Has(HostRecord::ReceiveDone));
    EXPECT_TRUE(QFileInfo::exists(QDir(pair.receiveDir.path()).filePath("nothing.txt")));
}

// Cancelling on either side leaves both cancelled and no part of the file in the receive folder.
TEST_P(FileTransferLoopback, CancelledMidwayOnEitherSide)
{
    for (const bool receiverCancels : {false, true}) {
        TransferPair pair(GetParam());
        // Large enough that the transfer is still running when the cancel comes.
        const QString file = fttest::MakeFile(pair.sendDir.path(), "big.bin", 256ull << 20, 9);
        ASSERT_TRUE(pair.Offer({file}));
        ASSERT_TRUE(pair.AcceptAndAck());
        // Waits until data has arrived, so the cancel comes in the middle of a file and there is
        // something to clean up.
        ASSERT_TRUE(WaitUntil([&] { return pair.receiver.BytesDone() > 0; }));
        (receiverCancels ? pair.receiver : pair.sender).EndTransfer();
        ASSERT_TRUE(pair.WaitBothClosed());
        for (const auto* host : {&pair.senderHost, &pair.receiverHost}) {
            EXPECT_TRUE(host->Has(HostRecord::Cancel)) << receiverCancels;
            EXPECT_FALSE(host->Has(HostRecord::ReceiveDone));
            // A Done with its flag set would announce the whole transfer as complete.
            for (const HostRecord& r : host->records)
                EXPECT_FALSE(r.kind == HostRecord::Done && r.flag);
        }
        // The flag of a Cancel record tells the direction, not who cancelled: true at the sender,
        // false at the receiver, in both rounds.
        EXPECT_TRUE(pair.senderHost.First(HostRecord::Cancel)->flag) << "sending";
        EXPECT_FALSE(pair.receiverHost.First(HostRecord::Cancel)->flag);
        EXPECT_EQ(pair.receiverHost.First(HostRecord::Cancel)->text.toStdString(),
                  "big.bin 파일 전송이 취소되었습니다.");
        EXPECT_TRUE(FilesIn(pair.receiveDir.path()).isEmpty());
    }
}

// A connection from another address than the peer's is closed unread; the peer's own still gets the
// file. The intruder is there first, on the port of the end that listens.
TEST_P(FileTransferLoopback, AForeignAddressIsRefused)
{
    const bool receiverWaits = GetParam();
    TransferPair pair(receiverWaits);
    const QString file = fttest::MakeFile(pair.sendDir.path(), "a.txt", 50000, 3);
    ASSERT_TRUE(pair.Offer({file}));
    RawPeer intruder;
    if (!receiverWaits) {
        ASSERT_TRUE(intruder.ConnectFrom("127.0.0.2", "127.0.0.1", pair.offerPort));
        ASSERT_TRUE(pair.AcceptAndAck());
    } else {
        // The steps of AcceptAndAck are written out here, because the intruder has to connect
        // after the receiver listens and before the sender is told the port.
        pair.receiver.ConnectToSender();
        ASSERT_TRUE(WaitUntil([&] { return pair.receiverHost.Has(HostRecord::Accepted); }));
        const auto port = static_cast<std::uint16_t>(pair.receiverHost.First(HostRecord::Accepted)->port);
        EXPECT_NE(port, pair.offerPort) << "a port that listens is not free";
        EXPECT_GE(port, CFileTransfer::kFirstPort);
        ASSERT_TRUE(intruder.ConnectFrom("127.0.0.2", "127.0.0.1", port));
        pair.sender.StartTransfer("127.0.0.1", port, true);
    }
    ASSERT_TRUE(pair.WaitBothClosed());
    // Being closed is not enough: the intruder must not have received a single byte, such as a
    // frame header.
    EXPECT_TRUE(intruder.WaitClosed());
    EXPECT_TRUE(intruder.buffer.empty()) << "the intruder got bytes";
    EXPECT_TRUE(pair.receiverHost.Has(HostRecord::ReceiveDone));
    EXPECT_TRUE(fttest::SameContents(file, QDir(pair.receiveDir.path()).filePath("a.txt")));
}

} // namespace
