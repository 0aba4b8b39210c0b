// The transfer window: what it shows, what it tells its host, and the commands a user reaches.
#include "FileTransferFixtures.h"

#include "conversations/CFileTransferDlg.h"
#include "conversations/CFileTransferDlgList.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <thread>

using fttest::HostRecord;
using fttest::RawPeer;
using fttest::WaitUntil;

namespace {

// Runs f on the first modal dialog or pop-up menu that opens.
void OnNextModal(std::function<void(QWidget*)> f)
{
    // The timer lives on the heap because it has to outlast this call: the caller goes on to open
    // a dialog or menu that blocks, and the timer then ticks inside that nested event loop.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, f] {
        // A pop-up menu does not count as a modal widget, so the second query is what finds menus.
        // With neither open, the tick does nothing and the next one looks again.
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            w = QApplication::activePopupWidget();
        if (!w)
            return;
        // Stopped before f runs, since f may process events itself and a further tick would call
        // it a second time. Deletion is deferred because this lambda, with its copy of f, belongs
        // to the timer's own connection.
        timer->stop();
        timer->deleteLater();
        f(w);
    });
    timer->start();
}

// Fixture for tests of one window. Host, peer and folder are members, so they outlive the windows,
// which the test bodies hold as locals. Sending prepares the window in a fixed order: files first,
// then the listening port, then the peer's connection, and the transfer last.
class FileTransferDlgTest : public ::testing::Test
{
protected:
    // A sending window for the files, listening, with a bare receiver connected to it.
    std::unique_ptr<CFileTransferDlg> Sending(const std::vector<QString>& paths, std::uint32_t key = 5)
    {
        auto dlg = std::make_unique<CFileTransferDlg>(host);
        dlg->SetMode(CFileTransfer::kSending, dir.path());
        dlg->SetKey(key);
        dlg->SetLocal("demo1", "127.0.0.1");
        std::vector<CSendFileInfo> files;
        for (const QString& p : paths)
            files.push_back({QFileInfo(p).fileName(), p, {}, 0});
        // EXPECT rather than ASSERT here and below, because ASSERT can only return from a function
        // of type void.
        EXPECT_EQ(dlg->AddFiles(files), 1);
        const std::uint16_t port = dlg->StartListen();
        // The kernel completes this connection from the listen queue, so the blocking connect
        // returns although no event loop is running on this thread.
        EXPECT_TRUE(peer.Connect("127.0.0.1", port));
        dlg->Place({0, 0, 320, 50});
        dlg->StartTransfer("127.0.0.1", 24000, false);
        return dlg;
    }

    QTemporaryDir dir;
    fttest::RecordingHost host;
    RawPeer peer;
};

TEST_F(FileTransferDlgTest, SeveralFilesShowTheirPlaceInTheName)
{
    // The long name has 21 characters. The label keeps the first 13, "abcdefghijklm", then adds
    // ".." and the place "(1/3)", which makes 20. FileName still gives the name uncut.
    const auto dlg =
        Sending({fttest::MakeFile(dir.path(), "abcdefghijklmnopq.txt", 10, 1),
                 fttest::MakeFile(dir.path(), "b.txt", 10, 2), fttest::MakeFile(dir.path(), "c.txt", 10, 3)});
    EXPECT_EQ(dlg->TotalSize(), 30u);
    EXPECT_EQ(dlg->FileName(), "abcdefghijklmnopq.txt");
    RawPeer::Frame header;
    ASSERT_TRUE(peer.Read(header));
    // Read blocks without running Qt events, so anything the window does through this thread's
    // event loop gets its turn only in this wait.
    ASSERT_TRUE(WaitUntil([&] { return dlg->NameLabelText() == "abcdefghijklm..(1/3)"; }));
    EXPECT_EQ(dlg->FileNameText(), "abcdefghijklm..(1/3)");
    // The peer has not sent its ready frame, so no chunk has gone out and the count stands at
    // zero.
    EXPECT_EQ(dlg->SizeLabelText(), "0");
}

