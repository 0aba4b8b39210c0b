// The questions, the state poll, the password change and the small window handlers of the flows.
#include "app/PrFlowsFixture.h"

#include "app/CPasswordStore.h"
#include "common/CRegSettings.h"
#include "net/CTextCipher.h"
#include "net/PRClientInfoMessages.h"
#include "net/PRFavoriteMessages.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>

namespace {

// Keeps the text in memory and calls each callback before returning, so no event loop is needed.
// The writes counter reveals a write even when the text would look the same.
class RecordingPasswordStore final : public IPasswordStore
{
public:
    void Probe(std::function<void(bool)> done) override { done(true); }
    void Read(std::function<void(QString)> done) override { done(written); }
    void Write(const QString& text) override
    {
        written = text;
        ++writes;
    }
    void Remove() override { written.clear(); }

    QString written;
    int writes = 0;
};

// The closing 1 makes the flows ask the add-back question; entries that end in 0 are plain
// favourites.
Wire PendingEntry(std::string_view id, std::uint32_t cliType)
{
    return FavoriteEntry(3, "", "", id, cliType, "", "", "", "", 1);
}

Wire PasswordChange(std::string_view hex)
{
    Wire w;
    return w.Text("C01", 20).Text("me", 20).U32(2).Text(hex, 128);
}

// The add-back answer the user gives: add back, block, or close the box.
enum class Answer
{
    AddBack,
    Block,
    Close,
};

// Block picks the radio button and then accepts, while Close rejects without choosing. RunEvents
// lets the answer be handled and the next question open, so callers must fetch AddRequestDlg()
// again afterwards.
void AnswerQuestion(CAddRequestDlg* dlg, Answer answer)
{
    // A failed ASSERT leaves only this helper, not the calling test.
    ASSERT_NE(dlg, nullptr);
    if (answer == Answer::Block)
        dlg->BlockRadio()->click();
    if (answer == Answer::Close)
        dlg->reject();
    else
        dlg->accept();
    RunEvents();
}

} // namespace

TEST_F(PrFlowsTest, AddBackQuestionsAreAskedOneAfterAnother)
{
    Wire list;
    // p2 has client type 4 and the others 1, so the block requests can show that each carries its
    // own requester's type.
    list.U32(3).Append(PendingEntry("p1", 1)).Append(PendingEntry("p2", 4)).Append(PendingEntry("p3", 1));
    m_flows->OnFavoriteListResponse(Decode<PRFavoriteListResponse>(list));
    // From here on m_sent holds only what the answers send.
    m_sent.clear();
    // A push that arrives while the first question is open waits its turn.
    Wire push;
    push.U32(7).Text("C01", 20).Text("p4", 20).Append(PendingEntry("p4", 9));
    m_flows->OnAddFavoriteIndication(Decode<PRFavoriteRequest>(push));
    // p1 is being asked and does not count; p2, p3 and p4 wait.
    EXPECT_EQ(m_flows->PendingAddBackCount(), 3u);

    ASSERT_NE(m_flows->AddRequestDlg(), nullptr);
    EXPECT_EQ(m_flows->AddRequestDlg()->RequesterID(), "p1");
    AnswerQuestion(m_flows->AddRequestDlg(), Answer::AddBack);
    EXPECT_EQ(m_flows->AddRequestDlg()->RequesterID(), "p2");
    AnswerQuestion(m_flows->AddRequestDlg(), Answer::Block);
    EXPECT_EQ(m_flows->AddRequestDlg()->RequesterID(), "p3");
    AnswerQuestion(m_flows->AddRequestDlg(), Answer::Close);
    EXPECT_EQ(m_flows->AddRequestDlg()->RequesterID(), "p4");
    AnswerQuestion(m_flows->AddRequestDlg(), Answer::AddBack);
    EXPECT_EQ(m_flows->AddRequestDlg(), nullptr);

    // Add back: flag 3, group "0"; any other ending blocks (flag 2) with the requester's client type.
    Wire addP1;
    addP1.U32(2).Text("C01", 20).Text("me", 20).Append(FavoriteEntry(3, "", "0", "p1", 0, "", "", "", "", 3));
    Wire blockP2;
    // The 4 before the ID is the client type p2 came with; p3's request has 1 there.
    blockP2.Text("C01", 20).Text("me", 20).U32(2).U32(2).U32(4).Text("p2", 20);
    Wire blockP3;
    blockP3.Text("C01", 20).Text("me", 20).U32(2).U32(2).U32(1).Text("p3", 20);
    // The order follows the answers: p1 added, p2 blocked, p3 blocked by closing the box, p4
    // added.
    ASSERT_EQ(SentTypes(), (std::vector<std::uint32_t>{11060, 13070, 13070, 11060}));
    // The first 12 bytes are the message header, so only the body is compared.
    EXPECT_EQ(std::vector<std::uint8_t>(m_sent[0].begin() + 12, m_sent[0].end()), addP1.bytes);
    EXPECT_EQ(std::vector<std::uint8_t>(m_sent[1].begin() + 12, m_sent[1].end()), blockP2.bytes);
    EXPECT_EQ(std::vector<std::uint8_t>(m_sent[2].begin() + 12, m_sent[2].end()), blockP3.bytes);
}

