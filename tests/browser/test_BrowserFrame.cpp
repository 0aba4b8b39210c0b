// The browser's window in this process: start-up, controls, favourites, the hand-over and what the
// peer's messages do, with a raw socket playing the peer.
#include "browser/CAddressBar.h"
#include "browser/CFavoriteView.h"
#include "browser/CFavoriteWnd.h"
#include "browser/CHideSplitter.h"
#include "browser/CHoverButton.h"
#include "browser/CInternetShortcut.h"
#include "browser/CMainFrame.h"
#include "browser/CMainToolBar.h"
#include "browser/CMorvaneBrowserView.h"
#include "tests/browser/BrowserProcess.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using browsertest::WaitFor;

CEbsStartInfo Start(const QString& text)
{
    return CEbsStartInfo::Parse(text.toStdString());
}

// The ASSERT returns from this helper alone: the calling test is marked failed but runs on.
// Missing parent folders are made first, so "/News/same.url" creates both the root and News.
void WriteShortcut(const QString& path, const QString& address)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(CInternetShortcut::Write(path, address));
}

TEST(BrowserFrame, OpensWithoutStartTextAsAListeningSlave)
{
    QTemporaryDir dir;
    // Declared after dir, so the frame is destroyed before its favourites folder is removed.
    CMainFrame frame;
    frame.OnCreate(Start(""), dir.filePath("Favorites"));
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Talvora Browser"));
    EXPECT_EQ(frame.size(), QSize(800, 600));
    EXPECT_FALSE(frame.FavoritesShown());
    EXPECT_FALSE(frame.FavoriteWnd()->isVisible());
    EXPECT_FALSE(frame.IsMaster());
    EXPECT_TRUE(frame.Link().IsListen());
    EXPECT_NE(frame.Link().ListenPort(), 0); // port 0: any port
}

TEST(BrowserFrame, ControlsAreLaidOutAcrossTheFrame)
{
    QTemporaryDir dir;
    CMainFrame frame;
    frame.OnCreate(Start(""), dir.filePath("Favorites"));
    // The rectangles below hold for this width alone: 65 left of the box, 650 for the box and 85
    // for the button make 800.
    ASSERT_EQ(frame.AddressBar()->width(), 800);
    EXPECT_EQ(frame.AddressBar()->AddressBox()->geometry(), QRect(65, 0, 650, 24));
    EXPECT_EQ(frame.AddressBar()->MasterButton()->geometry(), QRect(715, 0, 85, 24));
    EXPECT_EQ(frame.ToolBar()->actions().size(), 8);

    // A hidden favourites pane comes back with the width it had.
    frame.OnToggleFavorites();
    ASSERT_TRUE(frame.FavoriteWnd()->isVisible());
    EXPECT_TRUE(frame.ToolBar()->Action(CMainToolBar::ID_FAVORITES)->isChecked());
    frame.Splitter()->setSizes({230, 570});
    // Read back rather than taken as 230: QSplitter fits the requested sizes to the room it has,
    // and 230 + 570 leaves none for its handle.
    const int width = frame.FavoriteWnd()->width();
    frame.OnToggleFavorites();
    EXPECT_FALSE(frame.FavoriteWnd()->isVisible());
    frame.OnToggleFavorites();
    EXPECT_EQ(frame.FavoriteWnd()->width(), width);
    // The caption's close box hides it again.
    QTest::mouseClick(frame.FavoriteWnd(), Qt::LeftButton, {}, QPoint(frame.FavoriteWnd()->width() - 8, 6));
    // The click lands 8 pixels in from the right edge and 6 down. Closing there has to clear the
    // tool bar's check mark as well, or the next toggle would show the wrong state.
    EXPECT_FALSE(frame.FavoritesShown());
    EXPECT_FALSE(frame.ToolBar()->Action(CMainToolBar::ID_FAVORITES)->isChecked());
}

TEST(BrowserFrame, MasterButtonShowsTheBitmapOfItsState)
{
    CHoverButton button;
    button.show();
    EXPECT_EQ(button.CurrentFace(), CHoverButton::NormalFace);
    button.setDown(true);
    EXPECT_EQ(button.CurrentFace(), CHoverButton::PressedFace);
    button.setDown(false);
    button.setEnabled(false);
    EXPECT_EQ(button.CurrentFace(), CHoverButton::DisabledFace);
    button.setEnabled(true);
    button.activateWindow();
    button.setFocus();
    // Focus comes through the event loop once the window is active. Without it the two checks
    // below would say nothing about the hover face.
    ASSERT_TRUE(WaitFor([&] { return button.hasFocus(); }, 5000));
    EXPECT_EQ(button.CurrentFace(), CHoverButton::NormalFace); // no bitmaps loaded: no hover face
    // Focus is unchanged here and just the bitmaps are new, so the hover face needs both.
    button.SetBitmaps(QPixmap(77, 24), QPixmap(77, 24), QPixmap(77, 24), QPixmap(77, 24));
    EXPECT_EQ(button.CurrentFace(), CHoverButton::HoverFace);
}