// The window in the middle of a transfer: the sender waits for the acknowledgement of chunk 10.
TEST_F(FileTransferDlgTest, ProgressWhileSending)
{
    // At 9988 bytes a chunk, 200000 bytes make 20 full chunks and a last one of 240.
    const auto dlg = Sending({fttest::MakeFile(dir.path(), "보고서.hwp", 200000, 4)});
    RawPeer::Frame frame;
    ASSERT_TRUE(peer.Read(frame));
    ASSERT_TRUE(peer.SendBytes(ftframe::ReadyFrame()));
    ASSERT_TRUE(peer.Read(frame));
    // Acknowledging chunk 0 releases chunks 1 to 10. With chunk 0 that is 11 chunks, or 109868
    // bytes. Chunk 10 is never acknowledged, so the count stays there and the values checked below
    // hold still.
    ASSERT_TRUE(peer.SendBytes(ftframe::EmptyFrame(ftframe::kAck, 0)));
    ASSERT_TRUE(WaitUntil([&] { return dlg->Transfer().BytesDone() == 11 * 9988; }));
    // Lets the clock move past the start time, so that OnTimer has an elapsed time above zero for
    // the speed in the tooltip.
    while (CFileTransfer::NowMs() == dlg->Transfer().StartTimeMs())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    dlg->OnTimer();
    // 109868 / 1024 is 107.29, shown as whole kilobytes with the decimals at zero.
    EXPECT_EQ(dlg->SizeLabelText(), "107.00KB");
    EXPECT_EQ(dlg->NameLabelText(), "보고서.hwp");
    // The bar counts in thousandths: 109868 * 1000 / 200000 is 549.34, cut to 549.
    EXPECT_EQ(dlg->ProgressPos(), 549);
    EXPECT_TRUE(dlg->toolTip().startsWith("속 도 : ")) << dlg->toolTip().toStdString();

    dlg->show();
    // Saving an image does not create missing folders. The macro must be a string literal, as it
    // is joined to the file name at compile time.
    QDir().mkpath(TALVORA_SCREENS_DIR);
    EXPECT_TRUE(dlg->grab().save(QStringLiteral(TALVORA_SCREENS_DIR "/file_transfer_sending.png")));
}

TEST_F(FileTransferDlgTest, ACancelledFileDialogOnlyCloses)
{
    CFileTransferDlg dlg(host);
    dlg.SetMode(CFileTransfer::kSending, dir.path());
    // Set up before ChooseFile, which does not return until the dialog has closed.
    OnNextModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    EXPECT_EQ(dlg.ChooseFile(), 0);
    ASSERT_TRUE(WaitUntil([&] { return host.Has(HostRecord::Close); }));
    // Close is the sole record: giving up the dialog reports neither a cancel nor a failure.
    ASSERT_EQ(host.records.size(), 1u);
}

TEST_F(FileTransferDlgTest, AChosenFileIsTheTransfer)
{
    const QString file = fttest::MakeFile(dir.path(), "chosen.txt", 5000, 1);
    CFileTransferDlg dlg(host);
    dlg.SetMode(CFileTransfer::kSending, dir.path());
    // The user types the file's path and presses Enter.
    OnNextModal([file](QWidget* w) {
        // The object name of the line edit inside Qt's own file dialog; a native platform dialog
        // would have no such child.
        auto* name = w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(file);
        QTest::keyClick(name, Qt::Key_Return);
    });
    ASSERT_EQ(dlg.ChooseFile(), 1);
    EXPECT_EQ(dlg.TotalSize(), 5000u);
    EXPECT_EQ(dlg.FileNameText(), "chosen.txt");
    // 5000 / 1024 is 4.88, and the fraction is dropped, not rounded.
    EXPECT_EQ(dlg.SizeText(), "4.00KB");
}