TEST_F(PrFlowsTest, AddIndicationWithOtherFlagIsIgnored)
{
    Wire push;
    // Has 1 where the push that raises a question has 7.
    push.U32(1).Text("C01", 20).Text("x", 20).Append(FavoriteEntry(3, "", "", "x", 1, "", "", "", "", 3));
    m_flows->OnAddFavoriteIndication(Decode<PRFavoriteRequest>(push));
    EXPECT_EQ(m_flows->AddRequestDlg(), nullptr);
}

TEST_F(PrFlowsTest, LogOutDropsOpenQuestionsAndStopsThePoll)
{
    Wire list;
    // "a" is a plain favourite for the poll to ask about; p1 and p2 give one open question and one
    // waiting.
    list.U32(3)
        .Append(FavoriteEntry(3, "", "", "a", 1, "", "", "", "", 0))
        .Append(PendingEntry("p1", 1))
        .Append(PendingEntry("p2", 1));
    m_flows->OnFavoriteListResponse(Decode<PRFavoriteListResponse>(list));
    // Becomes null when the dialog is destroyed, so the later checks never touch a dead object.
    QPointer<CAddRequestDlg> open = m_flows->AddRequestDlg();
    ASSERT_TRUE(open);
    ASSERT_TRUE(m_flows->StatePollTimer().isActive());
    m_sent.clear();

    m_flows->OnLogOut();
    EXPECT_FALSE(m_flows->StatePollTimer().isActive());
    EXPECT_EQ(m_flows->IsStatePolling(), 0);
    EXPECT_TRUE(m_flows->FavoriteIDs().empty());
    EXPECT_EQ(m_flows->PendingAddBackCount(), 0u);
    // The old question is not answered into the next session.
    if (open)
        open->accept();
    RunEvents();
    // The deletion may be deferred, so it is checked only after the events have run.
    EXPECT_FALSE(open);
    EXPECT_TRUE(m_sent.empty());
    // p2 must not be asked once p1's dialog has gone.
    EXPECT_EQ(m_flows->AddRequestDlg(), nullptr);
}

TEST_F(PrFlowsTest, StatePollAsksForTheFavouritesOnEveryTick)
{
    m_flows->OnFavoriteListResponse(Decode<PRFavoriteListResponse>(
        Wire().U32(1).Append(FavoriteEntry(3, "", "", "a", 1, "", "", "", "", 0))));
    m_sent.clear();
    m_flows->SetStatePollPeriod(10);
    // Two requests show that the timer repeats; the first could be a single shot.
    ASSERT_TRUE(RunUntil([&] { return m_sent.size() >= 2; }));
    for (const std::uint32_t type : SentTypes())
        EXPECT_EQ(type, 11030u);
    EXPECT_TRUE(Logged("Send --> PR UserStateListRequest"));
}

TEST_F(PrFlowsTest, PasswordChange)
{
    struct Case
    {
        const char* name;
        bool readable;
        int pwSave;
    };
    // Readable and saved gives one signal and one write; readable but not saved gives the signal
    // alone; an unreadable text gives neither, even with saving on.
    const Case cases[] = {
        {"saved", true, 1},
        {"not saved", true, 0},
        {"unreadable", false, 1},
    };
    // Made with the same cipher, so the flows can turn it back into "Secret9".
    const std::string hex = CTextCipher().Encrypt("Secret9");
    ASSERT_FALSE(hex.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Moves the start to the present end of the log, so lines of earlier cases do not count.
        m_logStart = QFile(LogFilePath()).size();
        RecordingPasswordStore store;
        m_flows->SetPasswordStore(&store);
        CRegSettings().WriteBool(reg::kPWSave, c.pwSave);
        // Records only from its construction on, so it must exist before the response is handled;
        // a new one per case starts at 0.
        QSignalSpy changed(m_flows.get(), &CPrFlows::PasswordChanged);
        const std::string sent = c.readable ? hex : std::string("ABCDEF0123");
        m_flows->OnUpdateClientPasswordResponse(Decode<PRUpdateClientPasswordResponse>(PasswordChange(sent)));

        EXPECT_TRUE(Logged("Receive --> PRUpdateClientPasswordResponse"));
        // The lines below read signal 0, so a wrong count has to stop here.
        ASSERT_EQ(changed.count(), c.readable ? 1 : 0);
        if (c.readable) {
            // The signal carries the plain text first and the enciphered form second.
            EXPECT_EQ(changed.at(0).at(0).toByteArray(), "Secret9");
            EXPECT_EQ(changed.at(0).at(1).toByteArray().toStdString(), hex);
        }
        EXPECT_EQ(store.writes, c.readable && c.pwSave ? 1 : 0);
        if (store.writes) {
            // The store gets the enciphered form, never the plain text.
            EXPECT_EQ(store.written.toStdString(), hex);
        }
        // Neither text reaches the log.
        const std::string log = LogText();
        EXPECT_EQ(log.find("Secret9"), std::string::npos);
        EXPECT_EQ(log.find(sent), std::string::npos);
        // The store is local to this pass, so it is detached before it goes out of scope.
        m_flows->SetPasswordStore(nullptr);
    }
}

