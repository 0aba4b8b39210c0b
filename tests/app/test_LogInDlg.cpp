/*
 * Drives the log-in panel inside a real main window whose links, capability probe and password
 * store are fakes, and reads the outcome from the panel, the core and the settings file. The usual
 * path is Store, then Make, then input to the widgets or a call of OnLogIn, because the panel
 * takes its saved values up while Make builds it. Authentication is scripted to stay silent, so an
 * attempt that has started can still be seen running. Each fixture object has a temporary home of
 * its own, which keeps settings from leaking between its tests. The last test builds the panel and
 * the nickname dialog without a main window and measures their edits in CP949 bytes.
 */
#include "app/CLogInDlg.h"
#include "app/CMessengerDlg.h"
#include "app/CNickNameDlg.h"
#include "app/FakeLinks.h"
#include "common/CRegSettings.h"
#include "common/Cp949.h"
#include "net/CTextCipher.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Keeps the event loop turning for the whole period, since timers and queued calls would stand
// still during a plain sleep. It never returns early, so it also serves checks that something did
// not happen.
void RunFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

class LogInPanel : public testing::Test
{
protected:
    // Both directories must point into the temporary home before Store or Make first touches the
    // settings.
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", m_home.filePath("data").toUtf8());
        m_script.auth = LinkScript::Auth::Silent; // the panel's part ends with the hand-over
    }

    // Links the window gave up are deleted later; they must go before the script they report to.
    void TearDown() override
    {
        m_dlg.reset();
        // No event loop is running here to carry out deleteLater, so the pending deletions are
        // forced; the null receiver covers every object.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Plays the settings an earlier session left behind, so it has to run before Make. An empty
    // recent writes no key at all: the panel then meets a missing value, not an empty one.
    void Store(bool autoStart, const QString& recent, bool pwSave)
    {
        const CRegSettings s;
        s.WriteBool(reg::kAutoStart, autoStart);
        s.WriteBool(reg::kPWSave, pwSave);
        if (!recent.isEmpty())
            s.WriteString(reg::kRecentLoginID, recent);
    }

    // args follow the program name, so {"demo2", "pw2"} gives a command line of three entries.
    // m_keyring and m_keyringText are read here; setting them later has no effect on the store.
    void Make(QStringList args = {}, int flag = 1)
    {
        CMessengerDlg::Services services;
        services.links = std::make_unique<FakeLinkFactory>(m_script);
        services.probe = std::make_shared<FakeProbe>(0);
        auto store = std::make_unique<FakePasswordStore>(m_keyring);
        store->m_text = m_keyringText;
        // Taken before the store moves into the services. The window's side owns the store from
        // then on, so m_store must not be used once m_dlg is reset.
        m_store = store.get();
        services.passwords = std::move(store);
        m_dlg = std::make_unique<CMessengerDlg>(QStringList{"Talvora"} + args, std::move(services));
        m_dlg->CreatePanels(flag);
    }

    CLogInDlg* Panel() const { return m_dlg->LogInDlg(); }

    QTemporaryDir m_home;
    // The fake links report to this object, so it has to outlive the window and the links still
    // waiting for deletion.
    LinkScript m_script;
    bool m_keyring = true;
    // Enciphered text the keyring holds at the start; what the panel changes afterwards shows in
    // m_store->m_text, not here.
    QString m_keyringText;
    FakePasswordStore* m_store = nullptr;
    std::unique_ptr<CMessengerDlg> m_dlg;
};

struct AutoCase
{
    // Becomes part of the test's name, where gtest accepts letters, digits and underscores.
    const char* name;
    bool autoStart;
    const char* recent;
    bool pwSave;
    int flag; // 1 start panel, 0 after a log-out
    bool attempts;
    const char* status;
};

class AutoLogIn : public LogInPanel, public testing::WithParamInterface<AutoCase>
{
};

