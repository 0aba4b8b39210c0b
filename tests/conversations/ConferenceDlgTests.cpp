/*
 * Plays whole conferences between real windows, each on a fake host, and checks rows, slots,
 * whispers, invitation locks, media calls and message boxes. The switchboard passes invitations,
 * acknowledgements and byes between the hosts, while texts and marks travel over the windows' own
 * relays. Tests drive the windows through clicks and keys and wait with SpinUntil until the other
 * windows have followed. Most of them start from ThreeInConference, where me01 is linked to both
 * others and relays between them. Setting a host's board to null holds back its messages while its
 * relay goes on working.
 */
#include "ConferenceFixtures.h"

#include "contacts/CInviteDlg.h"
#include "ui/CHoverButton.h"
#include "ui/CMicVolumeSlider.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

using namespace std::chrono_literals;

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Three users: 나 (me01) opens the conference; 김철수 (kim01), 이영희 (lee02), 박민수 (park03).
class ConferenceTest : public ::testing::Test
{
protected:
    ConferenceTest()
    {
        board.Add("me01", "나");
        board.Add("kim01", "김철수");
        board.Add("lee02", "이영희");
        board.Add("park03", "박민수");
    }

    // Gives null while that user has no window, so a wait for someone who is still joining has to
    // test the pointer first.
    CConferenceDlg* W(const std::string& id) { return board.Get(id).window.get(); }
    FakeConferenceHost& H(const std::string& id) { return board.Get(id).host; }
    QString View(const std::string& id) { return W(id)->ChatView()->toPlainText(); }

    // me01 opens with kim01, then adds lee02 through the invite button and the picker. Done once
    // lee02's entry invitation of kim01 has ended at every window, so that no window is locked.
    void ThreeInConference()
    {
        board.Open("me01", "kim01");
        // The invitation has to be settled before the next Pick: while a window is locked, its
        // invite button shows a message instead of the picker.
        ASSERT_TRUE(SpinUntil([&] {
            return W("me01")->GetUserCount() == 2 && W("me01")->TextRelay().LinkCount() == 1 &&
                   board.InvitationsSettled("kim01");
        }));
        Pick("me01", "lee02");
        // lee02's window appears only during this wait, hence the pointer test before its use.
        // lee02 ends up with a single link, to me01, as introducing itself to kim01 makes none.
        ASSERT_TRUE(SpinUntil([&] {
            return W("me01")->GetUserCount() == 3 && W("lee02") && W("lee02")->GetUserCount() == 3 &&
                   W("kim01")->GetUserCount() == 3 && W("lee02")->TextRelay().LinkCount() == 1 &&
                   board.InvitationsSettled("lee02");
        }));
    }

    // The user clicks the invite button, picks the contact in the picker and confirms.
    void Pick(const std::string& user, const std::string& contact)
    {
        // The inviting window must be free and have fewer than five members, otherwise no picker
        // opens and the check below fails.
        QTest::mouseClick(W(user)->Button(CConferenceDlg::kInvite), Qt::LeftButton);
        CInviteDlg* picker = W(user)->InviteDlg();
        ASSERT_NE(picker, nullptr);
        QTreeWidget* list = picker->List();
        // If the contact is not listed, the selection stays as it was and OnOK runs with that.
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            if (list->topLevelItem(i)->text(0) == QString::fromStdString(contact)) {
                list->setCurrentItem(list->topLevelItem(i));
            }
        }
        picker->OnOK();
    }

    // The user types a line, picks the whisper target and presses Enter.
    void Type(const std::string& user, const char* utf8, const QString& target = QStringLiteral("ALL"))
    {
        CConferenceDlg* w = W(user);
        // The list holds IDs, not display names. The target is set on each call because an earlier
        // whisper's choice would otherwise stay; a target not in the list gives -1, which leaves
        // nothing selected.
        w->WhisperCombo()->setCurrentIndex(w->WhisperCombo()->findText(target));
        w->InputBox()->setFocus();
        for (const QChar ch : U(utf8)) { // Korean comes as committed text, one key event a character
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w->InputBox(), &press);
        }
        QTest::keyClick(w->InputBox(), Qt::Key_Return);
    }

    QStringList WhisperEntries(const std::string& user)
    {
        QStringList entries;
        for (int i = 0; i < W(user)->WhisperCombo()->count(); ++i) {
            entries << W(user)->WhisperCombo()->itemText(i);
        }
        return entries;
    }

    // Declared before the board, so the folders are there before the first window and are
    // destroyed after the last one.
    TempUserFolders folders;
    ConferenceSwitchboard board;
};