TEST_F(PrFlowsTest, NickNameDialogStartsFromTheNameAndAlwaysSends)
{
    struct Case
    {
        const char* name;
        const char* ownNick;
        const char* typed; // nullptr: OK without a change
        bool ok;
        const char* sentNick; // nullptr: nothing sent
    };
    const Case cases[] = {
        {"no nickname shows the name", "", nullptr, true, "MyName"},
        {"unchanged still sends", "MyNick", nullptr, true, "MyNick"},
        {"typed text as typed", "MyNick", " New ", true, " New "},
        {"cancel", "MyNick", "Other", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_sent.clear();
        CClientInfo me = m_flows->MyInfo();
        me.SetNickName(c.ownNick);
        m_flows->SetMyInfo(me);
        m_flows->OnNickName();
        CNickNameDlg* dlg = m_flows->NickNameDlg();
        ASSERT_NE(dlg, nullptr);
        // An empty nickname falls back to the user's name, here "MyName".
        EXPECT_EQ(dlg->NickNameEdit()->text(), *c.ownNick ? QString(c.ownNick) : QString("MyName"));
        // One less than the 256 of the nickname field in the request.
        EXPECT_EQ(dlg->NickNameEdit()->maxLength(), 255);
        if (c.typed)
            dlg->NickNameEdit()->setText(c.typed);
        if (c.ok)
            dlg->accept();
        else
            dlg->reject();
        RunEvents();
        // The pointer is cleared after either ending, so the next case opens a fresh dialog.
        EXPECT_EQ(m_flows->NickNameDlg(), nullptr);
        if (!c.sentNick) {
            EXPECT_TRUE(m_sent.empty());
            continue;
        }
        Wire body;
        // Only the nickname varies; the other fields go out unchanged with it.
        body.Text("C01", 20).Text("me", 20).U32(2).Text(c.sentNick, 256).Text("010", 20).Text("me@x", 80);
        ASSERT_EQ(m_sent.size(), 1u);
        EXPECT_EQ(std::vector<std::uint8_t>(m_sent[0].begin() + 12, m_sent[0].end()), body.bytes);
    }
}

TEST_F(PrFlowsTest, SearchCommandOpensOneDialogAndItsRequestsGoOut)
{
    CAddBuddyDlg* addDlg = new CAddBuddyDlg(nullptr, m_window.get());
    // Tells when the dialog is really destroyed, which the flows' own pointer cannot.
    QPointer<CAddBuddyDlg> addGuard(addDlg);
    m_flows->SetAddBuddyDlg(addDlg);

    m_flows->OnSearchContact();
    CSearchDlg* dlg = m_flows->SearchDlg();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->isVisible());
    // The flows forget the add dialog at once, but the object itself goes only when the events
    // run.
    EXPECT_EQ(m_flows->AddBuddyDlg(), nullptr);
    RunEvents();
    EXPECT_FALSE(addGuard);

    m_flows->OnSearchContact();
    // A second command keeps the open dialog instead of making another.
    EXPECT_EQ(m_flows->SearchDlg(), dlg);

    CClientInfo condition;
    condition.SetID("kim");
    // Emitting the dialog's signals stands in for the user's clicks.
    emit dlg->UMSearchUser(condition);
    CClientInfo found;
    found.SetID("kim");
    // Set to 0, so the 1 in the request must come from the flows.
    found.m_nBlockingFlag = 0;
    emit dlg->UMAddBuddy(found);
    ASSERT_EQ(SentTypes(), (std::vector<std::uint32_t>{11120, 11060}));
    // The add from the search carries BlockingFlag 1 (the last u32 of the body).
    EXPECT_EQ(m_sent[1].back(), 1);

    dlg->reject();
    RunEvents();
    EXPECT_EQ(m_flows->SearchDlg(), nullptr);
    m_flows->OnSearchContact();
    EXPECT_NE(m_flows->SearchDlg(), nullptr);
}

TEST_F(PrFlowsTest, MainWindowKeepsItsMinimumSize)
{
    QWidget window;
    CPrFlows::OnGetMinMaxInfo(&window);
    // Asks for less than the minimum in both directions; Qt raises the size to 246 by 312.
    window.resize(100, 100);
    EXPECT_EQ(window.size(), QSize(246, 312));
}