// The keyring holds a password in every row, even NoSavedPassword, so there it is the pwSave
// setting alone that stops the log-in.
TEST_P(AutoLogIn, RunsOnlyWhenTheSettingsAndThePanelAllowIt)
{
    const AutoCase& c = GetParam();
    m_keyringText = QString::fromStdString(CTextCipher().Encrypt("pw1"));
    Store(c.autoStart, c.recent, c.pwSave);
    Make({}, c.flag);
    // Longer than the second an automatic log-in stays pending, so a row without an attempt has
    // really declined it.
    RunFor(1300);
    EXPECT_EQ(m_dlg->Core().IsAttemptRunning(), c.attempts);
    EXPECT_EQ(Panel()->StatusText(), QString::fromUtf8(c.status));
    if (c.attempts) {
        EXPECT_EQ(Panel()->m_strPassword, "pw1");
    }
}

// Each refusing row differs from the first in one input: pwSave, autoStart, recent or flag. Just
// the row without a saved password asks for the password; the other three show the general prompt.
INSTANTIATE_TEST_SUITE_P(
    Table, AutoLogIn,
    testing::Values(
        AutoCase{"SavedIdAndPassword", true, "demo1", true, 1, true, "접속 중입니다......"},
        AutoCase{"NoSavedPassword", true, "demo1", false, 1, false, "PassWord를 입력 하세요!"},
        AutoCase{"AutoStartOff", false, "demo1", true, 1, false, "아이디와 암호를 입력 하세요...."},
        AutoCase{"NoRecentID", true, "", true, 1, false, "아이디와 암호를 입력 하세요...."},
        AutoCase{"AfterLogOut", true, "demo1", true, 0, false, "아이디와 암호를 입력 하세요...."}),
    [](const auto& info) { return std::string(info.param.name); });

// The buttons wear their faces at the faces' sizes: the log-in button is the wide one, the close button
// the narrow one beside it; each answers a click of the mouse.
TEST_F(LogInPanel, ButtonsHaveTheirFacesSizesAndAnswerTheMouse)
{
    Make();
    Panel()->MoveLayout(0, 0, 246, 312);
    QAbstractButton* logIn = Panel()->LogInButton();
    QAbstractButton* close = Panel()->CloseButton();
    EXPECT_EQ(logIn->size(), QSize(93, 30));
    EXPECT_EQ(close->size(), QSize(42, 30));
    EXPECT_EQ(Panel()->JoinButton()->size(), QSize(146, 28));
    // right() is the last pixel column inside the log-in button, so a greater x means that the two
    // share no column.
    EXPECT_GT(close->x(), logIn->geometry().right()) << "side by side, not overlapping";
    EXPECT_TRUE(logIn->text().isEmpty()) << "a face, not a labelled fallback";

    QSignalSpy closing(Panel(), &CLogInDlg::CloseRequested);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_EQ(closing.count(), 1);
}

TEST_F(LogInPanel, ClickDuringThePendingSecondIsIgnored)
{
    m_keyringText = QString::fromStdString(CTextCipher().Encrypt("pw1"));
    Store(true, "demo1", true);
    Make();
    // Without this check the click could pass for ignored although nothing was pending.
    ASSERT_TRUE(Panel()->IsAutoLogInPending());
    QTest::mouseClick(Panel()->LogInButton(), Qt::LeftButton);
    EXPECT_FALSE(m_dlg->Core().IsAttemptRunning());
    // The ignored click must not cancel the automatic log-in either: it still starts once its
    // second is over.
    RunFor(1200);
    EXPECT_TRUE(m_dlg->Core().IsAttemptRunning());
}

TEST_F(LogInPanel, EmptyInputsSayWhatIsMissingAndSaveNothing)
{
    Make();
    Panel()->IdEdit()->clear();
    // The ID is checked before the password: with both empty the message names the ID, and with
    // "demo1" filled in it names the password.
    Panel()->OnLogIn(0);
    EXPECT_EQ(Panel()->StatusText(), QString("아이디를 입력 하세요!"));
    Panel()->IdEdit()->setText("demo1");
    Panel()->OnLogIn(0);
    EXPECT_EQ(Panel()->StatusText(), QString("PassWord를 입력 하세요!"));
    EXPECT_FALSE(m_dlg->Core().IsAttemptRunning());
    QString recent;
    // ReadString returns false for a missing key. The second try had a valid ID, so this shows
    // that nothing is saved until both inputs are there.
    EXPECT_FALSE(CRegSettings().ReadString(reg::kRecentLoginID, recent));
}

