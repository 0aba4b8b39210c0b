// The requests of the favourites and presence flows, byte for byte, and the rules of their senders.
#include "app/PrFlowsFixture.h"

#include "common/Cp949.h"
#include "net/PRFavoriteMessages.h"

#include <functional>

namespace {

// The opening shared by the favourite and group requests: client type, company, ID. The user's own
// client type is 2, and the requests below append their own fields to it.
Wire Own(std::uint32_t cliType = 2)
{
    Wire w;
    return w.U32(cliType).Text("C01", 20).Text("me", 20);
}

// The shorter opening, without the client type in front. Requests that need the type, such as the
// profile update and the blocking request, append it after the ID.
Wire CompanyAndMe()
{
    Wire w;
    return w.Text("C01", 20).Text("me", 20);
}

// One request of the table: how to send it, and the message type, body and log line it must
// produce. The body excludes the header, which the test adds with the running sequence number.
struct GoldenCase
{
    const char* name;
    std::function<int(CPrFlows&)> send;
    std::uint32_t type;
    Wire body;
    const char* logLine; // nullptr: the request writes none
};

// The input of several senders. Its fields differ from what some requests send, which makes the
// substitutions visible: the group is 7 but was received as empty, the client type is 5, the
// favourite type 2 and the blocking flag 1.
CClientInfo Contact()
{
    CClientInfo c;
    c.m_nFavoriteType = 2;
    c.m_nCliType = 5;
    c.SetID("kim");
    c.SetNickName("KimNick");
    c.SetClientName("Kim");
    c.SetE164("0701234");
    c.SetPhoneNum("0212");
    c.SetEmail("kim@x");
    c.SetGroupID("7");
    c.SetOrgGroupID("");
    c.m_nBlockingFlag = 1;
    return c;
}

// Spells out the expected bodies field by field instead of asking the message classes for them, so
// a changed field order or width in a sender fails here.
std::vector<GoldenCase> GoldenCases()
{
    Wire stateList = CompanyAndMe();
    // Must match what FillFavoriteIDs feeds: two users, a with client type 1 and b with 4.
    stateList.U32(2).U32(1).Text("a", 20).U32(4).Text("b", 20);
    Wire updateInfo = CompanyAndMe();
    updateInfo.U32(2).Text("NewNick", 256).Text("0212", 20).Text("kim@x", 80);
    Wire search;
    search.Text("C01", 20).Text("kim", 20).Text("Kim", 40).Text("", 20).Text("", 80);
    Wire blocking = CompanyAndMe();
    blocking.U32(2).U32(2).U32(5).Text("kim", 20);
    Wire add = Own();
    // An add request sends favourite type 3 and flag 1 whatever the contact holds (2 and 1 here).
    // The nickname and phone numbers stay empty and the client type is 0, not the contact's 5.
    add.Append(FavoriteEntry(3, "", "7", "kim", 0, "", "", "", "", 1));
    Wire update = Own();
    // An update keeps the contact's favourite type and nickname but sends flag 0, although the
    // contact has 1. The E.164 number is in the log line only, not in the body.
    update.Append(FavoriteEntry(2, "KimNick", "7", "kim", 0, "", "", "", "", 0));
    // Remove names the group as it was received, and always carries BlockingFlag 3.
    Wire remove = Own();
    remove.Append(FavoriteEntry(2, "KimNick", "", "kim", 0, "", "0701234", "", "", 3));
    const std::string groupName = cp949::FromUtf8("친구");
    Wire group = Own();
    group.Text("12", 20).Text(groupName, 20);

    CClientInfo profile = Contact();
    profile.SetNickName("NewNick");
    return {
        {"FavoriteList", [](CPrFlows& f) { return f.SendFavoriteListRequest(); }, 11020, CompanyAndMe(),
         "Send --> PR FavoriteListRequest CompanyID : C01, ID: me"},
        {"FavoriteGroupList", [](CPrFlows& f) { return f.SendFavoriteGroupListRequest(); }, 11140, Own(),
         "Send --> PRFavoriteGroupListRequest"},
        {"UserStateList", [](CPrFlows& f) { return f.SendUserStateListRequest(); }, 11030, stateList,
         nullptr},
        {"UpdateClientInfo", [profile](CPrFlows& f) { return f.SendUpdateClientInfoRequest(profile); }, 11100,
         updateInfo, "Send --> PRUpdateClientInfoRequest CompanyID: C01 Phone:0212 Email:kim@x"},
        {"SearchClientInfo",
         [](CPrFlows& f) {
             // The sender needs a dialog to exist before it sends; with a null pointer it returns
             // 0.
             CSearchDlg dlg;
             return f.SendSearchClientInfoRequest(&dlg, Contact());
         },
         11120, search, "Send --> PRSearchClientInfoRequest CompanyID: C01"},
        {"UserBlocking", [](CPrFlows& f) { return f.SendUserBlockingRequest("kim", 5, 2); }, 13070, blocking,
         "Send --> PRUserBlockingRequest CliType : 5, ID : kim, BlockingFlag : 2"},
        {"AddFavorite", [](CPrFlows& f) { return f.SendAddFavoriteRequest(Contact()); }, 11060, add,
         "Send --> PRAddFavoriteRequest FavoriteType : 3 ID : kim E.164: 0701234"},
        {"UpdateFavorite", [](CPrFlows& f) { return f.SendUpdateFavoriteRequest(Contact()); }, 11070, update,
         "Send --> PRUpdateFavoriteRequest ID : kim Nick: KimNick E.164: 0701234"},
        {"RemoveFavorite", [](CPrFlows& f) { return f.SendRemoveFavoriteRequest(Contact()); }, 11080, remove,
         "Send --> PRRemoveFavoriteRequest FavoriteType : 2 ID : kim E.164: 0701234"},
        {"AddFavoriteGroup",
         [groupName](CPrFlows& f) { return f.SendAddFavoriteGroupRequest("12", groupName); }, 11150, group,
         "Send --> PRAddFavoriteGroupRequest"},
        {"UpdateFavoriteGroup",
         [groupName](CPrFlows& f) { return f.SendUpdateFavoriteGroupRequest("12", groupName); }, 11160, group,
         "Send --> PRUpdateFavoriteGroupRequest"},
        {"RemoveFavoriteGroup",
         [groupName](CPrFlows& f) { return f.SendRemoveFavoriteGroupRequest("12", groupName); }, 11170, group,
         "Send --> PRRemoveFavoriteGroupRequest"},
    };
}

// Two favourites to poll, as a favourite list leaves them.
void FillFavoriteIDs(CPrFlows& flows)
{
    // Built from the message types directly, without wire bytes. The handler treats it like a real
    // answer, so it also sends a state request of its own, which the caller has to discard.
    PRFavoriteListResponse list;
    CFavoriteInfo a;
    a.ID.Set("a");
    a.CliType = 1;
    CFavoriteInfo b;
    b.ID.Set("b");
    b.CliType = 4;
    list.List.Add(a);
    list.List.Add(b);
    flows.OnFavoriteListResponse(list);
}

} // namespace

