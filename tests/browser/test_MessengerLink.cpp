// The browser's end of the messenger link, against a local server playing the messenger.
#include "browser/CMessengerLink.h"
#include "tests/browser/BrowserProcess.h"

#include <QLocalServer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using browsertest::WaitFor;

class MessengerLink : public testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("XDG_RUNTIME_DIR", m_dir.path().toUtf8());
        ASSERT_TRUE(m_server.listen(EbsMessengerServerName(77)));
    }
    void TearDown() override { qunsetenv("XDG_RUNTIME_DIR"); }

    QLocalSocket* Connect()
    {
        m_link.Open(77);
        WaitFor([&] { return m_server.hasPendingConnections(); }, 10000);
        return m_server.nextPendingConnection();
    }
    static void Write(QLocalSocket& socket, const CEbsCopyDataInfo& record)
    {
        const std::string bytes = record.Encode();
        socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
        socket.flush();
    }

    QTemporaryDir m_dir;
    QLocalServer m_server;
    CMessengerLink m_link;
};

TEST_F(MessengerLink, FragmentsMakeOneTextAndTheCollectionStartsAfresh)
{
    QSignalSpy texts(&m_link, &CMessengerLink::MessengerText);
    QLocalSocket* messenger = Connect();
    ASSERT_TRUE(messenger);
    Write(*messenger, {CEbsCopyDataInfo::kFragment, 1, "ab"});
    Write(*messenger, {CEbsCopyDataInfo::kFragment, 0, std::string("cd\0zz", 5)});
    Write(*messenger, {CEbsCopyDataInfo::kFragment, 0, "ef"});
    ASSERT_TRUE(WaitFor([&] { return texts.size() == 2; }));
    EXPECT_EQ(texts[0][0].toString(), "abcd");
    EXPECT_EQ(texts[1][0].toString(), "ef");
}

TEST_F(MessengerLink, CloseRecordsEndTheSessionUntilTheWindowCloses)
{
    QSignalSpy closes(&m_link, &CMessengerLink::CloseRequested);
    QLocalSocket* messenger = Connect();
    ASSERT_TRUE(messenger);
    Write(*messenger, {'x', 0, "other commands do nothing"});
    Write(*messenger, {CEbsCopyDataInfo::kEnd, 3, "p"});
    ASSERT_TRUE(WaitFor([&] { return closes.size() == 1; }));
    m_link.SetClosing();
    Write(*messenger, CEbsCopyDataInfo::End());
    // What the browser sends on closing reaches the messenger.
    EXPECT_TRUE(m_link.SendToMessenger(CEbsCopyDataInfo::End()));
    ASSERT_TRUE(WaitFor([&] { return messenger->bytesAvailable() >= 4; }));
    EXPECT_EQ(messenger->readAll(), QByteArray("e\0\0\0", 4));
    EXPECT_EQ(closes.size(), 1);
}

TEST(MessengerLinkWithoutMessenger, SendsNothing)
{
    CMessengerLink link;
    link.Open(0);
    EXPECT_FALSE(link.SendToMessenger(CEbsCopyDataInfo::End()));
}

} // namespace