TEST(Favorites, FoldersComeFirstAndEveryItemKeepsItsOwnAddress)
{
    QTemporaryDir dir;
    const QString root = dir.filePath("Favorites");
    WriteShortcut(root + "/zeta.url", "http://127.0.0.1/zeta");
    WriteShortcut(root + "/News/same.url", "http://127.0.0.1/news");
    WriteShortcut(root + "/same.url", "http://127.0.0.1/root");
    // The temporary QFile creates an empty file and closes it at the end of the statement.
    QFile(root + "/notes.txt").open(QIODevice::WriteOnly);
    CFavoriteView view;
    view.SetFavPath(root);
    QStringList opened;
    // Connected before OnInitialUpdate, so that an address opened by the first filling of the tree
    // would be recorded too.
    QObject::connect(&view, &CFavoriteView::NavigateTo, [&](const QString& a) { opened << a; });
    view.OnInitialUpdate();

    ASSERT_EQ(view.topLevelItemCount(), 3); // notes.txt is no shortcut
    EXPECT_EQ(view.topLevelItem(0)->text(0), "News");
    EXPECT_EQ(view.topLevelItem(1)->text(0), "same");
    EXPECT_EQ(view.topLevelItem(2)->text(0), "zeta");
    EXPECT_TRUE(opened.isEmpty()); // the first item is a folder
    // Making a shortcut current is what opens it. Both items show the name "same", so the two
    // different addresses prove that the lookup goes by item and not by name.
    view.setCurrentItem(view.topLevelItem(0)->child(0));
    view.setCurrentItem(view.topLevelItem(1));
    EXPECT_EQ(opened, QStringList({"http://127.0.0.1/news", "http://127.0.0.1/root"}));

    // A new favourite goes under its folder, made when missing.
    EXPECT_TRUE(view.AddFavoriteItem(root + "/Later/x.url", "x.url", "http://127.0.0.1/x"));
    // The new folder is appended at index 3, behind "zeta". Folders come first when the tree is
    // filled, not when an item is added later.
    EXPECT_EQ(view.topLevelItem(3)->text(0), "Later");
    EXPECT_EQ(view.AddressOf(view.topLevelItem(3)->child(0)), "http://127.0.0.1/x");
    // This path is outside the favourites root, so there is no folder in the tree to put it under
    // and the call returns false.
    EXPECT_FALSE(view.AddFavoriteItem("/elsewhere/y.url", "y.url", "http://127.0.0.1/y"));
}

TEST(Favorites, TheFirstShortcutOpensAtStartWhileThePaneIsHidden)
{
    QTemporaryDir dir;
    const QString root = dir.filePath("Favorites");
    WriteShortcut(root + "/first.url", "about:blank#first");
    CMainFrame frame;
    frame.OnCreate(Start(""), root);
    EXPECT_FALSE(frame.FavoritesShown());
    // The page loads asynchronously, hence the wait. The fragment tells this address from a plain
    // about:blank, and no server is needed.
    EXPECT_TRUE(WaitFor([&] { return frame.View()->url().toString() == "about:blank#first"; }))
        << frame.View()->url().toString().toStdString();
}

TEST(Favorites, ShortcutFilesAndNames)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.url");
    ASSERT_TRUE(CInternetShortcut::Write(path, "http://h/p?a=1,b=\"2\""));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The address is stored raw after "URL=". An INI writer such as QSettings would quote or
    // escape the comma and the quotation marks, and this comparison of the whole file would fail.
    EXPECT_EQ(file.readAll(), "[InternetShortcut]\nURL=http://h/p?a=1,b=\"2\"\n");
    EXPECT_EQ(CInternetShortcut::ReadAddress(path), "http://h/p?a=1,b=\"2\"");

    EXPECT_EQ(CInternetShortcut::DisplayName("news.url"), "news");
    // The suffix is taken off repeatedly: "a.url.url" becomes "a.url", then "a".
    EXPECT_EQ(CInternetShortcut::DisplayName("a.url.url"), "a");
    EXPECT_EQ(CInternetShortcut::ProposedName("http://www.example.org/index.html"), "www.example.org");
    // The proposed name is the host up to the slash that follows it. With no such slash nothing is
    // proposed, and the result is empty.
    EXPECT_EQ(CInternetShortcut::ProposedName("http://www.example.org"), "");
    // Each slash becomes an underscore and the dots stay, so the result is a single name that
    // cannot lead into another folder.
    EXPECT_EQ(CInternetShortcut::SafeFileName("../a/b"), ".._a_b");
    // ".." has no slash to replace but would still name the parent folder, so it gives an empty
    // name.
    EXPECT_EQ(CInternetShortcut::SafeFileName(".."), "");
}

