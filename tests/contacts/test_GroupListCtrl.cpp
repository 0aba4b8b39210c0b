/*
 * Checks the grouped contact tree, in which groups are root rows and contacts are their children,
 * through its add, move, update, rename and remove calls. After a change the tests compare the
 * row's place, the group ID stored in its record and the member count in the group's caption,
 * because these must agree. Editing a group name is tested with real key presses and ends in a
 * rename signal, a box or nothing. Calling RenameGroup is what changes an existing caption.
 */
#include "contacts/CCellEdit.h"
#include "contacts/CContactBoxes.h"
#include "contacts/CGroupListCtrl.h"

#include "ContactFixtures.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Types each character as a key press (QTest's key clicks take only ASCII).
void TypeText(QWidget* w, const QString& text)
{
    for (QChar ch : text) {
        // The key code is 0 because the character travels in the event's text, which is what a
        // line edit inserts. sendEvent delivers the event at once and straight to the widget, so
        // neither focus nor an event loop is needed.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
    }
}

class GroupListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view.Setup();
        CContactBoxes::SetInformHook([this](const QString&, const QString& text) { boxes.append(text); });
        QObject::connect(&view, &CGroupListCtrl::UMGroupRename, &view,
                         [this](const QString& name, const QString& id, bool pending) {
                             renames.push_back({name, id, pending});
                         });
    }
    void TearDown() override { CContactBoxes::SetInformHook({}); }

    // This helper and the two below it use the lookup result unchecked. They are for IDs that
    // exist; FindGroup and FindBuddyNode give null for others, and tests of absent rows call those
    // directly.
    QString Label(const std::string& groupId) { return view.FindGroup(groupId)->m_strLabel; }
    int Icon(const std::string& groupId) { return CTreeListModel::GetRowIcon(view.FindGroup(groupId)); }
    QString RowLabel(const char* id) { return view.FindBuddyNode(id)->m_strLabel; }

    // The fields follow the argument order of UMGroupRename, so a signal can be stored by brace
    // initialization.
    struct Rename
    {
        QString name;
        QString id;
        bool pending;
    };
    CGroupListCtrl view;
    QStringList boxes;
    std::vector<Rename> renames;
};

TEST_F(GroupListTest, DefaultGroupExistsAndStaysLast)
{
    ASSERT_NE(view.FindGroup("0"), nullptr);
    EXPECT_EQ(Label("0"), U("기타 대화 상대"));
    view.AddGroup("5", U("회사"), 1);
    view.AddGroup("6", U("가족"), 1);
    const auto& roots = view.Model()->Roots();
    ASSERT_EQ(roots.size(), 3u);
    // 가족 was added after 회사 but sorts before it. The default group's name, 기타 대화 상대, would fall
    // between the two, so finding "0" at index 2 proves that it is kept last whatever its name.
    EXPECT_EQ(CGroupListCtrl::GroupID(roots[0].get()), "6");
    EXPECT_EQ(CGroupListCtrl::GroupID(roots[2].get()), "0");
}

TEST_F(GroupListTest, NewGroupIdsAreFreshDecimalTexts)
{
    // With 0 as the last argument the view makes up an ID and ignores the one passed in; with 1,
    // as in the other tests, the given ID is kept. The new ID must differ from "0", which belongs
    // to the default group.
    CTreeListNode* group = view.AddGroup("ignored", U("새 그룹"), 0);
    const std::string id = CGroupListCtrl::GroupID(group);
    EXPECT_NE(id, "ignored");
    EXPECT_NE(id, "0");
    EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(view.FindGroup(id), group);
}

TEST_F(GroupListTest, CaptionCountsMembersAcrossAddMoveAndRemove)
{
    view.AddGroup("5", U("회사"), 1);
    EXPECT_EQ(view.AddBuddy("5", MakeContact("a")), 1);
    view.AddBuddy("5", MakeContact("b"));
    EXPECT_EQ(Label("5"), U("회사 (2)"));
    EXPECT_EQ(view.AddBuddy("404", MakeContact("c")), 0) << "unknown group: no row";
    EXPECT_EQ(view.FindBuddyNode("c"), nullptr);

    view.SelectNode(view.FindBuddyNode("a"));
    // One move has to update four things: both captions, the row's parent and the group ID in the
    // record. If the record were forgotten, it would name a group its row is not in.
    ASSERT_EQ(view.MoveSelectedBuddy("0"), 1);
    EXPECT_EQ(Label("5"), U("회사 (1)"));
    EXPECT_EQ(Label("0"), U("기타 대화 상대 (1)"));
    EXPECT_EQ(view.FindBuddyNode("a")->m_pParent, view.FindGroup("0"));
    EXPECT_EQ(view.FindBuddyNode("a")->m_pInfo->ClientInfo().GetGroupID(), "0");

    view.Model()->Collapse(view.FindGroup("5"));
    EXPECT_EQ(Icon("5"), 10);
    // b is the last member of "5". Its removal must drop the count altogether, leaving 회사 and not
    // "회사 (0)", and change the group's icon from the collapsed 10 to 9.
    ASSERT_EQ(view.RemoveBuddy("b"), 1) << "removed although its group is collapsed";
    EXPECT_EQ(Label("5"), U("회사"));
    EXPECT_EQ(view.FindGroup("5")->m_pInfo->m_nImage, 9);
    EXPECT_EQ(view.FindBuddyNode("b"), nullptr);
}