TEST_F(LogInPanel, TwentiethCharacterIsRefused)
{
    Make();
    Panel()->IdEdit()->clear();
    // Typed key by key, as a user would: 20 presses leave 19 characters, the last one being
    // refused.
    QTest::keyClicks(Panel()->IdEdit(), QString(20, 'a'));
    QTest::keyClicks(Panel()->PasswordEdit(), QString(20, 'b'));
    EXPECT_EQ(Panel()->IdEdit()->text().size(), 19);
    EXPECT_EQ(Panel()->PasswordEdit()->text().size(), 19);
}

TEST_F(LogInPanel, LogInSavesTheChoicesAndKeepsThePasswordOnlyInTheKeyring)
{
    Make();
    ASSERT_TRUE(Panel()->SavePasswordBox()->isEnabled());
    Panel()->IdEdit()->setText("demo1");
    Panel()->PasswordEdit()->setText("pw1");
    Panel()->SavePasswordBox()->setChecked(true);
    Panel()->AutoStartBox()->setChecked(true);
    Panel()->OnLogIn(0);
    EXPECT_TRUE(m_dlg->Core().IsAttemptRunning());
    EXPECT_FALSE(Panel()->LogInButton()->isEnabled());
    EXPECT_EQ(CTextCipher().Decrypt(m_store->m_text.toStdString()), "pw1");
    const CRegSettings s;
    EXPECT_TRUE(s.GetFlag(reg::kPWSave));
    EXPECT_TRUE(s.GetFlag(reg::kAutoStart));
    EXPECT_EQ(s.GetString(reg::kRecentLoginID), QString("demo1"));
    // Nothing of the password reaches the settings file.
    QSettings file(s.FilePath(), QSettings::IniFormat);
    // Searches each value for the enciphered text. An empty m_text would be found in any string,
    // so the check above that it deciphers to "pw1" matters here too.
    for (const QString& key : file.allKeys())
        EXPECT_FALSE(file.value(key).toString().contains(m_store->m_text)) << key.toStdString();
}

TEST_F(LogInPanel, UntickingSavePasswordRemovesTheStoredOne)
{
    m_keyringText = QString::fromStdString(CTextCipher().Encrypt("pw1"));
    // Auto start is off, so no pending log-in gets in the way of the call to OnLogIn; pwSave alone
    // is enough to fill the password edit.
    Store(false, "demo1", true);
    Make();
    ASSERT_EQ(Panel()->PasswordEdit()->text(), "pw1");
    Panel()->SavePasswordBox()->setChecked(false);
    Panel()->OnLogIn(0);
    EXPECT_TRUE(m_store->m_text.isEmpty());
    EXPECT_FALSE(CRegSettings().GetFlag(reg::kPWSave));
}

TEST_F(LogInPanel, WithoutAKeyringSavingIsNotOffered)
{
    m_keyring = false;
    Make();
    // The box stays in view, disabled, and says why.
    EXPECT_TRUE(Panel()->SavePasswordBox()->isVisibleTo(Panel()));
    EXPECT_FALSE(Panel()->SavePasswordBox()->isEnabled());
    EXPECT_TRUE(Panel()->SavePasswordBox()->toolTip().contains(QStringLiteral("키링")));
    Panel()->IdEdit()->setText("demo1");
    Panel()->PasswordEdit()->setText("pw1");
    // A disabled box still obeys setChecked, since being disabled blocks only the user's input.
    // The log-in itself therefore has to refuse to save without a keyring.
    Panel()->SavePasswordBox()->setChecked(true);
    Panel()->OnLogIn(0);
    EXPECT_FALSE(m_store->m_bStored);
    EXPECT_FALSE(CRegSettings().GetFlag(reg::kPWSave));
}

TEST_F(LogInPanel, UndecipherableStoredPasswordLeavesTheEditEmpty)
{
    // A stored text that does not decipher is treated as no password, and the panel still opens.
    m_keyringText = "ABCDEF0123";
    Store(false, "demo1", true);
    Make();
    EXPECT_TRUE(Panel()->PasswordEdit()->text().isEmpty());
}