TEST_F(ConferenceTest, OpeningWithAContactStartsTheSessionAndInvitesWithoutAMark)
{
    CConferenceDlg& w = board.Open("me01", "kim01");
    // No wait is needed: the invitation is recorded by the host before Open returns.
    const auto invites = H("me01").Sent("INV");
    ASSERT_EQ(invites.size(), 1u);
    EXPECT_EQ(invites[0]->inviteType, 1u);
    EXPECT_EQ(invites[0]->callType, 5u);
    EXPECT_EQ(invites[0]->sessionFlag, 5u);
    EXPECT_EQ(invites[0]->peer.m_uiConfID, w.GetConfID());
    // The invitation's request key is the same number as its text SSRC.
    EXPECT_EQ(invites[0]->peer.m_uiRequestKey, invites[0]->peer.m_uiTextSSRC);
    EXPECT_EQ(invites[0]->own.m_nTextPort, w.TextPort()) << "the port it listens on";
    EXPECT_GE(w.TextPort(), 20000);
    // The media session is created on opening, before kim01 has answered.
    EXPECT_EQ(H("me01").MediaCount("create"), 1);
    // The opener's own window is locked as well, because its invitation is still unanswered.
    EXPECT_EQ(w.InviteLockState(), CConferenceDlg::kLockOwn);
    EXPECT_EQ(w.TextRelay().LinkCount(), 0) << "no link yet, so no mark left";
    EXPECT_TRUE(w.ChatView()->toPlainText().contains(U("김철수님에게 초대 메세지를 보냈습니다.")));
}

TEST_F(ConferenceTest, MembersJoinWithRowsSlotsWhisperEntriesAndVoice)
{
    ThreeInConference();
    CConferenceDlg* me = W("me01");
    EXPECT_EQ(me->RowCount(), 3);
    // The own user has grid row 0, the others follow in the order they joined.
    EXPECT_EQ(me->Grid()->item(0, CConferenceDlg::kNameColumn)->text(), U("나"));
    EXPECT_EQ(me->Grid()->item(1, CConferenceDlg::kNameColumn)->text(), U("김철수"));
    EXPECT_EQ(me->Grid()->item(2, CConferenceDlg::kNameColumn)->text(), U("이영희"));
    EXPECT_EQ(WhisperEntries("me01"), (QStringList{"ALL", "kim01", "lee02"}));
    // Slots hold only the other members, starting at 1 with kim01.
    EXPECT_EQ(me->Slot(1).GetID(), "kim01");
    EXPECT_EQ(me->Slot(2).GetID(), "lee02");
    EXPECT_EQ(me->VoicePicture(2), CConferenceDlg::kVoiceIdleBitmap);
    // Each member's core got the other two as voice participants, at the ports they announced.
    for (const char* id : {"me01", "kim01", "lee02"}) {
        EXPECT_EQ(H(id).MediaCount("add"), 2) << id;
    }
    const auto& adds = H("kim01").media;
    // Searched by kind and ID, so the test does not depend on the order of the media calls.
    const auto lee = std::find_if(adds.begin(), adds.end(),
                                  [](const auto& c) { return c.kind == "add" && c.id == "lee02"; });
    ASSERT_NE(lee, adds.end());
    EXPECT_EQ(lee->port, H("lee02").audioPort) << "the acknowledgement announces the port the session took";
    // lee02 joined through me01 and introduced itself to kim01 with an entry invitation.
    const auto leeInvites = H("lee02").Sent("INV");
    // One invitation only: lee02 introduces itself to kim01 but not to me01, who invited it.
    ASSERT_EQ(leeInvites.size(), 1u);
    EXPECT_EQ(leeInvites[0]->inviteType, 3u);
    EXPECT_EQ(leeInvites[0]->peer.GetID(), "kim01");
}

