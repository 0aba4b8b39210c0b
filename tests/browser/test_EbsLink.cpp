// The link between two browsers on loopback, with a raw socket playing the peer.
#include "browser/CEbsLink.h"
#include "tests/browser/BrowserProcess.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using browsertest::WaitFor;

CEbsStartInfo Start(const QString& text)
{
    return CEbsStartInfo::Parse(text.toStdString());
}

// A raw peer connecting from a chosen loopback address.
std::unique_ptr<QTcpSocket> PeerFrom(const char* source, quint16 port)
{
    auto socket = std::make_unique<QTcpSocket>();
    socket->bind(QHostAddress(QString::fromLatin1(source)), 0);
    socket->connectToHost(QHostAddress::LocalHost, port);
    return socket;
}

bool Closed(QTcpSocket& socket)
{
    return WaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 10000);
}

class ListeningLink : public testing::Test
{
protected:
    void SetUp() override
    {
        // The peer named on the command line is 127.0.0.2.
        m_link.SetStartInfo(Start("/127.0.0.2#0#0#0#0"));
        ASSERT_TRUE(m_link.CreateEbsSocket(true));
        m_port = m_link.ListenPort();
        ASSERT_NE(m_port, 0);
    }

    std::unique_ptr<QTcpSocket> ConnectedPeer()
    {
        QSignalSpy up(&m_link, &CEbsLink::LinkUp);
        auto peer = PeerFrom("127.0.0.2", m_port);
        EXPECT_TRUE(WaitFor([&] { return !up.isEmpty(); }));
        return peer;
    }

    CEbsLink m_link;
    quint16 m_port = 0;
};

TEST_F(ListeningLink, AcceptsOnlyTheNamedPeerAndOneConnection)
{
    EXPECT_EQ(m_link.SendEbs(ebs::BrowserCommand(1)), 0); // nobody yet
    auto stranger = PeerFrom("127.0.0.1", m_port);
    EXPECT_TRUE(Closed(*stranger));
    EXPECT_FALSE(m_link.IsUp());

    auto peer = ConnectedPeer();
    ASSERT_TRUE(m_link.IsUp());
    auto second = PeerFrom("127.0.0.2", m_port);
    EXPECT_TRUE(Closed(*second));
    EXPECT_EQ(m_link.SendEbs(ebs::BrowserCommand(1)), 12);
    EXPECT_TRUE(WaitFor([&] { return peer->bytesAvailable() == 12; }));
}

TEST_F(ListeningLink, HandsOnWholeMessagesAndIgnoresNothingOnTheWay)
{
    QSignalSpy messages(&m_link, &CEbsLink::EbsMessage);
    QSignalSpy closes(&m_link, &CEbsLink::EbsPeerClose);
    auto peer = ConnectedPeer();
    // Unknown types travel like any other; a message split across writes arrives whole.
    const QByteArray stream = ebs::Build(0) + ebs::Build(11, "abcd") + ebs::Point(EBS_MOUSE_MOVE, 3, 4);
    peer->write(stream.left(13));
    peer->flush();
    ASSERT_TRUE(WaitFor([&] { return messages.size() == 1; }));
    peer->write(stream.mid(13));
    ASSERT_TRUE(WaitFor([&] { return messages.size() == 3; }));
    EXPECT_EQ(messages[1][0].toInt(), 11);
    EXPECT_EQ(messages[2][0].toInt(), EBS_MOUSE_MOVE);
    EXPECT_EQ(ebs::ReadInt32(messages[2][1].toByteArray(), 4), 4);
    // A close acts on its header alone.
    peer->write(QByteArray::fromHex("0e00000000000008"));
    EXPECT_TRUE(WaitFor([&] { return closes.size() == 1; }));
}

TEST_F(ListeningLink, AnAbsurdLengthEndsTheConnectionButNotTheListener)
{
    QSignalSpy messages(&m_link, &CEbsLink::EbsMessage);
    auto peer = ConnectedPeer();
    peer->write(QByteArray::fromHex("08000000"
                                    "00001388") +
                QByteArray(100, 'x'));
    EXPECT_TRUE(Closed(*peer));
    EXPECT_FALSE(m_link.IsUp());
    EXPECT_TRUE(messages.isEmpty());
    auto again = ConnectedPeer();
    EXPECT_TRUE(m_link.IsUp());
}

TEST(ConnectingLink, ReportsTheMissingSocketAndReconnectsOnRequest)
{
    QTcpServer peer;
    ASSERT_TRUE(peer.listen(QHostAddress::LocalHost, 0));
    CEbsLink link;
    link.SetStartInfo(Start(QStringLiteral("/127.0.0.1#0#%1#0#1").arg(peer.serverPort())));
    ASSERT_TRUE(link.CreateEbsSocket(false));
    ASSERT_TRUE(WaitFor([&] { return peer.hasPendingConnections() && link.IsUp(); }));
    std::unique_ptr<QTcpSocket> accepted(peer.nextPendingConnection());

    // The peer goes away: the connecting socket is dropped and sends report it.
    accepted->close();
    ASSERT_TRUE(WaitFor([&] { return !link.HasConnectSocket(); }));
    EXPECT_EQ(link.SendEbs(ebs::BrowserCommand(1)), -2);
    link.Reconnect();
    EXPECT_TRUE(WaitFor([&] { return peer.hasPendingConnections() && link.IsUp(); }));
    EXPECT_EQ(link.SendEbs(ebs::BrowserCommand(1)), 12);

    // Closing tells the peer once; a second close finds no socket.
    std::unique_ptr<QTcpSocket> second(peer.nextPendingConnection());
    link.CloseEbsLink();
    link.CloseEbsLink();
    EXPECT_TRUE(WaitFor([&] { return second->bytesAvailable() >= 12 + 16; }));
    EXPECT_EQ(second->readAll().toHex(), "0a0000000000000401000000"
                                         "0e000000000000080000000000000000");
}

TEST(ConnectingLink, KeepsTryingUntilTheListenerIsUp)
{
    const quint16 port = browsertest::FreePort();
    CEbsLink link;
    link.SetStartInfo(Start(QStringLiteral("/127.0.0.1#0#%1#1#0").arg(port)));
    ASSERT_TRUE(link.CreateEbsSocket(false));
    EXPECT_EQ(link.SendEbs(ebs::BrowserCommand(1)), -1); // not up yet
    QTcpServer late;
    QTest::qWait(300); // (the first attempt has been refused by now)
    ASSERT_TRUE(late.listen(QHostAddress::LocalHost, port));
    EXPECT_TRUE(WaitFor([&] { return link.IsUp(); }));
}

TEST(ConnectingLink, AnUnknownNatFlagSendsNothing)
{
    CEbsLink link;
    link.SetStartInfo(Start("/127.0.0.1#0#1#2#1"));
    ASSERT_TRUE(link.CreateEbsSocket(false));
    EXPECT_EQ(link.SendEbs(ebs::BrowserCommand(1)), 0);
}

} // namespace
