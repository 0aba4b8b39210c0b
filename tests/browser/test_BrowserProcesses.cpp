// Two whole browsers on loopback, each in a process of its own, opening pages that this test serves:
// the master drives, the slave follows; the master hands over; closing either ends the other; the
// messenger's close record ends a browser. Pictures of both windows go to the screens folder.
#include "common/CEbsCopyDataInfo.h"
#include "tests/browser/BrowserProcess.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>

namespace {

using browsertest::BrowserProcess;
using browsertest::WaitFor;

// Clicks are counted into a global and shown in the title; the page is tall enough to scroll.
const QByteArray kPageA = R"(<html><head><title>A</title></head>
<body style="height:4000px;margin:0;background:#e2e5fa;font-family:NanumGothic">
<h1>에스코트 브라우징 A</h1>
<script>window.clicks=0;window.ready=0;
requestAnimationFrame(function(){requestAnimationFrame(function(){window.ready=1;});});document.addEventListener('click',function(e){window.clicks++;
document.title='A '+window.clicks+' '+e.clientX+','+e.clientY;});</script></body></html>)";
const QByteArray kPageB = R"(<html><head><title>B</title></head>
<body style="background:#fcfcfc"><h1>페이지 B</h1></body></html>)";

class BrowserProcesses : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_pages.Add("/a.html", kPageA);
        m_pages.Add("/b.html", kPageB);
        QDir().mkpath(SCREENS_DIR);
    }

    void TearDown() override
    {
        if (!HasFailure())
            return;
        for (const auto& [name, browser] : m_browsers)
            std::cerr << "---- log of " << name.toStdString() << "\n" << browser->Log().toStdString();
    }

    BrowserProcess* Start(const QString& name, const QString& startText)
    {
        auto browser =
            std::make_unique<BrowserProcess>(DRIVER_BIN, m_dir.filePath(name), startText, m_dir.path());
        if (!browser->Start())
            return nullptr;
        return (m_browsers[name] = std::move(browser)).get();
    }

    static bool Shows(BrowserProcess& browser, const QString& path, const QString& title)
    {
        return WaitFor(
            [&] { return browser.Ask("url").endsWith(path) && browser.Ask("js document.title") == title; });
    }

    static void Grab(BrowserProcess& browser, const QString& name)
    {
        EXPECT_EQ(browser.Ask(QStringLiteral("grab %1/%2.png").arg(SCREENS_DIR, name)), "");
    }

    QTemporaryDir m_dir;
    browsertest::PageServer m_pages;
    std::map<QString, std::unique_ptr<BrowserProcess>> m_browsers;
};

TEST_F(BrowserProcesses, SlaveFollowsTheMasterUntilTheHandOverAndClosesWithIt)
{
    const quint16 port = browsertest::FreePort();
    // The acceptor listens, the inviter connects as master.
    BrowserProcess* slave = Start("acceptor", QStringLiteral("/127.0.0.1#0#%1#0#0").arg(port));
    ASSERT_TRUE(slave);
    ASSERT_TRUE(WaitFor([&] { return slave->State().value(2) == QString::number(port); }));
    BrowserProcess* master = Start("inviter", QStringLiteral("/127.0.0.1#0#%1#0#1").arg(port));
    ASSERT_TRUE(master);
    ASSERT_TRUE(WaitFor([&] { return master->LinkUp() && slave->LinkUp(); }));
    EXPECT_TRUE(master->IsMaster());
    EXPECT_FALSE(slave->IsMaster());

    // Typed into the master's address box, opened on both.
    ASSERT_EQ(master->Ask("navigate " + m_pages.Url("/a.html")), "");
    ASSERT_TRUE(Shows(*master, "/a.html", "A"));
    ASSERT_TRUE(Shows(*slave, "/a.html", "A"));

    // Input is taken once both pages have drawn.
    ASSERT_TRUE(WaitFor(
        [&] { return master->Ask("js window.ready") == "1" && slave->Ask("js window.ready") == "1"; }));

    // The master's click lands on the slave's page at the same place; the slave's own is swallowed.
    ASSERT_EQ(master->Ask("click 120 90"), "");
    EXPECT_TRUE(WaitFor([&] { return slave->Ask("js document.title") == "A 1 120,90"; }));
    EXPECT_TRUE(WaitFor([&] { return master->Ask("js window.clicks") == "1"; }));
    ASSERT_EQ(slave->Ask("click 50 50"), "");
    ASSERT_EQ(master->Ask("click 60 70"), "");
    EXPECT_TRUE(WaitFor([&] { return slave->Ask("js document.title") == "A 2 60,70"; }));

    // The wheel scrolls both; the window size follows.
    ASSERT_EQ(master->Ask("wheel 100 100 -360"), "");
    EXPECT_TRUE(WaitFor([&] { return slave->Ask("js window.scrollY").toInt() > 0; }));
    // (The offscreen screen is 800 x 600: a size beyond it would be cut to it.)
    ASSERT_EQ(master->Ask("resize 720 520"), "");
    EXPECT_TRUE(WaitFor([&] { return slave->State().mid(3) == QStringList({"720", "520"}); }));
    Grab(*master, "browser-master");
    Grab(*slave, "browser-slave");

    // The hand-over: the roles swap and the new master drives.
    EXPECT_EQ(master->Ask("give"), QStringLiteral("상대방에게 마스터 권한을 주었습니다."));
    EXPECT_FALSE(master->IsMaster());
    ASSERT_TRUE(WaitFor([&] { return slave->IsMaster(); }));
    EXPECT_EQ(slave->Ask("box"), QStringLiteral("Master 권한을 얻었습니다"));
    ASSERT_EQ(slave->Ask("navigate " + m_pages.Url("/b.html")), "");
    EXPECT_TRUE(Shows(*master, "/b.html", "B"));
    // The tool bar's Back goes back on both.
    ASSERT_EQ(slave->Ask("tool 32001"), "");
    EXPECT_TRUE(WaitFor([&] { return slave->Ask("url").endsWith("/a.html"); }));
    EXPECT_TRUE(WaitFor([&] { return master->Ask("url").endsWith("/a.html"); }));
    // The old master cannot hand over again.
    EXPECT_EQ(master->Ask("give"), QStringLiteral("권한 변경을 할 수 없습니다."));
    Grab(*slave, "browser-new-master");

    // Closing one ends the other through the link.
    ASSERT_EQ(master->Ask("close"), "");
    EXPECT_TRUE(master->Ended());
    EXPECT_TRUE(slave->Ended());
}