TEST_F(ConferenceTest, WhisperShowsAtItsAddresseeOnlyAndAsANormalLineAtTheSender)
{
    ThreeInConference();
    Type("kim01", "모두 안녕");
    ASSERT_TRUE(SpinUntil(
        [&] { return View("me01").contains(U("모두 안녕")) && View("lee02").contains(U("모두 안녕")); }));
    // Travels from lee02 over me01 to kim01, so me01 handles the text and must still keep it out
    // of its view.
    Type("lee02", "비밀이야", QStringLiteral("kim01"));
    ASSERT_TRUE(SpinUntil([&] { return View("kim01").contains(U("비밀이야")); }));
    // Leaves time for a wrong copy to show up before its absence is checked.
    SpinFor(100ms);
    EXPECT_TRUE(View("kim01").contains(U("[이영희 님의 귓속말]:"))) << View("kim01").toStdString();
    EXPECT_FALSE(View("me01").contains(U("비밀이야"))) << "relayed through me01, not shown there";
    // The sender sees its whisper under the ordinary heading, without the whisper mark.
    EXPECT_TRUE(View("lee02").contains(U("이영희 님의 말씀:")));
    EXPECT_FALSE(View("lee02").contains(U("귓속말")));
    EXPECT_EQ(View("me01").count(U("모두 안녕")), 1);
    EXPECT_EQ(View("lee02").count(U("모두 안녕")), 1) << "relayed once over the tree";
}

TEST_F(ConferenceTest, TextFromAnIDWithoutARowShowsUnderThatIDWhateverItsAddressee)
{
    ThreeInConference();
    const CConfTextCodec codec; // the passphrase of the settings, as the windows use it
    for (const char* callee : {"ALL", "lee02"}) {
        for (const auto& frame : codec.ChatFrames("ghost", callee, CFontInfo{}, cp949::FromUtf8("누구게"))) {
            // Goes out through kim01's relay under a caller ID that no window has a row for.
            W("kim01")->TextRelay().Send(frame, callee);
        }
    }
    // me01 shows both, the one to ALL and the one addressed to lee02. A whisper between known
    // members would stay hidden here, as the test above shows.
    ASSERT_TRUE(SpinUntil([&] { return View("me01").count(U("누구게")) == 2; }));
    EXPECT_EQ(View("me01").count(U("ghost 님의 말씀:")), 2);
    EXPECT_FALSE(View("me01").contains(U("귓속말")));
}

TEST_F(ConferenceTest, InvitingMarkLocksTheOthersUntilTheAnswer)
{
    ThreeInConference();
    H("kim01").board = nullptr; // the invitation is held in kim01's core for a while
    Pick("kim01", "park03");
    // The mark goes over the text relays and so arrives although the invitation is held. It
    // reaches lee02 through me01, which is why me01 can be checked without a wait of its own.
    ASSERT_TRUE(SpinUntil([&] { return W("lee02")->InviteLockState() == CConferenceDlg::kLockOther; }));
    // Three lock states are told apart: the inviting window has its own lock, the others a foreign
    // one, and after the answer they are free.
    EXPECT_EQ(W("kim01")->InviteLockState(), CConferenceDlg::kLockOwn);
    EXPECT_EQ(W("me01")->InviteLockState(), CConferenceDlg::kLockOther);
    EXPECT_EQ(W("lee02")->InvitingID(), "kim01");
    EXPECT_EQ(W("lee02")->InvitedID(), "park03");
    // park03's window accepts at once; its acknowledgement frees everybody.
    H("kim01").board = &board;
    // Hands over the held invitation by hand. It must still be the last message kim01's host
    // recorded.
    board.Deliver(H("kim01"), H("kim01").messages.back());
    ASSERT_TRUE(SpinUntil([&] {
        return W("me01")->InviteLockState() == CConferenceDlg::kLockFree &&
               W("lee02")->InviteLockState() == CConferenceDlg::kLockFree && W("kim01")->GetUserCount() == 4;
    }));
}