TEST_F(PrFlowsTest, EachRequestHasTheTableBytesWithTheNextSequence)
{
    for (const GoldenCase& c : GoldenCases()) {
        SCOPED_TRACE(c.name);
        // The state request is the one whose body depends on earlier messages. The preparation
        // sends the same request once, so that copy is cleared, and the sequence number is read
        // only afterwards because the preparation used one up.
        if (c.type == 11030) {
            FillFavoriteIDs(*m_flows);
            m_sent.clear();
        }
        const std::uint32_t sequence = m_sequence;
        EXPECT_EQ(c.send(*m_flows), 1);
        ASSERT_EQ(m_sent.size(), 1u);
        EXPECT_EQ(m_sent[0], Wire::Message(c.type, sequence, c.body).bytes);
        // One request takes one number. The rows share the flows object, so a sender that used two
        // would shift the header of the next row.
        EXPECT_EQ(m_sequence, sequence + 1);
        if (c.logLine) {
            EXPECT_TRUE(Logged(c.logLine)) << LogText();
        }
        m_sent.clear();
    }
}

// The return value 1 and the log line don't prove that anything left: with the link down both are
// as usual and only the sent bytes are missing.
TEST_F(PrFlowsTest, ARequestWithoutLinkIsLoggedButNotSent)
{
    m_linkUp = false;
    EXPECT_EQ(m_flows->SendFavoriteListRequest(), 1);
    EXPECT_TRUE(m_sent.empty());
    EXPECT_TRUE(Logged("Send --> PR FavoriteListRequest CompanyID : C01, ID: me"));
}

// The sender checks the ID before it builds anything: 0 comes back, a box explains why, and no
// request goes out.
TEST_F(PrFlowsTest, AddingTheOwnIdShowsABoxAndSendsNothing)
{
    CClientInfo self;
    self.SetID("me");
    EXPECT_EQ(m_flows->SendAddFavoriteRequest(self), 0);
    EXPECT_TRUE(m_sent.empty());
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].caption, "Talvora");
    EXPECT_EQ(m_boxes[0].text, QStringLiteral("자기 자신은 추가할 수 없습니다."));

    // The comparison is byte for byte: another case is another user.
    self.SetID("ME");
    EXPECT_EQ(m_flows->SendAddFavoriteRequest(self), 1);
    EXPECT_EQ(m_sent.size(), 1u);
}

TEST_F(PrFlowsTest, SearchWithoutDialogSendsNothing)
{
    EXPECT_EQ(m_flows->SendSearchClientInfoRequest(nullptr, Contact()), 0);
    EXPECT_TRUE(m_sent.empty());
}

TEST_F(PrFlowsTest, PanelRequestsReachTheSenders)
{
    CClientInfo contact = Contact();
    // The panel knows nothing of the senders and only raises signals; the flows have to be
    // connected to all five of them. The types are compared in the order of the signals.
    emit m_panel->SendRemoveFavoriteRequest(contact);
    emit m_panel->SendUpdateFavoriteRequest(contact);
    emit m_panel->SendAddFavoriteGroupRequest("12", QStringLiteral("친구"));
    emit m_panel->SendUpdateFavoriteGroupRequest("12", QStringLiteral("친구"));
    emit m_panel->SendRemoveFavoriteGroupRequest("12", QStringLiteral("친구"));
    EXPECT_EQ(SentTypes(), (std::vector<std::uint32_t>{11080, 11070, 11150, 11160, 11170}));
    // The group name goes out as CP949 bytes.
    Wire group = Own();
    group.Text("12", 20).Text(cp949::FromUtf8("친구"), 20);
    ASSERT_EQ(m_sent.size(), 5u);
    // The first 12 bytes are the header with the sequence number, so only the body is compared.
    // Index 2 is the group add request, after the favourite's removal and update.
    EXPECT_EQ(std::vector<std::uint8_t>(m_sent[2].begin() + 12, m_sent[2].end()), group.bytes);
}