// Behind NAT the acceptor connects and the inviter listens; the acceptor may start first.
TEST_F(BrowserProcesses, BehindNatTheInviterListensAndTheAcceptorConnects)
{
    const quint16 port = browsertest::FreePort();
    BrowserProcess* slave = Start("acceptor", QStringLiteral("/127.0.0.1#0#%1#1#0").arg(port));
    ASSERT_TRUE(slave);
    EXPECT_EQ(slave->State().value(2), "0"); // not listening
    BrowserProcess* master = Start("inviter", QStringLiteral("/127.0.0.1#0#%1#1#1").arg(port));
    ASSERT_TRUE(master);
    EXPECT_EQ(master->State().value(2), QString::number(port));
    ASSERT_TRUE(WaitFor([&] { return master->LinkUp() && slave->LinkUp(); }));

    ASSERT_EQ(master->Ask("navigate " + m_pages.Url("/b.html")), "");
    EXPECT_TRUE(Shows(*slave, "/b.html", "B"));

    ASSERT_EQ(slave->Ask("close"), "");
    EXPECT_TRUE(slave->Ended());
    EXPECT_TRUE(master->Ended());
}

// The messenger's end of the local link: it takes the browser's connection and records what arrives.
class FakeMessenger
{
public:
    explicit FakeMessenger(long long id)
    {
        QLocalServer::removeServer(EbsMessengerServerName(id));
        m_server.listen(EbsMessengerServerName(id));
        QObject::connect(&m_server, &QLocalServer::newConnection, [this] {
            m_socket = m_server.nextPendingConnection();
            QObject::connect(m_socket, &QLocalSocket::readyRead, [this] {
                const QByteArray bytes = m_socket->readAll();
                m_reader.Append(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
                while (auto record = m_reader.Next())
                    m_received.push_back(*record);
            });
        });
    }
    bool Listening() const { return m_server.isListening(); }
    bool Connected() const { return m_socket != nullptr; }
    void Send(const CEbsCopyDataInfo& record)
    {
        const std::string bytes = record.Encode();
        m_socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
        m_socket->flush();
    }
    const std::vector<CEbsCopyDataInfo>& Received() const { return m_received; }

private:
    QLocalServer m_server;
    QLocalSocket* m_socket = nullptr;
    CEbsCopyDataReader m_reader;
    std::vector<CEbsCopyDataInfo> m_received;
};

TEST_F(BrowserProcesses, MessengersCloseRecordEndsTheBrowserWhichAnswersOnce)
{
    qputenv("XDG_RUNTIME_DIR", m_dir.path().toUtf8());
    FakeMessenger messenger(4242);
    ASSERT_TRUE(messenger.Listening());
    BrowserProcess* browser =
        Start("acceptor", QStringLiteral("/127.0.0.1#4242#%1#0#0").arg(browsertest::FreePort()));
    ASSERT_TRUE(browser);
    ASSERT_TRUE(WaitFor([&] { return messenger.Connected(); }));
    // An 'e' with a flag and a payload still closes.
    messenger.Send({CEbsCopyDataInfo::kEnd, 1, "x"});
    EXPECT_TRUE(browser->Ended());
    ASSERT_TRUE(WaitFor([&] { return !messenger.Received().empty(); }));
    ASSERT_EQ(messenger.Received().size(), 1u);
    EXPECT_EQ(messenger.Received()[0].Encode(), CEbsCopyDataInfo::End().Encode());
}

} // namespace
