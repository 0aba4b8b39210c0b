// The client core alone, without a window: the log-in state machine, the status answers, auto-away, the
// re-login after lost links, the timer settings and the dispatch of the CSS link by concern.
#include "app/CActivityHook.h"
#include "app/CAppSettings.h"
#include "app/CClientCore.h"
#include "app/CPrFlows.h"
#include "app/CSessionControl.h"
#include "app/FakeLinks.h"
#include "app/IIdleSource.h"
#include "common/CRegSettings.h"
#include "contacts/CAddBuddyDlg.h"
#include "contacts/CSearchDlg.h"
#include "conversations/CGroupMsgDlg.h"
#include "net/CMainCall.h"
#include "net/CSSMessages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

template <class Done> bool RunUntil(Done done, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

void RunFor(int ms)
{
    RunUntil([] { return false; }, ms);
}

// An idle time the test sets: large while the user is away, 0 once they touch the keyboard.
class FakeIdle final : public IIdleSource
{
public:
    explicit FakeIdle(std::shared_ptr<qint64> idle) : m_idle(std::move(idle)) {}
    qint64 IdleMilliseconds() override { return *m_idle; }

private:
    std::shared_ptr<qint64> m_idle;
};

// A session handler that only counts what reaches it.
class CountingSessions final : public ICSSSessionHandler
{
public:
    void OnCSSInstant(const CSSInstantMsg&) override { ++instants; }
    int instants = 0;
};

class ClientCore : public testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", m_home.filePath("data").toUtf8());
        qputenv("TALVORA_BOX_AUTOCLOSE_MS", "20");
    }
    void TearDown() override
    {
        m_core.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void Make(bool shortGuards = true)
    {
        CClientCore::Services services;
        services.links = std::make_unique<FakeLinkFactory>(m_script);
        services.probe = std::make_shared<FakeProbe>(ICapabilityProbe::kAudio);
        m_core = std::make_unique<CClientCore>(std::move(services));
        connect();
        if (!shortGuards)
            return;
        m_core->SetTimerPeriod(CClientCore::kTimerAuthGuard, 150);
        m_core->SetTimerPeriod(CClientCore::kTimerLoginGuard, 150);
        m_core->SetTimerPeriod(CClientCore::kTimerReconnect, 300);
    }
    void connect()
    {
        QObject::connect(m_core.get(), &CClientCore::LoggedOut,
                         [this](const QString& text) { m_text = text; });
    }

    bool LogIn()
    {
        m_core->LogIn("demo1", "secret", "ENC");
        return RunUntil([&] { return m_core->MyStatus() == 2; });
    }

    FakeCssLink* Css() const { return static_cast<FakeCssLink*>(m_script.cssLink); }

    QTemporaryDir m_home;
    LinkScript m_script;
    std::unique_ptr<CClientCore> m_core;
    QString m_text;
};

TEST_F(ClientCore, LogsInWithoutAWindowAndGivesEachConcernItsHandler)
{
    Make();
    QSignalSpy loggedIn(m_core.get(), &CClientCore::LoggedIn);
    ASSERT_TRUE(LogIn());
    EXPECT_EQ(loggedIn.count(), 1);
    EXPECT_EQ(m_core->Identity().localID, "demo1");
    EXPECT_EQ(m_core->Identity().networkID, "net-1");
    EXPECT_EQ(m_script.authRequests.at(0).Password.Get(), "ENC");
    ASSERT_NE(Css(), nullptr);
    EXPECT_EQ(Css()->Handlers().login, static_cast<ICSSLoginHandler*>(m_core.get()));
    EXPECT_EQ(Css()->Handlers().sessions, static_cast<ICSSSessionHandler*>(m_core->Sessions()));
    EXPECT_EQ(Css()->Handlers().pr, m_core->Handlers().pr);
}