TEST(Favorites, AddingWithAnEmptyAddressBoxDoesNothing)
{
    QTemporaryDir dir;
    CFavoriteWnd pane;
    pane.View()->SetFavPath(dir.filePath("Favorites"));
    pane.SetAddressSource([] { return QString(); });
    pane.OnAddFavorite();
    // findChildren searches all levels below the pane, so a dialog parented anywhere inside it
    // would be found.
    EXPECT_TRUE(pane.findChildren<QDialog*>().isEmpty());
}

TEST(PeerAddresses, OnlyWebPagesOpen)
{
    // A peer sends the text its user typed.
    EXPECT_EQ(CMorvaneBrowserView::PeerAddress("www.example.org/a"), QUrl("http://www.example.org/a"));
    EXPECT_EQ(CMorvaneBrowserView::PeerAddress("https://h/x"), QUrl("https://h/x"));
    // A refused text comes back as an empty QUrl, so callers have to test for that before loading.
    EXPECT_TRUE(CMorvaneBrowserView::PeerAddress("/etc/passwd").isEmpty());
    EXPECT_TRUE(CMorvaneBrowserView::PeerAddress("javascript:alert(1)").isEmpty());
    // The scheme "about" is not enough by itself: about:blank passes here while about:config is
    // refused below, as is an empty address.
    for (const char* ok : {"http://h/", "https://h/x", "about:blank"})
        EXPECT_TRUE(CMorvaneBrowserView::IsAllowedPeerAddress(QUrl(ok))) << ok;
    for (const char* no :
         {"file:///etc/passwd", "javascript:alert(1)", "data:text/html,x", "about:config", ""})
        EXPECT_FALSE(CMorvaneBrowserView::IsAllowedPeerAddress(QUrl(no))) << no;
}

// A frame linked to a raw peer socket.
class LinkedFrame : public testing::Test
{
protected:
    // The frame connects (Type "1": master) to the raw peer's listener.
    void StartMaster()
    {
        // Port 0 lets the system choose a free port, which then goes into the start text as its
        // third field.
        ASSERT_TRUE(m_peerServer.listen(QHostAddress::LocalHost, 0));
        m_frame.OnCreate(Start(QStringLiteral("/127.0.0.1#0#%1#0#1").arg(m_peerServer.serverPort())),
                         m_dir.filePath("Favorites"));
        // Both conditions matter: nextPendingConnection returns null while nothing is pending, and
        // the frame can send nothing before its own side is up.
        ASSERT_TRUE(WaitFor([&] { return m_peerServer.hasPendingConnections() && m_frame.Link().IsUp(); }));
        // The socket is also a child of m_peerServer. m_peer is declared after the server and so
        // destroyed first, which takes the socket off its parent's list before the server deletes
        // its children.
        m_peer.reset(m_peerServer.nextPendingConnection());
    }
    // The frame listens as slave; the raw peer connects.
    void StartSlave()
    {
        m_frame.OnCreate(Start("/127.0.0.1#0#0#0#0"), m_dir.filePath("Favorites"));
        m_peer = std::make_unique<QTcpSocket>();
        // The start text asked for port 0, so the real port is known only after OnCreate has
        // started listening.
        m_peer->connectToHost(QHostAddress::LocalHost, m_frame.Link().ListenPort());
        ASSERT_TRUE(WaitFor([&] { return m_frame.Link().IsUp(); }));
    }
    // The result of the wait is ignored on purpose: after a timeout the read returns the bytes
    // that did come, and the caller's comparison fails showing them. Bytes beyond the requested
    // count stay buffered for the next call.
    QByteArray Received(int bytes)
    {
        WaitFor([&] { return m_peer->bytesAvailable() >= bytes; }, 10000);
        return m_peer->read(bytes);
    }
    void Send(const QByteArray& message)
    {
        // write just queues the bytes; flush hands them to the system at once, without waiting for
        // the event loop.
        m_peer->write(message);
        m_peer->flush();
    }