TEST_F(GroupListTest, UpdateBuddyRefreshesMovesOrRefuses)
{
    view.AddGroup("5", U("회사"), 1);
    view.AddBuddy("0", MakeContact("kim"));

    // The group stays "0", so the row is refreshed where it is. Blocking flag 2 adds the suffix to
    // the label, and the nickname 철수 is stored without being shown for this contact type.
    CClientInfo same = MakeContact("kim", 1, "0", "철수");
    same.m_nBlockingFlag = 2;
    same.SetEmail("kim@x.kr");
    ASSERT_EQ(view.UpdateBuddy(same), 1);
    EXPECT_EQ(RowLabel("kim"), U("kim-대화 차단중")) << "type 0 shows the ID";
    EXPECT_EQ(view.FindBuddyNode("kim")->m_pInfo->ClientInfo().GetEmail(), "kim@x.kr");

    // An update that names an unknown group is refused and must not be half applied.
    CClientInfo unknown = MakeContact("kim", 1, "404");
    EXPECT_EQ(view.UpdateBuddy(unknown), 0);
    EXPECT_EQ(view.FindBuddyNode("kim")->m_pInfo->ClientInfo().GetGroupID(), "0")
        << "the record keeps the group its row is in";

    // A different but known group turns the update into a move: the row changes parent, and the
    // old group loses both the child and the count in its caption.
    CClientInfo moved = MakeContact("kim", 1, "5", "영희", 3);
    ASSERT_EQ(view.UpdateBuddy(moved), 1);
    CTreeListNode* node = view.FindBuddyNode("kim");
    EXPECT_EQ(node->m_pParent, view.FindGroup("5"));
    EXPECT_EQ(node->m_pInfo->ClientInfo().GetGroupID(), "5");
    EXPECT_EQ(view.FindGroup("0")->ChildCount(), 0);
    EXPECT_EQ(Label("0"), U("기타 대화 상대"));
    EXPECT_EQ(view.UpdateBuddy(MakeContact("nobody")), 0);
}

TEST_F(GroupListTest, UpdateBuddyStateRelabelsInPlace)
{
    // b is added first, but the names sort as a, b, so b sits at index 1. It must still be there
    // after its status changes to 3.
    view.AddBuddy("0", MakeContact("b"));
    view.AddBuddy("0", MakeContact("a"));
    ASSERT_EQ(view.UpdateBuddyState(WithStatus(MakeContact("b"), 3)), 1);
    EXPECT_EQ(RowLabel("b"), U("b(부재 중)"));
    EXPECT_EQ(view.FindBuddyNode("b")->m_pInfo->m_nImage, 3);
    EXPECT_EQ(view.FindBuddyNode("b")->m_pParent->m_listChildren[1].get(), view.FindBuddyNode("b"))
        << "presence does not re-sort inside a group";
    // Status 4 is refused with 0 and the stored status stays 3; an unknown contact gives 0 as
    // well.
    EXPECT_EQ(view.UpdateBuddyState(WithStatus(MakeContact("b"), 4)), 0);
    EXPECT_EQ(view.FindBuddyNode("b")->m_pInfo->ClientInfo().m_nStatus, 3);
    EXPECT_EQ(view.UpdateBuddyState(WithStatus(MakeContact("zz"), 2)), 0);
}

TEST_F(GroupListTest, RenameGroupKeepsMembersCollapseAndResorts)
{
    view.AddGroup("5", U("가"), 1);
    view.AddGroup("6", U("나"), 1);
    view.AddBuddy("5", MakeContact("m1"));
    view.AddBuddy("5", MakeContact("m2"));
    // The collapsed state is set before the rename because it is one of the things that must
    // survive, along with the two members.
    view.Model()->Collapse(view.FindGroup("5"));
    view.RenameGroup("5", U("다"));
    // The group is looked up by ID again, as a pointer taken before the rename may refer to a row
    // that was replaced. In order 가, 나, 다 it moves from index 0 to 1, still ahead of the default
    // group at 2.
    CTreeListNode* group = view.FindGroup("5");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(view.Model()->Roots()[1].get(), group) << "sorted after 나";
    EXPECT_EQ(group->ChildCount(), 2);
    EXPECT_TRUE(group->m_bChildrenHidden);
    EXPECT_EQ(Label("5"), U("다 (2)"));
    EXPECT_EQ(view.FindBuddyNode("m1")->m_pParent, group);
    EXPECT_EQ(view.Model()->Roots().size(), 3u) << "the old row is gone";
    view.RenameGroup("404", U("x"));
    EXPECT_EQ(view.Model()->Roots().size(), 3u);
}