TEST_F(ClientCore, LogInFieldsAreCutToTheirWidthInCp949Bytes)
{
    Make();
    // 14 syllables are 28 bytes of CP949: the ID keeps 9 whole syllables (18 bytes) of them.
    m_core->LogIn(QString(14, QChar(0xAC00)), "pw", "ENC");
    ASSERT_TRUE(RunUntil([&] { return !m_script.authRequests.empty(); }));
    EXPECT_EQ(m_core->Identity().localID.size(), 18u);
}

TEST_F(ClientCore, RefusalsEndLoggedOutWithTheirText)
{
    const struct
    {
        LinkScript::Auth auth;
        LinkScript::Login login;
        const char* text;
    } cases[] = {
        {LinkScript::Auth::Reject, LinkScript::Login::Ack, "사용자 인증 실패"},
        {LinkScript::Auth::Respond, LinkScript::Login::Nack, "사용자 인증 실패!"},
        {LinkScript::Auth::Silent, LinkScript::Login::Ack, "서버 응답 없음!"},
    };
    for (const auto& c : cases) {
        m_script = LinkScript{};
        m_script.auth = c.auth;
        m_script.login = c.login;
        Make();
        m_core->LogIn("demo1", "secret", "ENC");
        EXPECT_TRUE(RunUntil([&] { return m_text == QString::fromUtf8(c.text); })) << c.text;
        EXPECT_FALSE(m_core->IsAttemptRunning());
        EXPECT_EQ(m_core->MyStatus(), 0);
        m_core.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ClientCore, StatusIsShownOnlyOnceTheServerAcknowledgesIt)
{
    Make();
    ASSERT_TRUE(LogIn());
    QSignalSpy shown(m_core.get(), &CClientCore::MyStatusChanged);
    m_core->SetStatus(5);
    ASSERT_EQ(m_script.statuses, std::vector<std::uint32_t>{5});
    EXPECT_EQ(m_core->MyStatus(), 2) << "not before the acknowledgement";
    ASSERT_TRUE(RunUntil([&] { return m_core->MyStatus() == 5; }));
    EXPECT_EQ(shown.count(), 1);
    // The same status again sends nothing.
    m_core->SetStatus(5);
    EXPECT_EQ(m_script.statuses.size(), 1u);

    // A refusal leaves the status as it was.
    m_script.statusAnswer = LinkScript::Login::Nack;
    m_core->SetStatus(8);
    RunFor(50);
    EXPECT_EQ(m_core->MyStatus(), 5);
    // An acknowledgement of a code outside 1 to 8 is ignored.
    CSSAckStatusMsg odd;
    odd.SetStatus(9);
    m_core->OnCSSAckStatus(odd);
    EXPECT_EQ(m_core->MyStatus(), 5);
}

TEST_F(ClientCore, AutoAwayGoesAwayOnceAndComesBackOnInput)
{
    Make();
    auto idle = std::make_shared<qint64>(1000000);
    auto hook = std::make_unique<CActivityHook>(std::make_unique<FakeIdle>(idle), 20);
    hook->RegisterWindow(m_core.get());
    m_core->SetActivityHook(std::move(hook));
    m_core->SetTimerPeriod(CClientCore::kTimerAutoAway, 100);
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(RunUntil([&] { return m_core->MyStatus() == 3; }));
    // Away stays away: no further requests while the user is idle.
    RunFor(400);
    EXPECT_EQ(m_script.statuses, std::vector<std::uint32_t>{3});
    *idle = 0;
    ASSERT_TRUE(RunUntil([&] { return m_core->MyStatus() == 2; }));
    EXPECT_EQ(m_script.statuses, (std::vector<std::uint32_t>{3, 2}));
    EXPECT_TRUE(m_core->IsTimerActive(CClientCore::kTimerAutoAway)) << "re-armed by the acknowledgement";
}

TEST_F(ClientCore, ALinkLostAgainSoonWaitsForTheReconnectTimer)
{
    Make();
    m_core->SetTimerPeriod(CClientCore::kTimerReconnect, 60000);
    ASSERT_TRUE(LogIn());
    Css()->Drop(0);
    ASSERT_TRUE(RunUntil([&] { return m_core->MyStatus() == 0; }));
    EXPECT_TRUE(m_core->MayLogInFromCommandLine()) << "the first loss logs in again at once";
    m_core->LogIn("demo1", "secret", "ENC");
    ASSERT_TRUE(RunUntil([&] { return m_core->MyStatus() == 2; }));
    Css()->Drop(0);
    ASSERT_TRUE(RunUntil([&] { return m_core->MyStatus() == 0; }));
    EXPECT_FALSE(m_core->MayLogInFromCommandLine()) << "a second loss soon after waits";
    EXPECT_TRUE(m_core->IsTimerActive(CClientCore::kTimerReconnect));
}

// The add-contact and search dialogs close with the session; a group message being written stays.
TEST_F(ClientCore, LogOutClosesTheContactDialogsButNotAGroupMessage)
{
    Make();
    ASSERT_TRUE(LogIn());
    QWidget window;
    m_core->SetMainWidget(&window);
    m_core->PrFlows()->OnSearchContact();
    QPointer<CSearchDlg> search = m_core->PrFlows()->SearchDlg();
    QPointer<CAddBuddyDlg> add = new CAddBuddyDlg([](const CClientInfo&) { return 1; }, &window);
    m_core->PrFlows()->SetAddBuddyDlg(add);
    CClientInfo member;
    member.SetID("demo2");
    QPointer<CGroupMsgDlg> group =
        m_core->Sessions()->GroupMsgDlgs().Open(m_core->Sessions()->Senders(), "group", {member});
    ASSERT_TRUE(search && add && group);
    m_core->LogOut();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(search);
    EXPECT_FALSE(add);
    EXPECT_TRUE(group);
    m_core.reset();
}

TEST_F(ClientCore, TimerPeriodsOutOfRangeInTheSettingsAreIgnored)
{
    const CRegSettings settings;
    settings.WriteString(appreg::kTimers, "Timer5", "1");     // a keep-alive every millisecond
    settings.WriteString(appreg::kTimers, "Timer6", "50000"); // a longer authentication guard
    settings.WriteString(appreg::kTimers, "Timer9", "-20");   // nonsense
    settings.WriteString(appreg::kTimers, "Timer4", "500");   // a short auto-away, as tests use
    Make(false);
    EXPECT_EQ(m_core->TimerPeriod(CClientCore::kTimerKeepAlive), 60000);
    EXPECT_EQ(m_core->TimerPeriod(CClientCore::kTimerAuthGuard), 50000);
    EXPECT_EQ(m_core->TimerPeriod(CClientCore::kTimerReconnect), 20000);
    EXPECT_EQ(m_core->TimerPeriod(CClientCore::kTimerAutoAway), 500);
}

TEST_F(ClientCore, TheCssLinkDeliversEachConcernToItsComponent)
{
    Make();
    CountingSessions sessions;
    m_core->SetSessionHandler(&sessions);
    ASSERT_TRUE(LogIn());
    // The real dispatch of the CSS connection, fed with the bodies its receive thread would post.
    CMainCall call(m_core->Handlers());
    CSSAckStatusMsg ack;
    ack.SetStatus(7);
    const std::vector<std::uint8_t> ackBytes = ack.ToBytes();
    call.OnUMCSSReceive(71, std::make_shared<CByteStream>(ackBytes.data() + 12, ackBytes.size() - 12));
    EXPECT_EQ(m_core->MyStatus(), 7);
    CSSInstantMsg instant;
    const std::vector<std::uint8_t> instantBytes = instant.ToBytes();
    call.OnUMCSSReceive(19,
                        std::make_shared<CByteStream>(instantBytes.data() + 12, instantBytes.size() - 12));
    EXPECT_EQ(sessions.instants, 1);
}

} // namespace