// Opens the window's pop-up menu as a right click does and picks the item with that text.
void PickFromMenu(CFileTransferDlg& dlg, const QString& text)
{
    OnNextModal([text](QWidget* w) {
        auto* menu = qobject_cast<QMenu*>(w);
        for (QAction* a : menu->actions()) {
            if (a->text() == text) {
                // Making the item active lets the Return key trigger it, with no need to work out
                // where it lies on the screen.
                menu->setActiveAction(a);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        // With no matching text the menu is closed, so the test goes on to fail at its own checks
        // instead of waiting on an open menu.
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, {10, 10}, dlg.mapToGlobal(QPoint(10, 10)));
    // sendEvent delivers at once on this thread, so the watcher for the menu has to be waiting
    // already.
    QApplication::sendEvent(&dlg, &event);
}

// Stands in for the desktop's file manager. QDesktopServices calls the slot by its name, which
// takes Q_OBJECT and the moc output included at the end of the file.
class UrlRecorder : public QObject
{
    Q_OBJECT
public slots:
    void Open(const QUrl& url) { urls.push_back(url); }

public:
    std::vector<QUrl> urls;
};

TEST_F(FileTransferDlgTest, TheMenuOpensTheReceiveFolderAndCancels)
{
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler("file", &recorder, "Open");
    CFileTransferDlg dlg(host);
    dlg.SetMode(CFileTransfer::kReceiving, dir.path());
    dlg.SetFile("x.txt", 10);
    dlg.Place({0, 0, 300, 50});
    PickFromMenu(dlg, "받은 파일 폴더 열기");
    // The handler is registered for the whole process. It is removed before the first ASSERT,
    // whose early return would otherwise leave it pointing at a destroyed recorder.
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(recorder.urls.size(), 1u);
    EXPECT_EQ(recorder.urls.front(), QUrl::fromLocalFile(dir.path()));

    PickFromMenu(dlg, "전송 취소");
    ASSERT_TRUE(WaitUntil([&] { return host.Has(HostRecord::Close); }));
    EXPECT_TRUE(dlg.Transfer().IsEnded());
}

TEST_F(FileTransferDlgTest, EscapeCancels)
{
    CFileTransferDlg dlg(host);
    dlg.SetMode(CFileTransfer::kReceiving, dir.path());
    QTest::keyClick(&dlg, Qt::Key_Escape);
    ASSERT_TRUE(WaitUntil([&] { return host.Has(HostRecord::Close); }));
}

// Two offers at once between the same two windows: each acceptance, notice and close carries its own
// key, and each file reaches the window of its own offer.
TEST(FileTransferDlgList, TwoOffersAtOnceKeepTheirOwnKeys)
{
    QTemporaryDir sendDir, receiveDir;
    fttest::RecordingHost senderHost, receiverHost;
    CFileTransferDlgList senders, receivers;
    // A window's Close takes it out of its list, so an empty list later means that all its windows
    // have closed.
    senderHost.onClose = [&](std::uint32_t key) { senders.Remove(key); };
    receiverHost.onClose = [&](std::uint32_t key) { receivers.Remove(key); };
    const std::uint32_t keys[] = {0xAAAA0001, 0xBBBB0002};
    // 70000 bytes are 7 full chunks and 84 bytes, 90000 are 9 and 108. Chunk numbers stay below
    // 10, so only chunk 0 of each file holds the sender up for an acknowledgement.
    std::map<std::uint32_t, QString> files = {
        {keys[0], fttest::MakeFile(sendDir.path(), "first.bin", 70000, 1)},
        {keys[1], fttest::MakeFile(sendDir.path(), "second.bin", 90000, 2)}};
    for (const std::uint32_t key : keys) {
        auto sender = std::make_unique<CFileTransferDlg>(senderHost);
        sender->SetMode(CFileTransfer::kSending, sendDir.path());
        sender->SetKey(key);
        sender->SetLocal("demo1", "127.0.0.1");
        ASSERT_EQ(sender->AddFiles({{QFileInfo(files[key]).fileName(), files[key], {}, 0}}), 1);
        const std::uint16_t port = sender->StartListen();
        auto receiver = std::make_unique<CFileTransferDlg>(receiverHost);
        receiver->SetMode(CFileTransfer::kReceiving, receiveDir.path());
        // Both ends of an offer carry the same key, though each sits in its own list.
        receiver->SetKey(key);
        receiver->SetLocal("demo2", "127.0.0.1");
        receiver->SetFile(QFileInfo(files[key]).fileName(), sender->TotalSize());
        receiver->SetPeer("127.0.0.1", port, false);
        // The lists own the windows from here on; later steps reach them through Find.
        senders.AddListItem(std::move(sender));
        receivers.AddListItem(std::move(receiver));
    }
    // The later offer is accepted first.
    for (const std::uint32_t key : {keys[1], keys[0]}) {
        receivers.Find(key)->ConnectToSender();
        ASSERT_TRUE(WaitUntil([&] {
            for (const HostRecord& r : receiverHost.records) {
                // The key is compared as well as the kind: in the second round the first offer's
                // Accepted record is already there.
                if (r.kind == HostRecord::Accepted && r.key == key)
                    return true;
            }
            return false;
        }));
        const HostRecord* accepted = nullptr;
        for (const HostRecord& r : receiverHost.records)
            accepted = r.kind == HostRecord::Accepted && r.key == key ? &r : accepted;
        ASSERT_TRUE(accepted->flag);
        // The pointer into records is used before events run again, as a new record could move the
        // vector's storage.
        senders.Find(key)->StartTransfer("127.0.0.1", static_cast<std::uint16_t>(accepted->port), false);
    }
    ASSERT_TRUE(WaitUntil([&] { return senders.Items().empty() && receivers.Items().empty(); }));
    for (const std::uint32_t key : keys) {
        int done = 0, received = 0;
        for (const HostRecord& r : senderHost.records)
            done += r.kind == HostRecord::Done && r.flag && r.key == key;
        for (const HostRecord& r : receiverHost.records)
            received += r.kind == HostRecord::ReceiveDone && r.key == key &&
                        r.text.startsWith(QFileInfo(files[key]).fileName());
        // Exactly one for each key: zero would mean a lost notice or one sent under the other key,
        // two a repeated one.
        EXPECT_EQ(done, 1) << std::hex << key;
        EXPECT_EQ(received, 1) << std::hex << key;
        EXPECT_TRUE(fttest::SameContents(files[key],
                                         QDir(receiveDir.path()).filePath(QFileInfo(files[key]).fileName())));
    }
    EXPECT_FALSE(senderHost.Has(HostRecord::Cancel));
    EXPECT_FALSE(receiverHost.Has(HostRecord::Cancel));
}

} // namespace

#include "FileTransferDlgTests.moc"
