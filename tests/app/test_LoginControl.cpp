/*
 * Runs whole log-in sessions of the main window over scripted links: the PR link connects and
 * authenticates, the CSS link then logs in, and keep-alives follow. LinkScript is input and record
 * at once: it says how each step answers and holds what was sent and how often a link connected. A
 * test sets the script, calls Make, logs in through the panel or the command line, and turns the
 * event loop until the expected state shows, because answers and timers arrive through that loop.
 * The guard, reconnect and keep-alive periods are cut to fractions of a second, so failures and
 * retries, or their absence, show quickly.
 */
#include "app/CLogInDlg.h"
#include "app/CMessengerDlg.h"
#include "app/CPrFlows.h"
#include "app/FakeLinks.h"
#include "net/PRClientInfoMessages.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// Sets the environment once per process through function-local statics, so the tests here share
// one home and settings written by one stay for the next. The application object must already
// exist, since qApp is dereferenced.
QCoreApplication& App()
{
    // Declared ahead of the flag because the flag's initializer already uses it.
    static QTemporaryDir home;
    static bool once = [] {
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
        qputenv("TALVORA_BOX_AUTOCLOSE_MS", "20");
        return true;
    }();
    (void)once;
    return *qApp;
}

// Runs the event loop until done() holds or the time runs out.
template <class Done> bool RunUntil(Done done, int ms = 3000)
{
    QElapsedTimer t;
    t.start();
    // The condition is tested before any event is processed, so a state that already holds returns
    // at once.
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Asked once more after the loop, so a condition met in the last pass counts even when the
    // time has run out.
    return done();
}

// Always uses up its time, unlike RunUntil; the tests need it to show that no late event follows.
void RunFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

class LoginControl : public testing::Test
{
protected:
    void SetUp() override { App(); }

