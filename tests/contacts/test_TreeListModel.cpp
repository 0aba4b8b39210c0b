/*
 * Builds small trees through the model and checks where rows land, what expanding and collapsing
 * report, how indexes map to nodes and back, and what the tips say; the last two tests check how
 * the delegate shortens text. Rows are made by Item, handed over as unique_ptr and then followed
 * by the node pointers the inserts return, while Labels turns a node list into readable text for
 * comparison. Each fixture test starts with an empty model that Qt's model tester watches.
 */
#include "contacts/CTreeListDelegate.h"
#include "contacts/CTreeListModel.h"

#include "ContactFixtures.h"

#include <QAbstractItemModelTester>
#include <QFontMetrics>

#include <gtest/gtest.h>

namespace {

// Texts are given in UTF-8 and stored as CP949, the encoding whose bytes the sort compares. A row
// given a key carries it as the second entry of m_arrNode.
std::unique_ptr<CTreeItemInfo> Item(const std::string& utf8, int status = 1, const std::string& key = "")
{
    auto info = std::make_unique<CTreeItemInfo>();
    info->m_strText = cp949::FromUtf8(utf8);
    info->EditClientInfo().m_nStatus = status;
    if (!key.empty())
        info->m_arrNode = {"nimbra", key, info->m_strText};
    return info;
}

// Reads the node list itself, not the model's indexes, and only one level deep. Converting back to
// UTF-8 lets the tests compare with plain literals.
std::vector<std::string> Labels(const std::vector<std::unique_ptr<CTreeListNode>>& nodes)
{
    std::vector<std::string> out;
    for (const auto& n : nodes)
        out.push_back(cp949::ToUtf8(n->m_pInfo->m_strText));
    return out;
}

class TreeListModelTest : public ::testing::Test
{
protected:
    CTreeListModel model;
    // Declared after the model because it takes its address: members are built in order and
    // destroyed in reverse, so the tester never outlives the model. In Warning mode it logs broken
    // model rules without failing the test.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Warning};
};

TEST_F(TreeListModelTest, ChildrenSortOnlineFirstThenOfflineInByteOrder)
{
    // Each order is the whole list after that step. Statuses 2 and 3 share the upper block and 1
    // has the lower: 다 with 2 goes behind 나 but before 가, and 마 with 3 lands behind 다, not in a
    // block of its own.
    struct Step
    {
        const char* text;
        int status;
        std::vector<std::string> order;
    } steps[] = {
        {"나", 2, {"나"}},
        {"가", 1, {"나", "가"}},
        {"다", 2, {"나", "다", "가"}},
        {"라", 1, {"나", "다", "가", "라"}},
        {"가", 1, {"나", "다", "가", "가", "라"}},
        {"마", 3, {"나", "다", "마", "가", "가", "라"}},
    };
    CTreeListNode* group = model.InsertRootItem(Item("그룹", 0, "7"), false);
    for (const Step& s : steps) {
        model.InsertChildItem(group, Item(s.text, s.status), true, true);
        EXPECT_EQ(Labels(group->m_listChildren), s.order) << "after " << s.text;
    }
}

TEST_F(TreeListModelTest, EqualTextsKeepInsertionOrder)
{
    CTreeListNode* group = model.InsertRootItem(Item("g"), false);
    CTreeListNode* first = model.InsertChildItem(group, Item("same"), true, true);
    CTreeListNode* second = model.InsertChildItem(group, Item("same"), true, true);
    // The labels are equal, so only the pointers can show which row came first.
    EXPECT_EQ(group->m_listChildren[0].get(), first);
    EXPECT_EQ(group->m_listChildren[1].get(), second);
}

TEST_F(TreeListModelTest, SortUsesCp949BytesNotCodePoints)
{
    // 똠 is 0x8C63 in CP949 and sorts before 가 (0xB0A1), although its code point is higher.
    CTreeListNode* group = model.InsertRootItem(Item("g"), false);
    model.InsertChildItem(group, Item("가"), true, true);
    model.InsertChildItem(group, Item("똠"), true, true);
    model.InsertChildItem(group, Item("Z"), true, true);
    // Z is the single byte 0x5A, below both lead bytes. The bytes must compare as unsigned: as
    // signed chars 0x8C and 0xB0 would be negative and sort before it.
    EXPECT_EQ(Labels(group->m_listChildren), (std::vector<std::string>{"Z", "똠", "가"}));
}

TEST_F(TreeListModelTest, SortedRootsStayBeforeDefaultGroup)
{
    // Goes in first, so each later group has to be placed in front of it instead of being
    // appended.
    model.InsertRootItem(Item("기타 대화 상대", 0, "0"), true);
    model.InsertRootItem(Item("회사", 0, "11"), true);
    model.InsertRootItem(Item("가족", 0, "12"), true);
    model.InsertRootItem(Item("휴가", 0, "13"), true); // after all others: still before "0"
    EXPECT_EQ(Labels(model.Roots()), (std::vector<std::string>{"가족", "회사", "휴가", "기타 대화 상대"}));
    EXPECT_EQ(model.FindRootByKey("0"), model.Roots().back().get());
}

TEST_F(TreeListModelTest, ExpandAndCollapseAreIdempotent)
{
    CTreeListNode* group = model.InsertRootItem(Item("g"), false);
    EXPECT_FALSE(model.Collapse(group)) << "no children";
    model.InsertChildItem(group, Item("a"), true, true);
    // The return value tells whether the state changed, so asking for the state the group already
    // has gives false.
    EXPECT_FALSE(model.Expand(group)) << "already expanded";
    EXPECT_TRUE(model.Collapse(group));
    EXPECT_FALSE(model.Collapse(group));
    // Icon 10 goes with a collapsed group and 9 with an expanded one.
    EXPECT_EQ(CTreeListModel::GetRowIcon(group), 10);
    EXPECT_TRUE(model.Expand(group));
    EXPECT_EQ(CTreeListModel::GetRowIcon(group), 9);
}

TEST_F(TreeListModelTest, ChildUnderCollapsedParentTakesItsSortedPlace)
{
    CTreeListNode* group = model.InsertRootItem(Item("g"), false);
    model.InsertChildItem(group, Item("a"), true, true);
    model.InsertChildItem(group, Item("c"), true, true);
    model.Collapse(group);
    CTreeListNode* b = model.InsertChildItem(group, Item("b"), true, true);
    // Inserting must not reopen the group. Collapsing only sets this flag; the children keep their
    // rows and indexes.
    EXPECT_TRUE(group->m_bChildrenHidden);
    EXPECT_EQ(model.IndexOf(b).row(), 1);
    EXPECT_EQ(CTreeListModel::NodeFromIndex(model.index(1, 0, model.IndexOf(group))), b);
}

TEST_F(TreeListModelTest, IndexesStayRightAfterDeletesUnderCollapsedParent)
{
    CTreeListNode* group = model.InsertRootItem(Item("g"), false);
    std::vector<CTreeListNode*> nodes;
    for (const char* t : {"a", "b", "c", "d"})
        nodes.push_back(model.InsertChildItem(group, Item(t), true, true));
    model.Collapse(group);
    ASSERT_TRUE(model.DeleteItem(nodes[1]));
    // Without b the list is a, c, d, so d moves from row 3 to 2 and c from 2 to 1.
    EXPECT_EQ(model.IndexOf(nodes[3]).row(), 2);
    EXPECT_EQ(CTreeListModel::NodeFromIndex(model.index(2, 0, model.IndexOf(group))), nodes[3]);
    EXPECT_EQ(CTreeListModel::NodeFromIndex(model.index(1, 0, model.IndexOf(group))), nodes[2]);
}

TEST_F(TreeListModelTest, CopySubtreeKeepsOrderAndTexts)
{
    CTreeListNode* from = model.InsertRootItem(Item("from"), false);
    // The status puts b before a, so a copy sorted by text alone would come out as a, b and be
    // noticed.
    model.InsertChildItem(from, Item("b", 2), true, true);
    model.InsertChildItem(from, Item("a", 1), true, true);
    CTreeListNode* to = model.InsertRootItem(Item("to"), false);
    model.CopySubtree(to, from);
    EXPECT_EQ(Labels(to->m_listChildren), Labels(from->m_listChildren));
    EXPECT_EQ(from->ChildCount(), 2) << "the source is not touched";
}

TEST_F(TreeListModelTest, NullArgumentsChangeNothing)
{
    EXPECT_EQ(model.InsertChildItem(nullptr, Item("x"), true, true), nullptr);
    EXPECT_FALSE(model.DeleteItem(nullptr));
    EXPECT_FALSE(model.Expand(nullptr));
    // Also shows that the child without a parent did not end up as a root.
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(TreeListModelTest, TipsPerRowKind)
{
    CTreeListNode* group = model.InsertRootItem(Item("g"), false);
    EXPECT_TRUE(CTreeListModel::TipText(group).isEmpty()) << "root without children";
    auto info = Item("c");
    info->SetClientInfo(MakeContact("kim", 1, "0", "<b>별명</b>"));
    info->EditClientInfo().SetEmail("a&b@x.kr");
    info->EditClientInfo().SetPhoneNum("010");
    info->EditClientInfo().SetClientName(cp949::FromUtf8("김"));
    CTreeListNode* contact = model.InsertChildItem(group, std::move(info), true, true);
    EXPECT_EQ(CTreeListModel::TipText(group), QString::fromUtf8("하위 그룹을 숨기려면 클릭합니다. "));
    model.Collapse(group);
    EXPECT_EQ(CTreeListModel::TipText(group), QString::fromUtf8("하위 그룹을 보려면 클릭합니다. "));
    // TipText gives the raw text with the nickname's markup as typed; only the tool tip role
    // escapes it.
    EXPECT_EQ(
        CTreeListModel::TipText(contact),
        QString::fromUtf8("아이디:kim \n닉네임:<b>별명</b> \n이 름:김 \nEMAIL:a&b@x.kr \n전화번호:010"));
    // The tool tip itself carries the markup escaped, so it shows literally.
    const QString tip = model.IndexOf(contact).data(Qt::ToolTipRole).toString();
    EXPECT_TRUE(tip.contains("&lt;b&gt;")) << tip.toStdString();
    EXPECT_FALSE(tip.contains("<b>"));
}

TEST(TreeListFitText, ElidesWithThreeDotsWithinWidth)
{
    const QFont font;
    const QFontMetrics fm(font);
    const QString shortText = "abc";
    EXPECT_EQ(CTreeListDelegate::FitText(fm, shortText, 1000, 4), shortText);
    const QString longText = QString::fromUtf8("가나다라마바사아자차카타파하가나다라마바사아자차카타파하");
    // Half of the text's own width forces a cut whatever font the machine has.
    const int width = fm.horizontalAdvance(longText) / 2;
    const QString fitted = CTreeListDelegate::FitText(fm, longText, width, 4);
    EXPECT_TRUE(fitted.endsWith("...")) << fitted.toStdString();
    EXPECT_TRUE(longText.startsWith(fitted.chopped(3)));
    // The 4 counts as space already used in front of the text. The result may pass the width, but
    // by less than one 가.
    EXPECT_LT(4 + fm.horizontalAdvance(fitted), width + fm.horizontalAdvance(QChar(u'가')));
    EXPECT_EQ(CTreeListDelegate::FitText(fm, longText, 1, 4), longText.left(1) + "...")
        << "one character stays";
}

TEST(TreeListFitText, NeverSplitsASurrogatePairAndCapsLength)
{
    const QFontMetrics fm{QFont()};
    const QString emoji = QString::fromUcs4(U"\U0001F600\U0001F600\U0001F600\U0001F600");
    const QString fitted = CTreeListDelegate::FitText(fm, emoji, 1, 4);
    // Each emoji takes two UTF-16 units, so a cut after a single unit would leave a lone high
    // surrogate before the dots.
    EXPECT_FALSE(fitted.chopped(3).back().isHighSurrogate());
    const QString huge(400, QChar('x'));
    // The width is ample for 400 characters, so the limit of 259, dots included, comes from the
    // length alone.
    EXPECT_LE(CTreeListDelegate::FitText(fm, huge, 100000, 4).size(), 259);
}

} // namespace