TEST_F(GroupListTest, GroupNameEditEnds)
{
    // A pending new row disappears however the edit ends, and only a valid name sends a request. A
    // renamed group's row stays in every case. A duplicate name raises a box; an unchanged, empty
    // or cancelled one ends silently.
    struct Case
    {
        const char* name;
        bool pending;
        const char* typed; // nullptr: Esc
        bool box;
        bool request;
        bool rowStays;
    } cases[] = {
        {"new: valid", true, "친구", false, true, false},
        {"new: duplicate", true, "회사", true, false, false},
        {"new: unchanged", true, "새 그룹", false, false, false},
        {"new: empty", true, "", false, false, false},
        {"new: Esc", true, nullptr, false, false, false},
        {"rename: valid", false, "친구", false, true, true},
        {"rename: duplicate", false, "회사", true, false, true},
        {"rename: same name", false, "동창", false, false, true},
        {"rename: Esc", false, nullptr, false, false, true},
    };
    for (const Case& c : cases) {
        // Each case gets its own view, so rows from one case cannot count as duplicates in the
        // next. It needs its own recorder too, as the fixture listens to its own view only. The
        // box hook is shared, hence the clear below.
        CGroupListCtrl v;
        v.Setup();
        v.AddGroup("5", U("회사"), 1);
        std::vector<Rename> sent;
        QObject::connect(&v, &CGroupListCtrl::UMGroupRename, &v,
                         [&](const QString& n, const QString& id, bool p) {
                             sent.push_back({n, id, p});
                         });
        boxes.clear();
        CTreeListNode* group = c.pending ? v.AddGroup("", U("새 그룹"), 0) : v.AddGroup("9", U("동창"), 1);
        group->m_bPendingNew = c.pending;
        // Copied before editing starts, because for a pending group the row, and the node with it,
        // is gone once the editor closes.
        const std::string id = CGroupListCtrl::GroupID(group);
        ASSERT_EQ(v.EditGroupName(group), 1) << c.name;
        CCellEdit* editor = v.Editor();
        ASSERT_NE(editor, nullptr);
        if (c.typed) {
            editor->setText(U(c.typed));
            QTest::keyClick(editor, Qt::Key_Return);
        } else {
            QTest::keyClick(editor, Qt::Key_Escape);
        }
        EXPECT_EQ(!boxes.isEmpty(), c.box) << c.name;
        EXPECT_EQ(!sent.empty(), c.request) << c.name;
        EXPECT_EQ(v.FindGroup(id) != nullptr, c.rowStays) << c.name;
        if (!sent.empty()) {
            EXPECT_EQ(sent[0].name, U(c.typed)) << c.name;
            EXPECT_EQ(sent[0].pending, c.pending) << c.name;
            if (c.pending)
                EXPECT_NE(sent[0].id.toStdString(), id) << "a new group goes out with a new id";
            else
                EXPECT_EQ(sent[0].id.toStdString(), id);
        }
    }
}

TEST_F(GroupListTest, GroupNameEditorCountsCp949Bytes)
{
    CTreeListNode* group = view.AddGroup("5", U("회사"), 1);
    ASSERT_EQ(view.EditGroupName(group), 1);
    CCellEdit* editor = view.Editor();
    editor->clear();
    // Each Korean character takes two bytes in CP949. Nine make 18, and a tenth would make 20,
    // over the limit of 19, so it and the one after it are refused. One byte is left, which the
    // single-byte x then fills.
    TypeText(editor, U("가나다라마바사아자차카")); // 11 characters, 22 bytes
    EXPECT_EQ(editor->text(), U("가나다라마바사아자")) << "9 characters = 18 bytes fit in 19";
    QTest::keyClicks(editor, "x");
    EXPECT_EQ(editor->text(), U("가나다라마바사아자x"));
}

TEST_F(GroupListTest, SelectedGroupBuddiesAreOnlineAndUnique)
{
    view.AddGroup("5", U("회사"), 1);
    view.AddBuddy("5", MakeContact("on", 2, "5"));
    view.AddBuddy("5", MakeContact("away", 3, "5"));
    view.AddBuddy("5", MakeContact("off", 1, "5"));
    view.AddBuddy("0", MakeContact("other", 2));
    auto* sel = view.selectionModel();
    // Selecting the group stands for its online members: on and away count, off with status 1 does
    // not. on is also selected by itself and must appear once, and other joins from the default
    // group. The expected order follows the rows, away before on, not the order of adding. The
    // Select flag adds to the selection without clearing it.
    sel->select(view.Model()->IndexOf(view.FindGroup("5")), QItemSelectionModel::Select);
    sel->select(view.Model()->IndexOf(view.FindBuddyNode("on")), QItemSelectionModel::Select);
    sel->select(view.Model()->IndexOf(view.FindBuddyNode("other")), QItemSelectionModel::Select);
    QString name;
    std::vector<CClientInfo> list;
    ASSERT_EQ(view.GetSelectedGroupBuddies(name, list), 1);
    EXPECT_EQ(name, U("회사"));
    std::vector<std::string> ids;
    for (const auto& c : list)
        ids.push_back(c.GetID());
    EXPECT_EQ(ids, (std::vector<std::string>{"away", "on", "other"})) << "each recipient once";
}

} // namespace
