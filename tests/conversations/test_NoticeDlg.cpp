/*
 * Opens timed question boxes through the list and checks which answer arrives and which boxes
 * remain. A box is asked for under a key, and its end, by button, time, OnCancel or DeleteAll,
 * runs the callback given to Ask. The fixture's callbacks append to one vector, so the tests can
 * check the order of the answers as well as their values.
 */
#include "conversations/CNoticeDlgList.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class NoticeDlgTest : public ::testing::Test
{
protected:
    // The id is only what gets recorded and need not equal the key given to Ask. The callback
    // holds this, so it must not run after the fixture is gone.
    CNoticeDlgList::Answer Record(int id)
    {
        return [this, id](int result) { answers.emplace_back(id, result); };
    }
    std::vector<std::pair<int, int>> answers; // outlives the list, whose end answers open boxes
    CNoticeDlgList list;
};

TEST_F(NoticeDlgTest, UnansweredBoxAnswersCancelAfterItsTime)
{
    CNoticeDlg* box = list.Ask(QString::fromUtf8(" kim님으로 부터 다자간 음성 채팅요청이 왔습니다.!"), 30, 7,
                               Record(7), 20);
    EXPECT_EQ(box->windowTitle(), "Messasge");
    EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(box->isVisible());
    // qWaitFor runs the event loop, without which the box's time could not run out. The assertion
    // stops the test before answers[0] is read from an empty vector.
    ASSERT_TRUE(QTest::qWaitFor([this] { return answers.size() == 1; }, 2000));
    EXPECT_EQ(answers[0], std::make_pair(7, int(CNoticeDlg::IDCANCEL)));
    EXPECT_EQ(list.Find(7), nullptr);
}

TEST_F(NoticeDlgTest, OkJoinsAndCancelFromOutsideRefuses)
{
    list.Ask("a", 30, 1, Record(1));
    list.Ask("b", 30, 2, Record(2));
    const auto buttons = list.Find(1)->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 2);
    buttons[0]->click(); // OK
    list.Find(2)->OnCancel();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], std::make_pair(1, int(CNoticeDlg::IDOK)));
    EXPECT_EQ(answers[1], std::make_pair(2, int(CNoticeDlg::IDCANCEL)));
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(NoticeDlgTest, WithdrawingOneInvitationClosesOnlyItsBox)
{
    list.Ask("a", 30, 1, Record(1));
    CNoticeDlg* second = list.Ask("b", 30, 2, Record(2));
    list.Find(1)->OnCancel();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].first, 1);
    EXPECT_EQ(list.Find(2), second);
    EXPECT_TRUE(second->isVisible());
}

// Both boxes have key 5, so a close that removed by key could take the wrong one. The recorded ids
// 1 and 2 tell them apart.
TEST_F(NoticeDlgTest, AnsweringTheInnerOfTwoBoxesWithOneKeyKeepsTheOuter)
{
    CNoticeDlg* outer = list.Ask("outer", 30, 5, Record(1));
    CNoticeDlg* inner = list.Ask("inner", 30, 5, Record(2));
    inner->OnCancel();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].first, 2);
    EXPECT_EQ(list.Find(5), outer);
    EXPECT_TRUE(outer->isVisible());
    EXPECT_EQ(list.RemoveAndDelete(5), 1);
    EXPECT_EQ(list.RemoveAndDelete(5), 0);
}

TEST_F(NoticeDlgTest, DeleteAllAnswersOpenBoxesBeforeDeletingThem)
{
    list.Ask("a", 30, 1, Record(1));
    list.Ask("b", 30, 2, Record(2));
    list.DeleteAll();
    EXPECT_EQ(answers.size(), 2u);
    for (const auto& [id, result] : answers) {
        EXPECT_EQ(result, CNoticeDlg::IDCANCEL) << id;
    }
    EXPECT_EQ(list.GetCount(), 0);
    // Carries out pending deleteLater calls now, since no event loop runs here to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(NoticeDlgTest, TextIsShownAsWritten)
{
    CNoticeDlg* box = list.Ask(QString::fromUtf8(" <b>kim</b>님으로 부터"), 30, 1, Record(1));
    EXPECT_EQ(box->TextLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->TextLabel()->text(), QString::fromUtf8(" <b>kim</b>님으로 부터"));
}

} // namespace