    QTemporaryDir m_dir;
    QTcpServer m_peerServer;
    CMainFrame m_frame;
    std::unique_ptr<QTcpSocket> m_peer;
};

TEST_F(LinkedFrame, HandOverThatWasSentGivesTheRoleAway)
{
    StartMaster();
    QTest::mouseClick(m_frame.AddressBar()->MasterButton(), Qt::LeftButton);
    // A bare header: type 0x10 in little-endian order, then a body length of zero.
    EXPECT_EQ(Received(8).toHex(), "1000000000000000");
    EXPECT_FALSE(m_frame.IsMaster());
    EXPECT_EQ(m_frame.LastBoxText(), QStringLiteral("상대방에게 마스터 권한을 주었습니다."));
    // The peer hands it back: the answer is "accepted".
    Send(ebs::Build(EBS_MASTER_GIVE));
    // Type 0x11, a big-endian length of 2, then the 16-bit value 1 in little-endian order.
    EXPECT_EQ(Received(10).toHex(), "11000000000000020100");
    EXPECT_TRUE(m_frame.IsMaster());
    EXPECT_EQ(m_frame.LastBoxText(), QStringLiteral("Master 권한을 얻었습니다"));
    Send(ebs::MasterReply(0));
    EXPECT_TRUE(WaitFor(
        [&] { return m_frame.LastBoxText() == QStringLiteral("상대방이 마스터 변경 요청을 거부했습니다"); }));
    // 0 is a refusal. A value that is neither 0 nor 1 shows the same text with "default" at its
    // end, which is how the two cases are told apart here.
    Send(ebs::MasterReply(5));
    EXPECT_TRUE(WaitFor([&] {
        return m_frame.LastBoxText() == QStringLiteral("상대방이 마스터 변경 요청을 거부했습니다default");
    }));
}

TEST_F(LinkedFrame, HandOverWithoutThePeerKeepsTheRole)
{
    StartMaster();
    m_peer->close();
    // Waits until the frame has dropped its socket; before that the hand-over would meet a
    // connection that still looks usable.
    ASSERT_TRUE(WaitFor([&] { return !m_frame.Link().HasConnectSocket(); }));
    m_frame.OnGiveMaster();
    EXPECT_TRUE(m_frame.IsMaster());
    EXPECT_EQ(m_frame.LastBoxText(), QStringLiteral("상대방과 연결 되어있지 않습니다"));
}

TEST(BrowserFrame, HandOverOnAListenerWithoutPeerKeepsTheRole)
{
    QTemporaryDir dir;
    CMainFrame frame;
    frame.OnCreate(Start("/127.0.0.1#0#0#1#1"), dir.filePath("Favorites")); // behind NAT: the master listens
    ASSERT_TRUE(frame.Link().IsListen());
    frame.OnGiveMaster(); // nothing can be sent: not done
    EXPECT_TRUE(frame.IsMaster());
    EXPECT_EQ(frame.LastBoxText(), QStringLiteral("상대방과 연결 되어있지 않습니다"));
}

TEST_F(LinkedFrame, KeysRunTheCommandsOnTheMasterOnly)
{
    StartMaster();
    m_frame.activateWindow();
    // Shortcuts are delivered to the active window, so the keys would be lost without this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_frame));
    // Discards what start-up and activation sent, so that the next 24 bytes are exactly two
    // commands of 12 bytes each, an 8-byte header and a 4-byte body.
    m_peer->readAll();
    QTest::keyClick(&m_frame, Qt::Key_Left, Qt::AltModifier);
    QTest::keyClick(&m_frame, Qt::Key_F5);
    EXPECT_EQ(Received(24).toHex(),
              ebs::BrowserCommand(EBS_CMD_BACK).toHex() + ebs::BrowserCommand(EBS_CMD_REFRESH).toHex());
    // Handed over, the same keys do nothing.
    m_frame.OnGiveMaster();
    ASSERT_FALSE(m_frame.IsMaster());
    // The hand-over sent just above is still on its way: a buffered socket takes in new bytes when
    // the event loop runs. It is therefore read at the end of the test, where it must stand alone.
    m_peer->readAll();
    QTest::keyClick(&m_frame, Qt::Key_Left, Qt::AltModifier);
    QTest::keyClick(&m_frame, Qt::Key_Escape);
    Send(ebs::MasterReply(0)); // the peer's answer comes after anything the keys sent
    ASSERT_TRUE(WaitFor(
        [&] { return m_frame.LastBoxText() == QStringLiteral("상대방이 마스터 변경 요청을 거부했습니다"); }));
    EXPECT_EQ(m_peer->readAll().toHex(), ebs::Build(EBS_MASTER_GIVE).toHex());
}