TEST_F(LogInPanel, CommandLineWithAutoStartStartsExactlyOneLogInAndWritesOnlyRecentID)
{
    m_keyringText = QString::fromStdString(CTextCipher().Encrypt("pw1"));
    Store(true, "demo1", true);
    Make({"demo2", "pw2"});
    // Checked straight after Make: the command line logs in at once and leaves no automatic log-in
    // pending.
    EXPECT_TRUE(m_dlg->Core().IsAttemptRunning());
    EXPECT_FALSE(Panel()->IsAutoLogInPending());
    // Outlasts the pending second, so a second log-in from the auto-start setting would show up as
    // another connect.
    RunFor(1300);
    EXPECT_EQ(m_script.prConnects, 1);
    EXPECT_EQ(Panel()->m_strID, "demo2");
    EXPECT_TRUE(Panel()->IdEdit()->text() == "demo1"); // the edits are not filled
    EXPECT_EQ(CRegSettings().GetString(reg::kRecentLoginID), QString("demo2"));
    // The keyring keeps the password saved for "demo1"; the one from the command line is not
    // stored.
    EXPECT_EQ(CTextCipher().Decrypt(m_store->m_text.toStdString()), "pw1");
}

TEST_F(LogInPanel, OneArgumentOrFiveDoNotLogIn)
{
    // Nothing was stored, so auto start cannot be the cause of an attempt. Two arguments do log
    // in, as the test above shows; one or five are ignored.
    Make({"demo2"});
    EXPECT_FALSE(m_dlg->Core().IsAttemptRunning());
    m_dlg.reset();
    Make({"a", "b", "c", "d", "e"});
    EXPECT_FALSE(m_dlg->Core().IsAttemptRunning());
    EXPECT_TRUE(Panel()->LogInButton()->isEnabled());
}

// Types the text key by key, as an input method hands it to the edit.
void Type(QLineEdit* edit, const QString& text)
{
    for (const QChar ch : text) {
        // The line edit inserts the event's text whatever the key code says, so syllables that
        // have no key of their own arrive as well.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(edit, &press);
    }
}

// Typed Korean counts two bytes a syllable: the fields stop at their CP949 width, so a password of 14
// syllables can no longer encipher past the 128-byte field of the authentication request.
TEST(TextLimits, EditsStopAtTheirWidthInCp949Bytes)
{
    CLogInDlg panel(CLogInDlg::Context{}, 0, nullptr);
    CNickNameDlg nick;
    const struct
    {
        const char* name;
        QLineEdit* edit;
        std::size_t bytes;
    } cases[] = {
        {"ID", panel.IdEdit(), 19},
        {"password", panel.PasswordEdit(), 19},
        {"nickname", nick.NickNameEdit(), 255},
    };
    // Both fills are longer than any limit: 200 syllables make 400 bytes and 300 letters make 300,
    // against 255 at most.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.edit->clear();
        Type(c.edit, QString(200, QChar(0xAC00)));
        // A limit of 19 bytes leaves 18, which is 9 syllables; 255 leaves 254, which is 127.
        EXPECT_EQ(cp949::FromQString(c.edit->text()).size(), c.bytes - c.bytes % 2) << "whole syllables only";
        c.edit->clear();
        Type(c.edit, QString(300, QChar('a')));
        EXPECT_EQ(cp949::FromQString(c.edit->text()).size(), c.bytes);
    }
    // An empty ID would end OnLogIn with a message, and no request would be emitted.
    panel.IdEdit()->setText("demo1");
    QSignalSpy requests(&panel, &CLogInDlg::LogInRequested);
    panel.PasswordEdit()->clear();
    // 14 syllables would take 28 bytes; the edit keeps 9 of them.
    Type(panel.PasswordEdit(), QString(14, QChar(0xAC00)));
    panel.OnLogIn(0);
    ASSERT_EQ(requests.count(), 1);
    EXPECT_LT(requests.at(0).at(2).toString().size(), 128);
}

} // namespace
