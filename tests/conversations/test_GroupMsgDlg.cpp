/*
 * Drives the group-message window through its real controls and checks both what the user sees and
 * what is handed to the sender. CGroupMsgDlgList creates and tracks the windows, and each window
 * keeps a CFontInfo record that has to agree with the format of its text. Sending passes the
 * filtered recipients, the CP949 text and that record to IGroupMsgSender, here a recorder, and
 * then the window removes itself from the list. Deletion is deferred, so a test must deliver the
 * deferred-delete events before it may expect the window to be gone.
 */
#include "common/Cp949.h"
#include "conversations/CGroupMsgDlgList.h"
#include "conversations/IGroupMsgSender.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

struct SentGroupMsg
{
    std::vector<std::string> ids;
    std::string text;
    CFontInfo font;
};

class RecordingGroupSender : public IGroupMsgSender
{
public:
    void SetGroupMsg(const std::vector<CClientInfo>& recipients, std::string_view text,
                     const CFontInfo& font) override
    {
        // Copies the text, because the string_view need not outlive the call. Recipients are
        // reduced to their IDs, which is all the tests compare.
        SentGroupMsg msg{{}, std::string(text), font};
        for (const CClientInfo& r : recipients) {
            msg.ids.push_back(r.GetID());
        }
        sent.push_back(msg);
    }
    std::vector<SentGroupMsg> sent;
};

CClientInfo Member(const char* id)
{
    CClientInfo c;
    c.SetID(id);
    return c;
}

class GroupMsgDlgTest : public ::testing::Test
{
protected:
    void Press(CGroupMsgDlg::ControlId id) { QTest::mouseClick(dlg->ToggleButton(id), Qt::LeftButton); }
    // setCurrentIndex alone does not emit activated, which Qt keeps for choices made by the user,
    // so the signal is raised by hand.
    void Pick(QComboBox* box, int index)
    {
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // QTextCursor reports the format of the character before it, so position 2 reads the second
    // character. The text must therefore hold at least two.
    QTextCharFormat TextFormat() const
    {
        QTextCursor c(dlg->TextEdit()->document());
        c.setPosition(2);
        return c.charFormat();
    }

    // Members are initialised in the order of declaration, so sender and list must stay above dlg,
    // whose initialiser uses both. The recipients include an empty ID and a repeated kim01 to
    // exercise the filtering on send.
    RecordingGroupSender sender;
    CGroupMsgDlgList list;
    CGroupMsgDlg* dlg = list.Open(sender, QString::fromUtf8("친구"),
                                  {Member("kim01"), Member("lee02"), Member(""), Member("kim01")});
};

TEST_F(GroupMsgDlgTest, StartsWithTheDefaultFontAndTheGroupInTheTitle)
{
    EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8("그룹 메시지 보내기"));
    EXPECT_EQ(dlg->GetTitleText(), QString::fromUtf8("받는 그룹 : 친구"));
    EXPECT_EQ(dlg->GetFont(), CFontInfo());
    EXPECT_EQ(dlg->FaceBox()->currentText(), QString::fromUtf8("굴림체"));
    EXPECT_EQ(dlg->FaceBox()->count(), 4);
    EXPECT_EQ(dlg->SizeBox()->currentText(), "9");
    EXPECT_EQ(dlg->SizeBox()->itemText(5), "14");
}

TEST_F(GroupMsgDlgTest, BoldColourAndSizeFormatTheWholeTextAndTheRecord)
{
    dlg->TextEdit()->setPlainText("hello group");
    Press(CGroupMsgDlg::kBold);
    dlg->OnColorSelected(0x00FF8000); // blue 255, green 128
    Pick(dlg->SizeBox(), 5);
    EXPECT_EQ(dlg->GetFont().m_dwEffects, 0xBFFFFFF9u);
    EXPECT_EQ(dlg->GetFont().m_nSize, 14);
    EXPECT_EQ(dlg->GetFont().m_crColor, 0x00FF8000u);
    // No face has been picked yet, so the record still holds 굴림 while the box displays 굴림체. The
    // pick at the end of this test stores the entry's own text.
    EXPECT_EQ(dlg->GetFont().GetFaceName(), cp949::FromUtf8("굴림"));
    EXPECT_EQ(TextFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(TextFormat().fontPointSize(), 14);
    // The record keeps blue in the high byte and red in the low one, while QColor takes red first:
    // 0x00FF8000 becomes (0, 128, 255).
    EXPECT_EQ(TextFormat().foreground().color(), QColor(0, 128, 255));

    // The buttons are toggles: this second press has to take bold out of both the record and the
    // text.
    Press(CGroupMsgDlg::kBold);
    Press(CGroupMsgDlg::kItalic);
    Press(CGroupMsgDlg::kUnderline);
    EXPECT_EQ(dlg->GetFont().m_dwEffects,
              CFontInfo::kEffectsBase | CFontInfo::kItalic | CFontInfo::kUnderline);
    EXPECT_TRUE(TextFormat().fontItalic());
    EXPECT_NE(TextFormat().fontWeight(), QFont::Bold);

    Pick(dlg->FaceBox(), 1);
    EXPECT_EQ(dlg->GetFont().GetFaceName(), cp949::FromUtf8("바탕체"));
}

TEST_F(GroupMsgDlgTest, TypingStopsAt200Characters)
{
    dlg->TextEdit()->setFocus();
    QTest::keyClicks(dlg->TextEdit(), QString(205, 'a'));
    EXPECT_EQ(dlg->TextEdit()->toPlainText(), QString(200, 'a'));
    // Typing at the start of a full text must be refused too; it may not push characters off the
    // end.
    QTextCursor start(dlg->TextEdit()->document());
    dlg->TextEdit()->setTextCursor(start);
    QTest::keyClicks(dlg->TextEdit(), "xyz");
    EXPECT_EQ(dlg->TextEdit()->toPlainText(), QString(200, 'a'));
}

TEST_F(GroupMsgDlgTest, SendHandsOverEachRecipientOnceThenTheWindowGoes)
{
    dlg->TextEdit()->setPlainText(QString::fromUtf8("안녕하세요"));
    // QPointer turns null when the window is destroyed, so the test can look at it without
    // touching a dangling dlg.
    QPointer<CGroupMsgDlg> window(dlg);
    dlg->SendButton()->click();
    ASSERT_EQ(sender.sent.size(), 1u);
    EXPECT_EQ(sender.sent[0].ids, (std::vector<std::string>{"kim01", "lee02"}));
    EXPECT_EQ(sender.sent[0].text, cp949::FromUtf8("안녕하세요"));
    EXPECT_EQ(sender.sent[0].font, CFontInfo());
    EXPECT_TRUE(!window || window->isHidden());
    // A plain sendPostedEvents() leaves deferred deletions for the event loop, which does not run
    // here, so the event type is named explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(list.Windows().isEmpty());
}

TEST_F(GroupMsgDlgTest, EachUseOpensANewWindowAndAnEmptyListIsSentAsItIs)
{
    // The only recipient has an empty ID and is filtered out. The sender is still called once,
    // with no IDs and no text.
    CGroupMsgDlg* second = list.Open(sender, "g", {Member("")});
    EXPECT_NE(second, dlg);
    EXPECT_EQ(list.Windows().size(), 2);
    second->OnOK();
    ASSERT_EQ(sender.sent.size(), 1u);
    EXPECT_TRUE(sender.sent[0].ids.empty());
    EXPECT_TRUE(sender.sent[0].text.empty());
    list.RemoveAll();
    EXPECT_TRUE(list.Windows().isEmpty());
}

} // namespace