TEST(BrowserFrame, HandOverWhileTheConnectionIsNotUpKeepsTheRole)
{
    QTemporaryDir dir;
    CMainFrame frame;
    // A master connecting to a port where nobody listens yet.
    frame.OnCreate(Start(QStringLiteral("/127.0.0.1#0#%1#0#1").arg(browsertest::FreePort())),
                   dir.filePath("Favorites"));
    // The socket exists but is not connected. That is a case of its own: it ends in the send error
    // below, not in the "not connected" text shown when there is no peer socket.
    ASSERT_TRUE(frame.Link().HasConnectSocket());
    frame.OnGiveMaster();
    EXPECT_TRUE(frame.IsMaster());
    EXPECT_EQ(frame.LastBoxText(), QStringLiteral("Master change request ack send error"));
}

TEST_F(LinkedFrame, TheMasterSendsItsSizeAndIgnoresPeerInput)
{
    StartMaster();
    m_frame.resize(700, 500);
    ASSERT_TRUE(WaitFor([&] { return m_peer->bytesAvailable() >= 16; }));
    const QByteArray all = m_peer->readAll();
    // Other messages may come before it, so just the end is compared: the last size sent has to be
    // the current one.
    EXPECT_TRUE(all.endsWith(ebs::Pair(EBS_FRAME_SIZE, 700, 500))) << all.toHex().toStdString();
    m_frame.showMaximized();
    ASSERT_TRUE(WaitFor([&] { return m_peer->bytesAvailable() >= 16; }));
    // This is the header of the maximize message, type 0x0d with an 8-byte body. It is searched
    // for because size messages may surround it, and its body is not compared.
    EXPECT_TRUE(m_peer->readAll().contains(QByteArray::fromHex("0d00000000000008")));
    // A master does not follow the peer's navigation.
    Send(ebs::Navigate("http://127.0.0.1:9/peer"));
    Send(ebs::MasterReply(0)); // processed after it
    // Messages are handled in the order sent, so once the reply has set a box text the navigation
    // before it has been dealt with.
    ASSERT_TRUE(WaitFor([&] { return !m_frame.LastBoxText().isEmpty(); }));
    EXPECT_NE(m_frame.View()->url().toString(), "http://127.0.0.1:9/peer");
}

TEST_F(LinkedFrame, TheSlaveFollowsSizeAndNavigationButNotLocalFiles)
{
    StartSlave();
    EXPECT_FALSE(m_frame.IsMaster());
    Send(ebs::Pair(EBS_FRAME_SIZE, 700, 500));
    EXPECT_TRUE(WaitFor([&] { return m_frame.size() == QSize(700, 500); }));
    Send(ebs::Pair(EBS_FRAME_SIZE, 300, 200)); // narrower than the frame may be
    // The width is raised to the minimum while the height of 200 is taken as sent.
    EXPECT_TRUE(WaitFor([&] { return m_frame.size() == QSize(CMainFrame::kMinWidth, 200); }));
    Send(ebs::Navigate("file:///etc/passwd"));
    Send(ebs::Navigate("about:blank"));
    EXPECT_TRUE(WaitFor([&] { return m_frame.View()->url().toString() == "about:blank"; }))
        << m_frame.View()->url().toString().toStdString();
    // The peer's pointer is marked where it is; window states follow.
    EXPECT_EQ(m_frame.View()->PeerMarker(), QPoint(-40, -40)); // off the view until the first move
    // The marker takes the message's coordinates unchanged, as a position in the view.
    Send(ebs::Point(EBS_MOUSE_MOVE, 30, 40));
    EXPECT_TRUE(WaitFor([&] { return m_frame.View()->PeerMarker() == QPoint(30, 40); }));
    Send(ebs::Pair(EBS_MAXIMIZE, 0, 0));
    EXPECT_TRUE(WaitFor([&] { return m_frame.isMaximized(); }));
    Send(ebs::Pair(EBS_RESTORE, 0, 0));
    EXPECT_TRUE(WaitFor([&] { return !m_frame.isMaximized(); }));
    // The slave's own hand-over is refused.
    m_frame.OnGiveMaster();
    // The link is up here, so the refusal comes from the missing role and has its own text, unlike
    // the one for a missing peer.
    EXPECT_EQ(m_frame.LastBoxText(), QStringLiteral("권한 변경을 할 수 없습니다."));
}

} // namespace