TEST_F(ConferenceTest, LockIsReleasedWhenTheInvitingMemberLeaves)
{
    ThreeInConference();
    H("kim01").board = nullptr; // the invitation never leaves kim01's core
    Pick("kim01", "park03");
    // Connected again before closing, so that kim01's bye gets out; the invitation made in between
    // stays undelivered.
    H("kim01").board = &board;
    ASSERT_TRUE(SpinUntil([&] { return W("lee02")->InviteLockState() == CConferenceDlg::kLockOther; }));
    board.Close("kim01"); // no end mark: its bye is what the others get
    // park03 never answered, so it is the inviter's leaving that has to free both remaining
    // windows.
    ASSERT_TRUE(SpinUntil([&] {
        return W("lee02")->InviteLockState() == CConferenceDlg::kLockFree &&
               W("me01")->InviteLockState() == CConferenceDlg::kLockFree;
    }));
    EXPECT_TRUE(View("lee02").contains(U("김철수님이 채팅방을 나갔습니다.")));
}

TEST_F(ConferenceTest, LockedButtonExplainsWhoIsInvitingAndOwnInvitationCanBeCancelled)
{
    ThreeInConference();
    H("kim01").board = nullptr; // park03 never answers
    Pick("kim01", "park03");
    ASSERT_TRUE(SpinUntil([&] { return W("lee02")->InviteLockState() == CConferenceDlg::kLockOther; }));
    QTest::mouseClick(W("lee02")->Button(CConferenceDlg::kInvite), Qt::LeftButton);
    auto* box = W("lee02")->findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    // The message names both people by their IDs, unlike the lines in the chat view, which use
    // display names.
    EXPECT_EQ(box->text(), U("현재 [kim01]님이 [park03]님을 채팅 초대 중입니다... 잠시후에 사용해 주세요."));
    EXPECT_EQ(W("lee02")->InviteDlg(), nullptr) << "no picker while locked";
    box->close();

    // The same button acts differently for the inviter: it offers to cancel the running
    // invitation.
    QTest::mouseClick(W("kim01")->Button(CConferenceDlg::kInvite), Qt::LeftButton);
    auto* cancel = W("kim01")->findChild<QMessageBox*>(QStringLiteral("cancelInviteBox"));
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(cancel->text().contains(U("박민수")));
    QTest::mouseClick(cancel->button(QMessageBox::Ok), Qt::LeftButton);
    const auto naks = H("kim01").Sent("NAK");
    // Cancelling sends exactly one NAK. The size is asserted because the next lines index into the
    // list.
    ASSERT_EQ(naks.size(), 1u);
    EXPECT_EQ(naks[0]->callType, 5u);
    EXPECT_EQ(naks[0]->sessionFlag, 0x80u);
    EXPECT_EQ(naks[0]->cause, 1u);
    // The inviter's own window is free at once, while lee02 below has to wait until the news has
    // reached it.
    EXPECT_EQ(W("kim01")->InviteLockState(), CConferenceDlg::kLockFree);
    EXPECT_TRUE(View("kim01").contains(U("박민수 님에게 취소 메세지를 보냈습니다.")));
    ASSERT_TRUE(SpinUntil([&] { return W("lee02")->InviteLockState() == CConferenceDlg::kLockFree; }));
}