    // Links the window gave up are deleted later; they must go before the script they report to.
    void TearDown() override
    {
        m_dlg.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A main window on scripted links with short timers; argv beyond the program name is the command line.
    void Make(QStringList args = {}, std::shared_ptr<ICapabilityProbe> probe = nullptr)
    {
        CMessengerDlg::Services services;
        services.links = std::make_unique<FakeLinkFactory>(m_script);
        // Shared, so a test that passes its own probe can go on counting its calls and releasing
        // it while the window uses it.
        services.probe = probe ? probe : std::make_shared<FakeProbe>(ICapabilityProbe::kAudio);
        m_dlg = std::make_unique<CMessengerDlg>(QStringList{"Talvora"} + args, std::move(services));
        // The periods are set before CreatePanels, as a command-line log-in may begin there and
        // would otherwise start with the default ones.
        m_dlg->Core().SetTimerPeriod(CClientCore::kTimerAuthGuard, 150);
        m_dlg->Core().SetTimerPeriod(CClientCore::kTimerLoginGuard, 150);
        // Twice the length of the guards, so a guard has fired well before a retry is due. Tests
        // that wait 400 ms have seen one whole reconnect period.
        m_dlg->Core().SetTimerPeriod(CClientCore::kTimerReconnect, 300);
        m_dlg->Core().SetTimerPeriod(CClientCore::kTimerKeepAlive, 60);
        m_dlg->CreatePanels(1);
    }

    // Enters the values and calls OnLogIn directly. The panel must exist, so this cannot be used
    // while logged in.
    void LogIn(const QString& id = "demo1", const QString& password = "secret")
    {
        m_dlg->LogInDlg()->IdEdit()->setText(id);
        m_dlg->LogInDlg()->PasswordEdit()->setText(password);
        m_dlg->LogInDlg()->OnLogIn(0);
    }

    // A successful log-in removes the panel; the text is then empty instead of a null pointer
    // being followed.
    QString Status() const { return m_dlg->LogInDlg() ? m_dlg->LogInDlg()->StatusText() : QString(); }
    bool LoggedIn() const { return m_dlg->MyStatus() == 2; }
    // Status 0 with no attempt running also describes a fresh window, so the exact text is what
    // tells a finished attempt from one not yet begun.
    bool LoggedOutWith(const QString& text) const
    {
        return m_dlg->MyStatus() == 0 && !m_dlg->Core().IsAttemptRunning() && Status() == text;
    }

    // Declared before m_dlg, and so destroyed after it: the links refer to the script as long as
    // they live.
    LinkScript m_script;
    std::unique_ptr<CMessengerDlg> m_dlg;
};

TEST_F(LoginControl, SuccessfulLogInAuthenticatesLogsInAndSendsKeepAlives)
{
    Make();
    LogIn();
    ASSERT_TRUE(RunUntil([&] { return LoggedIn(); }));
    // The log-in panel is gone as soon as the session stands; LogInDlg() must be checked for null
    // from here on.
    EXPECT_EQ(m_dlg->LogInDlg(), nullptr);
    EXPECT_EQ(m_dlg->Core().CapabilityFlag(), ICapabilityProbe::kAudio);
    ASSERT_EQ(m_script.authRequests.size(), 1u);
    EXPECT_EQ(m_script.authRequests[0].UserID.Get(), "demo1");
    EXPECT_EQ(m_script.authRequests[0].CompanyID.Get(), "imho");
    // The password travels enciphered, never as typed.
    EXPECT_NE(m_script.authRequests[0].Password.Get(), "secret");
    EXPECT_FALSE(m_script.authRequests[0].Password.IsEmpty());
    // The header announces the request that follows: its type, and a length equal to the message's
    // fixed size.
    EXPECT_EQ(m_script.prHeaders[0].Type, 11010u);
    EXPECT_EQ(m_script.prHeaders[0].Length, PRAuthenticationRequest::kSize);
    EXPECT_EQ(m_script.lastLogin.localID, "demo1");
    EXPECT_EQ(m_script.lastLogin.networkID, "net-1");
    EXPECT_EQ(m_script.lastLogin.programName, "NimbraMessenger");
    EXPECT_EQ(m_script.lastLogin.capabilityFlag, ICapabilityProbe::kAudio);
    // The acknowledgement has to stop this guard; left running, it would end a good session after
    // 150 ms.
    EXPECT_FALSE(m_dlg->Core().IsTimerActive(CClientCore::kTimerLoginGuard));
    EXPECT_FALSE(m_dlg->IsBlinking());
    // The PR link goes once the CSS log-in stands.
    RunFor(10);
    // The link is deleted later rather than at once, which is why the event loop got a few
    // milliseconds first.
    EXPECT_EQ(m_script.prLink, nullptr);
    // At a period of 60 ms, two keep-alives take about 120 ms; the second one shows that the timer
    // repeats.
    EXPECT_TRUE(RunUntil([&] { return m_script.keepAlives >= 2; }));
}

// One scripted way to fail. The steps run in the order of the fields, PR connect, authentication,
// CSS connect, CSS log-in, and those after the failing one are never reached.
struct FailureCase
{
    const char* name;
    // 1 lets the connect succeed, 0 refuses it; cssConnect works the same way.
    int prConnect;
    LinkScript::Auth auth;
    // Counts only together with Auth::Reject; the other rows leave it at 0.
    std::uint32_t rejectCode;
    int cssConnect;
    LinkScript::Login login;
    const char* text;
    // Whether the window should try again by itself: true for refused connects, false once a
    // server has refused the user or stayed silent.
    bool reconnectArmed;
};

class LoginFailures : public LoginControl, public testing::WithParamInterface<FailureCase>
{
};

TEST_P(LoginFailures, EndLoggedOutWithTheTextAndTheRightTimers)
{
    const FailureCase& c = GetParam();
    m_script.prConnect = c.prConnect;
    m_script.auth = c.auth;
    m_script.rejectCode = c.rejectCode;
    m_script.cssConnect = c.cssConnect;
    m_script.login = c.login;
    Make();
    LogIn();
    // Waiting for the text, not only for the end of the attempt, keeps a failure at the wrong step
    // from passing.
    ASSERT_TRUE(RunUntil([&] { return LoggedOutWith(QString::fromUtf8(c.text)); })) << Status().toStdString();
    EXPECT_EQ(m_dlg->Core().IsTimerActive(CClientCore::kTimerReconnect), c.reconnectArmed);
    // Both guards must be off whichever step failed, or a late one would replace the text just
    // shown.
    EXPECT_FALSE(m_dlg->Core().IsTimerActive(CClientCore::kTimerAuthGuard));
    EXPECT_FALSE(m_dlg->Core().IsTimerActive(CClientCore::kTimerLoginGuard));
    EXPECT_FALSE(m_dlg->IsBlinking());
    EXPECT_TRUE(m_dlg->LogInDlg()->LogInButton()->isEnabled());
}

using A = LinkScript::Auth;
using L = LinkScript::Login;
// CSSRefused, traced: PR connects and responds, the CSS connect returns 0, the refusal text
// appears and the reconnect timer is armed. SilentCSS gets one step further and ends when the 150
// ms log-in guard fires, with no reconnect. Codes 3201, 3100 and 100 each have their own wording;
// 42 has none and gets the general text.
INSTANTIATE_TEST_SUITE_P(
    Table, LoginFailures,
    testing::Values(FailureCase{"WrongPassword", 1, A::Reject, 3201, 1, L::Ack,
                                "사용자 인증 실패..패스워드가 틀립니다", false},
                    FailureCase{"UnknownID", 1, A::Reject, 3100, 1, L::Ack,
                                "사용자 인증 실패..등록되지 않은 아이디입니다", false},
                    FailureCase{"ServerError", 1, A::Reject, 100, 1, L::Ack,
                                "사용자 인증 실패..서버 에러입니다", false},
                    FailureCase{"OtherCode", 1, A::Reject, 42, 1, L::Ack, "사용자 인증 실패", false},
                    FailureCase{"SilentPR", 1, A::Silent, 0, 1, L::Ack, "서버 응답 없음!", false},
                    FailureCase{"PRRefused", 0, A::Respond, 0, 1, L::Ack, "서버 접속 실패!", true},
                    FailureCase{"CSSRefused", 1, A::Respond, 0, 0, L::Ack, "서버 접속 실패!", true},
                    FailureCase{"Nack", 1, A::Respond, 0, 1, L::Nack, "사용자 인증 실패!", false},
                    FailureCase{"SilentCSS", 1, A::Respond, 0, 1, L::Silent, "서버 응답 없음!", false}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(LoginControl, RefusedConnectTriesAgainAfterTheReconnectPeriod)
{
    m_script.prConnect = 0;
    Make();
    LogIn();
    ASSERT_TRUE(RunUntil([&] { return m_script.prConnects == 1 && LoggedOutWith("서버 접속 실패!"); }));
    // Changed within the 300 ms before the retry: the script is consulted at each connect, so the
    // second one succeeds.
    m_script.prConnect = 1;
    // The retry uses the ID and password of the last attempt.
    ASSERT_TRUE(RunUntil([&] { return LoggedIn(); }));
    // One refused connect and one retry; a larger number would mean that the timer kept firing
    // after success.
    EXPECT_EQ(m_script.prConnects, 2);
    EXPECT_EQ(m_script.authRequests.back().UserID.Get(), "demo1");
}

// The error a lost CSS link reports and the text it must lead to.
struct DropCase
{
    int error;
    const char* text;
};

class LostLink : public LoginControl, public testing::WithParamInterface<DropCase>
{
};

TEST_P(LostLink, ShowsTheCauseAndReconnects)
{
    Make();
    LogIn();
    ASSERT_TRUE(RunUntil([&] { return LoggedIn(); }));
    // Hidden first, so that the visibility check below proves that the loss itself brings the
    // window back.
    m_dlg->HideWindow();
    // The script keeps the link under its interface type; Drop exists only on the fake. The
    // pointer is good only while the session stands.
    static_cast<FakeCssLink*>(m_script.cssLink)->Drop(GetParam().error);
    ASSERT_TRUE(RunUntil([&] { return LoggedOutWith(QString::fromUtf8(GetParam().text)); }));
    EXPECT_TRUE(m_dlg->Core().IsTimerActive(CClientCore::kTimerReconnect));
    // Keep-alives have to stop with the link they are sent on.
    EXPECT_FALSE(m_dlg->Core().IsTimerActive(CClientCore::kTimerKeepAlive));
    EXPECT_TRUE(m_dlg->isVisible() && !m_dlg->isMinimized());
    EXPECT_TRUE(RunUntil([&] { return LoggedIn(); }));
    // The first log-in and one reconnect.
    EXPECT_EQ(m_script.prConnects, 2);
}

// ECONNRESET and 10054 share the wording for a broken network connection; 0 and EPIPE share the
// one for a connection the server ended.
INSTANTIATE_TEST_SUITE_P(Errors, LostLink,
                         testing::Values(DropCase{0, "CSS 서버와 접속 끊김."},
                                         DropCase{10054, "CSS 네트워크 연결 끊김."},
                                         DropCase{ECONNRESET, "CSS 네트워크 연결 끊김."},
                                         DropCase{EPIPE, "CSS 서버와 접속 끊김."}));

TEST_F(LoginControl, FailedKeepAliveIsALostLink)
{
    Make();
    LogIn();
    ASSERT_TRUE(RunUntil([&] { return LoggedIn(); }));
    // The session is already up, so this reaches the next keep-alive, due within 60 ms.
    m_script.keepAliveResult = -1;
    // Cleared so that a value left over from an earlier call cannot pose as the cause of this
    // failure.
    errno = 0;
    EXPECT_TRUE(RunUntil([&] { return m_dlg->MyStatus() == 0; }));
    EXPECT_TRUE(m_dlg->Core().IsTimerActive(CClientCore::kTimerReconnect));
}

TEST_F(LoginControl, PRLossWhileAuthenticatingResetsAndStaleGuardDoesNotFireLater)
{
    m_script.auth = LinkScript::Auth::Silent;
    Make();
    LogIn();
    // Once the request is out, authentication is under way and, as the script is silent, only a
    // drop or the guard can end it.
    ASSERT_TRUE(RunUntil([&] { return m_script.authRequests.size() == 1; }));
    static_cast<FakePrLink*>(m_script.prLink)->Drop(104);
    ASSERT_TRUE(RunUntil([&] { return LoggedOutWith("PR 네트워크 연결 끊김."); }));
    EXPECT_FALSE(m_dlg->Core().IsTimerActive(CClientCore::kTimerAuthGuard));
    // The authentication guard of the lost attempt must not overwrite the panel later.
    RunFor(200);
    // The 200 ms lie past the 150 ms guard and short of the 300 ms reconnect period, so neither a
    // stale guard nor a new attempt can account for the text.
    EXPECT_EQ(Status(), QString("PR 네트워크 연결 끊김."));
}

TEST_F(LoginControl, PRLossAfterTheCSSLinkExistsIsIgnored)
{
    m_script.login = LinkScript::Login::Silent;
    Make();
    // Set after Make, which puts it at 150 ms. The CSS side stays silent here, and the short guard
    // could end the attempt before the checks are through.
    m_dlg->Core().SetTimerPeriod(CClientCore::kTimerLoginGuard, 5000);
    LogIn();
    ASSERT_TRUE(RunUntil([&] { return m_script.cssConnects == 1; }));
    // The CSS link has taken over, so losing the PR link no longer concerns the attempt.
    static_cast<FakePrLink*>(m_script.prLink)->Drop(104);
    RunFor(50);
    EXPECT_TRUE(m_dlg->Core().IsAttemptRunning());
    // Delivers by hand the answer the script withholds. The log-in completes inside this call, so
    // no event loop is needed before the next check.
    static_cast<FakeCssLink*>(m_script.cssLink)->Handlers().login->OnCSSAckLogin();
    EXPECT_TRUE(LoggedIn());
}

TEST_F(LoginControl, SecondLogInWhileOneRunsIsRefused)
{
    // The second argument holds the probe back until Release, which keeps the first attempt
    // running for as long as the test needs.
    auto probe = std::make_shared<FakeProbe>(0, true);
    Make({}, probe);
    LogIn();
    ASSERT_TRUE(m_dlg->Core().IsAttemptRunning());
    // Two ways to start a log-in, the panel and Reconnect, are both tried during the attempt; one
    // probe call and one connect in the end show that neither got through.
    m_dlg->LogInDlg()->OnLogIn(0);
    m_dlg->Core().Reconnect();
    probe->Release();
    ASSERT_TRUE(RunUntil([&] { return LoggedIn(); }));
    EXPECT_EQ(probe->m_calls.load(), 1);
    EXPECT_EQ(m_script.prConnects, 1);
}

TEST_F(LoginControl, HungProbeIsAbandonedWithinASecond)
{
    auto probe = std::make_shared<FakeProbe>(0, true);
    Make({}, probe);
    LogIn();
    // The reset must come while the probe is being called; any earlier there would be nothing to
    // abandon.
    ASSERT_TRUE(RunUntil([&] { return probe->m_calls.load() == 1; }));
    QElapsedTimer t;
    t.start();
    m_dlg->Core().ResetToLogOut("로그 아웃...");
    // Half a second of slack on top of the second allowed, for a slow machine.
    EXPECT_LT(t.elapsed(), 1500);
    // Only now does the held call get its answer, after the attempt it belonged to has ended.
    probe->Release();
    RunFor(50);
    // The abandoned probe's late answer starts nothing.
    EXPECT_EQ(m_script.prConnects, 0);
    EXPECT_EQ(m_dlg->MyStatus(), 0);
}

TEST_F(LoginControl, PRSequenceStartsRandomAndCountsUp)
{
    Make();
    // The start differs from run to run, so the later values are compared with it: a first of 7
    // has to be followed by 8 and 9.
    const std::uint32_t first = m_dlg->Core().NextPRSequence();
    EXPECT_NE(first, 0u);
    EXPECT_EQ(m_dlg->Core().NextPRSequence(), first + 1);
    EXPECT_EQ(m_dlg->Core().NextPRSequence(), first + 2);
}

TEST_F(LoginControl, CapabilityFlagIsReplacedByEachProbe)
{
    // Differs from the default probe's kAudio, so the flag in the log-in message can only come
    // from this probe.
    auto probe = std::make_shared<FakeProbe>(ICapabilityProbe::kVideo);
    Make({}, probe);
    LogIn();
    ASSERT_TRUE(RunUntil([&] { return LoggedIn(); }));
    EXPECT_EQ(m_script.lastLogin.capabilityFlag, ICapabilityProbe::kVideo);
}

TEST_F(LoginControl, CommandLineLogsInAtStartAndAfterALostLink)
{
    Make({"demo2", "pw2"});
    ASSERT_TRUE(RunUntil([&] { return LoggedIn(); }));
    EXPECT_EQ(m_script.lastLogin.localID, "demo2");
    // A minute, far beyond the 1000 ms allowed below, so the next log-in cannot be the timer's
    // work.
    m_dlg->Core().SetTimerPeriod(CClientCore::kTimerReconnect, 60000);
    static_cast<FakeCssLink*>(m_script.cssLink)->Drop(0);
    // Again at once, without waiting for the reconnect timer.
    ASSERT_TRUE(RunUntil([&] { return LoggedIn() && m_script.prConnects == 2; }, 1000));
    // Lost again soon after: a server that keeps dropping its clients is not hammered; the reconnect
    // timer decides.
    static_cast<FakeCssLink*>(m_script.cssLink)->Drop(0);
    // Waits for the loss to be noticed; right after Drop the window may still count as logged in.
    ASSERT_TRUE(RunUntil([&] { return m_dlg->MyStatus() == 0; }));
    EXPECT_FALSE(m_dlg->Core().IsAttemptRunning()) << "no log-in started at once";
    EXPECT_TRUE(m_dlg->Core().IsTimerActive(CClientCore::kTimerReconnect));
}

struct NoReloginCase
{
    const char* name;
    LinkScript::Auth auth;
    LinkScript::Login login;
};

class CommandLineNoRelogin : public LoginControl, public testing::WithParamInterface<NoReloginCase>
{
};

// A refusal by the server ends the command line's right to log in again; only a lost link earns
// another try.
TEST_P(CommandLineNoRelogin, AfterTheServerRefused)
{
    m_script.auth = GetParam().auth;
    m_script.rejectCode = 3201;
    m_script.login = GetParam().login;
    Make({"demo2", "wrong"});
    ASSERT_TRUE(RunUntil([&] {
        // The connect count keeps the condition from holding before the attempt has begun, when
        // the status is 0 as well.
        return m_script.prConnects == 1 && m_dlg->MyStatus() == 0 && !m_dlg->Core().IsAttemptRunning();
    }));
    // Longer than the 300 ms reconnect period, so a retry by the timer would be counted too.
    RunFor(400);
    EXPECT_EQ(m_script.prConnects, 1);
    EXPECT_TRUE(m_dlg->LogInDlg()->LogInButton()->isEnabled());
}

// The refusals fall at different stages: Reject on the PR link, Nack on the CSS link after PR has
// accepted the user.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineNoRelogin,
    testing::Values(NoReloginCase{"Reject", LinkScript::Auth::Reject, LinkScript::Login::Ack},
                    NoReloginCase{"Nack", LinkScript::Auth::Respond, LinkScript::Login::Nack}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoginControl, ForcedLogOutOfTheOwnIDEndsTheSessionWithoutRelogin)
{
    Make({"demo2", "pw2"});
    ASSERT_TRUE(RunUntil([&] { return LoggedIn(); }));
    PRForcedLogoutIndication other;
    other.UserID.Set("demo1");
    // An indication that names another ID must leave the session alone; only the ID logged in now,
    // "demo2", ends it.
    m_dlg->PrFlows()->OnForcedLogoutIndication(other);
    EXPECT_TRUE(LoggedIn());
    PRForcedLogoutIndication own;
    own.UserID.Set("demo2");
    m_dlg->PrFlows()->OnForcedLogoutIndication(own);
    // Holds directly after the call, without the event loop. The text has no dots, which sets it
    // apart from the one after a manual log-out.
    EXPECT_TRUE(LoggedOutWith("로그 아웃"));
    EXPECT_FALSE(m_dlg->Core().IsTimerActive(CClientCore::kTimerReconnect));
    // Outlasts the reconnect period: the command line and the timer must both keep still, or the
    // two clients would throw each other out in turn.
    RunFor(400);
    EXPECT_EQ(m_script.prConnects, 1);
}

TEST_F(LoginControl, ManualLogOutSendsLogOutAndStopsKeepAlive)
{
    Make();
    LogIn();
    ASSERT_TRUE(RunUntil([&] { return LoggedIn(); }));
    m_dlg->LogOutAction()->trigger();
    // The server is told before the session is dropped, and the panel is back by the time
    // trigger() returns.
    EXPECT_EQ(m_script.logOuts, 1);
    EXPECT_TRUE(LoggedOutWith("로그 아웃..."));
    EXPECT_FALSE(m_dlg->Core().IsTimerActive(CClientCore::kTimerKeepAlive));
    EXPECT_FALSE(m_dlg->Core().IsTimerActive(CClientCore::kTimerReconnect));
}

TEST_F(LoginControl, PanelStatusCommandsSendAndShowTheStatus)
{
    Make();
    m_dlg->OnPanelCommand(32786);
    EXPECT_TRUE(m_script.statuses.empty()) << "nothing is sent while logged out";

    LogIn();
    ASSERT_TRUE(RunUntil([&] { return LoggedIn(); }));
    const struct
    {
        int command;
        // The status each command stands for, so 32786 must send 3. Online, 32787, comes last
        // because a log-in already ends in status 2.
        int status;
    } cases[] = {{32786, 3}, {32834, 5}, {32835, 6}, {32836, 7}, {32841, 8}, {32790, 1}, {32787, 2}};
    for (const auto& c : cases) {
        m_dlg->OnPanelCommand(c.command);
        ASSERT_FALSE(m_script.statuses.empty());
        // Sent during the command itself, whereas the window's own status waits for the answer.
        EXPECT_EQ(m_script.statuses.back(), static_cast<std::uint32_t>(c.status)) << c.command;
        // Shown once the server acknowledged it.
        EXPECT_TRUE(RunUntil([&] { return m_dlg->MyStatus() == c.status; })) << c.command;
    }
    // One message per command: neither an acknowledgement nor the display of the new status may
    // send another.
    EXPECT_EQ(m_script.statuses.size(), std::size(cases));
}

TEST_F(LoginControl, CloseBoxHidesOrMinimisesButNeverEnds)
{
    Make();
    m_dlg->show();
    m_dlg->close();
    RunFor(10);
    // No tray on the offscreen platform: minimised, so the window can be reached again.
    EXPECT_TRUE(m_dlg->isMinimized() || !m_dlg->isVisible());
    // The panel is still there, so closing the window did not tear the session's objects down.
    EXPECT_NE(m_dlg->LogInDlg(), nullptr);
}

} // namespace
