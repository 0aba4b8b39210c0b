// Two session controls back to back with real IM windows: what one sends is decoded and handed to
// the other's receive handlers through the event loop, as the server would relay it.
#include "SessionFakes.h"

#include "common/Cp949.h"
#include "conversations/CChatView.h"
#include "conversations/CChattingDlg.h"
#include "conversations/CPopWnd.h"
#include "net/CTextCipher.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace sessiontest;

namespace {

// Hands one encoded message to the receive handler of its type.
void Feed(CSessionControl& to, const Bytes& bytes)
{
    // The type is read from the raw bytes first, because it decides which class the message is
    // decoded into. Invite, ack and alert share one class and differ only in the type given to its
    // constructor. A type with no branch here is dropped silently, so a test that relies on
    // another message needs a new branch.
    const std::uint32_t type = TypeOf(bytes);
    if (type == CSSInviteMsg::kInvite || type == CSSInviteMsg::kAck || type == CSSInviteMsg::kAlert) {
        CSSInviteMsg m(type);
        // A failed assertion returns from this function only: the handler is not called with a
        // badly decoded message, but the test itself runs on, typically until its wait times out.
        ASSERT_TRUE(DecodeAs(bytes, m));
        if (type == CSSInviteMsg::kInvite)
            to.OnCSSInvite(m);
        else if (type == CSSInviteMsg::kAck)
            to.OnCSSAckInvite(m);
        else
            to.OnCSSAlert(m);
    } else if (type == CSSInstantMsg::kType) {
        CSSInstantMsg m;
        ASSERT_TRUE(DecodeAs(bytes, m));
        to.OnCSSInstant(m);
    } else if (type == CSSNackInviteMsg::kType) {
        CSSNackInviteMsg m;
        ASSERT_TRUE(DecodeAs(bytes, m));
        to.OnCSSNackInvite(m);
    } else if (type == CSSByeMsg::kType) {
        CSSByeMsg m;
        ASSERT_TRUE(DecodeAs(bytes, m));
        to.OnCSSBye(m, 1);
    }
}

struct Side
{
    explicit Side(const std::string& id, const std::string& peer)
    {
        context.localID = id;
        context.AddContact(peer, peer + "-nick");
    }
    FakeContext context;
    std::vector<std::uint32_t> sentTypes;
    std::vector<Bytes> sent;
    std::unique_ptr<CSessionControl> sessions;
};

class SessionLoopTest : public testing::Test
{
protected:
    // The first Connect runs while b has no session control yet. That works because the sender
    // keeps a reference to the other side and looks up its control at each send, not at connect
    // time.
    SessionLoopTest() : a("aaa01", "bbb02"), b("bbb02", "aaa01")
    {
        Connect(a, b);
        Connect(b, a);
    }
    ~SessionLoopTest() override
    {
        // The windows say goodbye as they go; let those messages drain before the other side goes.
        a.sessions->OnLogOut();
        b.sessions->OnLogOut();
        QCoreApplication::processEvents();
        // Objects released with deleteLater are not reliably freed by processEvents outside a
        // running event loop, so their delete events are sent explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static void Connect(Side& from, Side& to)
    {
        from.sessions = std::make_unique<CSessionControl>(from.context, [&from, &to](const Bytes& bytes) {
            from.sentTypes.push_back(TypeOf(bytes));
            from.sent.push_back(bytes);
            QPointer<CSessionControl> target = to.sessions.get();
            QMetaObject::invokeMethod(
                target, [target, bytes] { Feed(*target, bytes); }, Qt::QueuedConnection);
            return 1;
        });
        CCssIdentity identity;
        identity.companyID = "comp";
        identity.localID = from.context.localID;
        identity.localIP = 0x7F000001;
        from.sessions->OnLogIn(identity);
    }

    // Pumps events in slices of up to 20 ms until the condition holds or 5 seconds have passed.
    // The condition is evaluated once more at the end, so one met during the last slice still
    // counts.
    static bool WaitFor(const std::function<bool()>& done)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    // Gives null when the listed window is not a CChattingDlg as well as when the lookup gives
    // null, so callers test the result inside their wait conditions.
    static CChattingDlg* WindowOf(Side& side, std::uint32_t confID)
    {
        return dynamic_cast<CChattingDlg*>(side.sessions->ChattingDlgList().FindByConfID(confID));
    }

    // Opened without text mode, so line ends are not translated and the "\r\r\n" checks see the
    // exact stored bytes. A file that cannot be opened reads as empty.
    static QByteArray HistoryOf(Side& side, const std::string& peer)
    {
        QFile file(side.sessions->History().FilePath(peer));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    Side a;
    Side b;
};

TEST_F(SessionLoopTest, FirstTextInvitesAndArrivesOnceTheInvitationIsAccepted)
{
    // History files outlast a run, and lines left from an earlier one would upset the exact counts
    // at the end.
    QFile::remove(a.sessions->History().FilePath("bbb02"));
    QFile::remove(b.sessions->History().FilePath("aaa01"));
    auto* mine = dynamic_cast<CChattingDlg*>(a.sessions->OpenChatWithUser("bbb02"));
    ASSERT_NE(mine, nullptr);
    // Both sides list the conversation under the same conference ID, which is how the peer's
    // window is found later.
    const std::uint32_t conf = mine->GetConfID();

    mine->InputBox()->setPlainText(QStringLiteral("안녕하세요"));
    mine->SendText();
    // Nothing is sent before the peer has joined: the text waits on the invitation.
    EXPECT_EQ(a.sentTypes, (std::vector<std::uint32_t>{CSSInviteMsg::kInvite}));

    // The peer's window is looked up again on each pass, since it does not exist until the queued
    // invitation has been handled.
    ASSERT_TRUE(WaitFor([&] {
        CChattingDlg* theirs = WindowOf(b, conf);
        return theirs && theirs->ChatView()->toPlainText().contains(QStringLiteral("안녕하세요"));
    }));
    EXPECT_EQ(b.sentTypes, (std::vector<std::uint32_t>{CSSInviteMsg::kAck}));
    // The order matters: the text follows the invitation only after the peer's ack has come back
    // through the loop.
    EXPECT_EQ(a.sentTypes, (std::vector<std::uint32_t>{CSSInviteMsg::kInvite, CSSInstantMsg::kType}));
    CChattingDlg* theirs = WindowOf(b, conf);
    EXPECT_EQ(theirs->GetPeerID(), "aaa01");
    EXPECT_EQ(b.sessions->ChattingDlgList().GetCount(), 1u);

    // The answer goes straight back to the first window, now that both are in the session.
    theirs->InputBox()->setPlainText(QStringLiteral("반갑습니다"));
    theirs->SendText();
    ASSERT_TRUE(
        WaitFor([&] { return mine->ChatView()->toPlainText().contains(QStringLiteral("반갑습니다")); }));

    // The views hold Unicode text but the history files hold CP949 bytes, so the expected strings
    // are converted before the comparison.
    const std::string hello = cp949::FromUtf8("안녕하세요");
    const std::string reply = cp949::FromUtf8("반갑습니다");
    const QByteArray mineStored = HistoryOf(a, "bbb02");
    const QByteArray theirsStored = HistoryOf(b, "aaa01");
    EXPECT_TRUE(mineStored.contains(QByteArray("[;Incoming;]")));
    EXPECT_TRUE(mineStored.contains(QByteArray::fromStdString("[aaa01] - " + hello + "\r\r\n")));
    EXPECT_TRUE(mineStored.contains(QByteArray::fromStdString("[bbb02] - " + reply + "\r\r\n")));
    EXPECT_TRUE(theirsStored.contains(QByteArray::fromStdString("[aaa01] - " + hello + "\r\r\n")));
    EXPECT_TRUE(theirsStored.contains(QByteArray::fromStdString("[bbb02] - " + reply + "\r\r\n")));
    // One "\r\r\n" per message: the greeting and the reply give 2, and a message stored twice
    // would give 3.
    EXPECT_EQ(mineStored.count("\r\r\n"), 2);
    EXPECT_EQ(theirsStored.count("\r\r\n"), 2);
}

TEST_F(SessionLoopTest, ClosingAWindowEndsThePeersSessionAndUnlistsIt)
{
    auto* mine = dynamic_cast<CChattingDlg*>(a.sessions->OpenChatWithUser("bbb02"));
    ASSERT_NE(mine, nullptr);
    const std::uint32_t conf = mine->GetConfID();
    mine->InputBox()->setPlainText(QStringLiteral("hi"));
    mine->SendText();
    // Closing has to wait until the peer has joined, so that there is an established session for
    // the goodbye to end.
    ASSERT_TRUE(WaitFor([&] { return mine->ConnectedList().GetCount() == 1; }));

    mine->OnCancel();
    // Checked without pumping events: the closed window leaves its own list at once, while the
    // peer learns of it only through the queue.
    EXPECT_TRUE(a.sessions->ChattingDlgList().IsEmpty());
    // The peer's window must still be listed, now with nobody connected; a window that had
    // vanished would fail this condition.
    ASSERT_TRUE(WaitFor([&] {
        CChattingDlg* theirs = WindowOf(b, conf);
        return theirs && theirs->ConnectedList().GetCount() == 0;
    }));
    EXPECT_EQ(a.sentTypes.back(), CSSByeMsg::kType);
}

// An IM invitation from bbb02 as the server relays it to aaa01.
CSSInviteMsg ImInvitation(std::uint32_t inviteType, std::uint32_t confID)
{
    CSSInviteMsg m(CSSInviteMsg::kInvite);
    m.SetInviteType(inviteType);
    m.SetCallType(1);
    m.SetSessionFlag(CSessionControl::SF_IM);
    m.SetConfID(confID);
    m.SetRequestKey(9);
    m.SetCompanyID("comp");
    m.SetCallerCliType(1);
    m.SetCallerIDAttach(UserAttach("bbb02"));
    m.SetCalleeIDAttach(UserAttach("aaa01"));
    return m;
}

CSSInstantMsg Instant(std::uint32_t confID, const std::string& from, const std::string& text)
{
    CSSInstantMsg m;
    m.SetConfID(confID);
    m.SetCompanyID("comp");
    m.SetCallerID(from);
    m.SetCalleeID("aaa01");
    m.SetText(CTextCipher().Encrypt(text));
    return m;
}

// A group invitation from a member already in the window is refused, and the window keeps its own
// session: its next text still goes out with its own ConfID.
TEST_F(SessionLoopTest, RefusedInvitationLeavesTheWindowItsSession)
{
    auto* mine = dynamic_cast<CChattingDlg*>(a.sessions->OpenChatWithUser("bbb02"));
    ASSERT_NE(mine, nullptr);
    const std::uint32_t conf = mine->GetConfID();
    mine->InputBox()->setPlainText(QStringLiteral("hi"));
    mine->SendText();
    ASSERT_TRUE(WaitFor([&] { return mine->ConnectedList().GetCount() == 1; }));

    a.sessions->OnCSSInvite(ImInvitation(2, conf + 1000));
    EXPECT_EQ(a.sentTypes.back(), CSSNackInviteMsg::kType);
    EXPECT_EQ(mine->GetConfID(), conf);
    mine->InputBox()->setPlainText(QStringLiteral("again"));
    mine->SendText();
    ASSERT_EQ(a.sentTypes.back(), CSSInstantMsg::kType);
    CSSInstantMsg sent;
    ASSERT_TRUE(DecodeAs(a.sent.back(), sent));
    EXPECT_EQ(sent.GetConfID(), conf);
}

// An accepted invitation gives the window its session: texts of that ConfID find the window.
TEST_F(SessionLoopTest, AcceptedInvitationIsFoundByItsConfID)
{
    auto* mine = dynamic_cast<CChattingDlg*>(a.sessions->OpenChatWithUser("bbb02"));
    ASSERT_NE(mine, nullptr);
    const std::uint32_t group = mine->GetConfID() + 1000;
    a.sessions->OnCSSInvite(ImInvitation(1, group));
    EXPECT_EQ(a.sentTypes.back(), CSSInviteMsg::kAck);
    EXPECT_EQ(mine->GetConfID(), group);
    EXPECT_EQ(a.sessions->ChattingDlgList().FindByConfID(group), mine);
    // A member the window does not know by ID is found by the session.
    a.sessions->OnCSSInstant(Instant(group, "ccc03", "from the group"));
    EXPECT_TRUE(mine->ChatView()->toPlainText().contains(QStringLiteral("from the group")));
}

// A popup clicked after its IM window closed opens a window with the same peer.
TEST_F(SessionLoopTest, PopupClickedAfterItsWindowClosedOpensOneWithThePeer)
{
    QPointer<CChattingDlg> mine = dynamic_cast<CChattingDlg*>(a.sessions->OpenChatWithUser("bbb02"));
    ASSERT_TRUE(mine);
    // As the window raises it for a text that arrived while it was minimised.
    a.sessions->RaisePopup(QStringLiteral("bbb02 님의 말씀: hi"), mine);
    QPointer<CPopWnd> popup = a.sessions->Popups().LastPopWnd();
    ASSERT_TRUE(popup);
    mine->OnCancel();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(mine);
    ASSERT_TRUE(a.sessions->ChattingDlgList().IsEmpty());
    QTest::mouseClick(popup, Qt::LeftButton);
    ASSERT_EQ(a.sessions->ChattingDlgList().GetCount(), 1u);
    EXPECT_EQ(a.sessions->ChattingDlgList().GetAt(0)->GetPeerID(), "bbb02");
}

} // namespace