TEST_F(ConferenceTest, LeavingMembersGoFromGridSlotsAndWhisperListAndTheLastEndsTheSession)
{
    ThreeInConference();
    board.Close("lee02");
    ASSERT_TRUE(SpinUntil([&] { return W("me01")->GetUserCount() == 2 && W("kim01")->GetUserCount() == 2; }));
    // lee02 was the last entry, so ALL and kim01 keep their order.
    EXPECT_EQ(WhisperEntries("me01"), (QStringList{"ALL", "kim01"}));
    EXPECT_EQ(W("me01")->RowOf("lee02"), -1);
    // The slot itself stays and is only marked as unused.
    EXPECT_FALSE(W("me01")->Slot(2).m_bUsed);
    // One voice participant is removed, but the session goes on because kim01 is still there.
    EXPECT_EQ(H("me01").MediaCount("remove"), 1);
    EXPECT_EQ(H("me01").MediaCount("delete"), 0);
    EXPECT_TRUE(View("kim01").contains(U("이영희님이 채팅방을 나갔습니다."))) << "every member got the bye";

    board.Close("kim01");
    ASSERT_TRUE(SpinUntil([&] { return W("me01")->GetUserCount() == 1; }));
    EXPECT_EQ(H("me01").MediaCount("delete"), 1) << "the last member leaving ends the media session";
    EXPECT_EQ(W("me01")->TextRelay().LinkCount(), 0);
    // With no link left the text reaches nobody, yet the window must still show it to its user.
    Type("me01", "혼자");
    EXPECT_TRUE(View("me01").contains(U("혼자"))) << "shown locally";
}

TEST_F(ConferenceTest, FivePeopleInviteNoMore)
{
    board.Add("choi05", "최지우");
    ThreeInConference();
    for (const char* id : {"park03", "choi05"}) {
        Pick("me01", id);
        // Read right after Pick, before the wait lets the answer in: with three members it waits
        // for 4, in the next round for 5.
        const int count = W("me01")->GetUserCount() + 1;
        ASSERT_TRUE(
            SpinUntil([&] { return W("me01")->GetUserCount() == count && board.InvitationsSettled(id); }));
    }
    // Five members including me01 are the limit, so the button brings up a message and no picker.
    QTest::mouseClick(W("me01")->Button(CConferenceDlg::kInvite), Qt::LeftButton);
    auto* box = W("me01")->findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), U("5명 이상은 초대할 수 없습니다."));
    EXPECT_EQ(W("me01")->InviteDlg(), nullptr);
}

TEST_F(ConferenceTest, EntryInvitationOfAnotherConferenceIsRefused)
{
    ThreeInConference();
    CClientInfo stranger = H("park03").me;
    stranger.m_nInviteType = 3;
    // One off the running conference's ID, while type 3 is what a real entry invitation carries.
    // The ID is thus what sets this one apart.
    stranger.m_uiConfID = W("me01")->GetConfID() + 1;
    stranger.m_nStateByte = 5;
    // Counted beforehand, because the members who joined earlier may already have caused
    // acknowledgements.
    const std::size_t acks = H("me01").Sent("ACK").size();
    // Called directly, past the switchboard, so the result can be checked at once: 0 means
    // refused.
    EXPECT_EQ(W("me01")->SetHandleInvite(stranger, {}), 0);
    EXPECT_EQ(W("me01")->RowOf("park03"), -1);
    EXPECT_EQ(H("me01").Sent("ACK").size(), acks);
    // The two are kim01 and lee02 from the set-up.
    EXPECT_EQ(H("me01").MediaCount("add"), 2) << "no voice goes to an address of its choosing";
}

TEST_F(ConferenceTest, TalkIndicatorFollowsTheMediaSession)
{
    ThreeInConference();
    CConferenceDlg* me = W("me01");
    // These row numbers start at 1 with the own user, unlike the grid's items, which start at 0.
    const int row = me->RowOf("kim01");
    me->SetSoundDetection("kim01", 1);
    EXPECT_EQ(me->VoicePicture(row), CConferenceDlg::kTalkingBitmap);
    me->SetSoundDetection("kim01", 0);
    EXPECT_EQ(me->VoicePicture(row), CConferenceDlg::kVoiceIdleBitmap);
    me->SetSoundDetection("", 1);
    EXPECT_EQ(me->VoicePicture(1), CConferenceDlg::kTalkingBitmap);
    me->SetSoundDetection("nobody", 1);
    // An unknown ID must change no row. The loop starts behind the own row, which is still shown
    // as talking, and includes RowCount() because rows count from 1.
    for (int r = 2; r <= me->RowCount(); ++r) {
        EXPECT_EQ(me->VoicePicture(r), CConferenceDlg::kVoiceIdleBitmap);
    }
}

TEST(ConferenceVolumes, MixerReadingsShowWithinTheSlidersRange)
{
    struct Case
    {
        int mixer, shown;
    };
    // Readings are limited to 4500 to 65530: -1 comes out as 4500 and 65535 as 65530. The values
    // at both limits and just inside them pass unchanged.
    for (const Case c : {Case{-1, 4500}, Case{0, 4500}, Case{4500, 4500}, Case{4501, 4501},
                         Case{65529, 65529}, Case{65530, 65530}, Case{65535, 65530}}) {
        EXPECT_EQ(CConferenceDlg::SliderVolume(c.mixer), c.shown) << c.mixer;
    }
}

TEST_F(ConferenceTest, SliderReleaseSetsTheVolumeOrSnapsBackWithoutAMixer)
{
    H("me01").mixer = false;
    board.Open("me01", "kim01");
    CMicVolumeSlider* mic = W("me01")->MicSlider();
    EXPECT_EQ(mic->value(), 4500);
    mic->setValue(30000);
    // The click is there for its release, which is when the window tries to set the volume.
    QTest::mouseClick(mic, Qt::LeftButton);
    // Without a mixer the slider falls back to its lowest value, and the host is never asked to
    // set anything.
    EXPECT_EQ(mic->value(), 4500);
    EXPECT_TRUE(H("me01").micSet.empty());

    // Built directly and not through the board, so OnInitDialog has to be called by hand before
    // the slider shows the mixer's reading. The board keeps ownership; the reference is valid as
    // long as this window stays there.
    CConferenceDlg& other =
        *(board.Get("kim01").window = std::make_unique<CConferenceDlg>(H("kim01"), H("lee02").me, false));
    other.OnInitDialog();
    EXPECT_EQ(other.MicSlider()->value(), 30000);
    QTest::mouseClick(other.MicSlider(), Qt::LeftButton);
    ASSERT_EQ(H("kim01").micSet.size(), 1u);
    // Compared with the slider's present value and not with 30000, since the click itself may move
    // the slider.
    EXPECT_EQ(H("kim01").micSet[0], other.MicSlider()->value());
}

TEST_F(ConferenceTest, ScreenshotWithMembersAndTexts)
{
    ThreeInConference();
    Type("kim01", "안녕하세요, 다들 들리세요?");
    Type("lee02", "네, 잘 들려요.");
    Type("lee02", "회의 끝나고 잠깐 얘기해요", QStringLiteral("me01"));
    // The whisper is lee02's last text and follows the earlier one over the same link, so both are
    // shown by now.
    ASSERT_TRUE(SpinUntil([&] { return View("me01").contains(U("잠깐 얘기해요")); }));
    W("me01")->SetSoundDetection("kim01", 1);
    W("me01")->InputBox()->setPlainText(U("좋아요"));
    // Saving does not create folders, so the path has to exist. mkpath also succeeds if it is
    // already there.
    QDir().mkpath(QStringLiteral(TALVORA_SCREENS_DIR));
    const QString path = QStringLiteral(TALVORA_SCREENS_DIR "/conference.png");
    // grab draws the window into a pixmap itself, so nothing has to be visible on a screen.
    ASSERT_TRUE(W("me01")->grab().save(path));
    EXPECT_TRUE(QFile::exists(path));
}

} // namespace
