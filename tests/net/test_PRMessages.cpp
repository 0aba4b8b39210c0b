// Golden byte images of every PR class, written field by field from the message tables.

#include "WireBytes.h"
#include "net/CByteStream.h"
#include "net/PRMessages.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace wirebytes;

namespace {

// Every field gets a value of its own, so a swapped, missing or misplaced field changes the image.
void FillFavorite(CFavoriteInfo& f, int i)
{
    // The index reaches the text fields only, so elements 1 and 2 of a list differ in "nick1" and
    // "nick2" but share the three numbers. FavoriteImage spells the same values out again, so a
    // change here has to be made there too.
    const std::string n = std::to_string(i);
    f.FavoriteType = 3;
    f.NickName.Set("nick" + n);
    f.GroupID.Set("g" + n);
    f.ID.Set("id" + n);
    f.CliType = 1;
    f.ClientName.Set("name" + n);
    f.E164.Set("8210" + n);
    f.PhoneNum.Set("02-" + n);
    f.Email.Set("u" + n + "@x.kr");
    f.BlockingFlag = 2;
}

// Built from literals instead of from a CFavoriteInfo, so a mistake in the class cannot leak into
// the expected bytes. The widths add up to 4+256+20+20+4+40+20+20+80+4 = 468, the number the
// larger favorite cases build on.
Bytes FavoriteImage(int i)
{
    const std::string n = std::to_string(i);
    return Cat({U32(3), Text("nick" + n, 256), Text("g" + n, 20), Text("id" + n, 20), U32(1),
                Text("name" + n, 40), Text("8210" + n, 20), Text("02-" + n, 20), Text("u" + n + "@x.kr", 80),
                U32(2)});
}

// Feeds the bare UserStateInfo case, the list response and the indication, which all expect
// kUserStateImage; a value changed here must change in that constant as well.
void FillUserState(CUserStateInfo& s)
{
    s.CliType = 1;
    s.ID.Set("lee");
    s.Status = 3;
    s.NetworkState = 4;
    s.StateWord = 0x00030005;
}

// StateWord is given as raw hex, which pins the byte order on the wire: 0x00030005 goes out high
// byte first. The widths 4+20+4+4+4 make 36 bytes.
const Bytes kUserStateImage = Cat({U32(1), Text("lee", 20), U32(3), U32(4), Hex("00 03 00 05")});

void FillGroup(CFavoriteGroupInfo& g, int i)
{
    g.GroupID.Set(std::to_string(1000 + i));
    g.GroupName.Set("group" + std::to_string(i));
}

// Two fields of 20 bytes, so i = 1 gives "1001" and "group1" in 40 bytes. The PRList test that
// cuts an element in half relies on this even split.
Bytes GroupImage(int i)
{
    return Cat({Text(std::to_string(1000 + i), 20), Text("group" + std::to_string(i), 20)});
}

void FillSearch(CSearchClientInfo& s)
{
    s.CompanyID.Set("ACME");
    s.ID.Set("park");
    s.CliType = 1;
    s.ClientName.Set("Park");
    s.PhoneNum.Set("031");
    s.Email.Set("p@x.kr");
}

// The widths 20+20+4+40+20+80 make 184. The search request has no CliType, so its similar body is
// 4 bytes shorter.
const Bytes kSearchImage =
    Cat({Text("ACME", 20), Text("park", 20), U32(1), Text("Park", 40), Text("031", 20), Text("p@x.kr", 80)});

// Holds factories instead of messages, so each test builds its own object and cannot disturb
// another one. It also keeps the struct copyable, which a unique_ptr member would prevent and
// testing::ValuesIn needs.
struct GoldenCase
{
    std::string name;
    std::function<std::unique_ptr<PRMessage>()> makeFilled;
    std::function<std::unique_ptr<PRMessage>()> makeEmpty;
    Bytes image;
    std::uint32_t tableSize; // body size as the message table gives it
};

// Callers must name T, because it cannot be deduced from a lambda passed where a std::function is
// expected. T needs a default constructor and must derive from PRMessage, or the unique_ptr<T>
// made below would not convert to the factory's return type.
template <class T>
GoldenCase Case(std::string name, std::function<void(T&)> fill, Bytes image, std::uint32_t tableSize)
{
    // The fill function is captured by value because the factories run after this call has
    // returned and its parameters are gone.
    return {std::move(name),
            [fill] {
                auto m = std::make_unique<T>();
                fill(*m);
                return m;
            },
            [] { return std::make_unique<T>(); }, std::move(image), tableSize};
}

// Serves the reject messages whose body is a lone error code. 3201 is 12 * 256 + 129, hence the
// bytes 0C 81, and the two differing low bytes would expose a wrong byte order.
template <class T> GoldenCase RejectCase(std::string name)
{
    return Case<T>(
        std::move(name), [](T& m) { m.ErrorCode = 3201; }, Hex("00 00 0C 81"), 4);
}

// The response and the reject share one layout and differ only in the code, so a single builder
// covers both. Four leading fields of 4+4+20+20 = 48 bytes plus a 468-byte favorite give 516.
template <class T> GoldenCase FavoriteAnswerCase(std::string name, std::uint32_t code)
{
    return Case<T>(
        std::move(name),
        [code](T& m) {
            m.ResultCode = code;
            m.Reserved1 = 7;
            m.Reserved2.Set("r2");
            m.Reserved3.Set("r3");
            FillFavorite(m.Info, 1);
        },
        Cat({U32(code), U32(7), Text("r2", 20), Text("r3", 20), FavoriteImage(1)}), 516);
}

// Same 48 leading bytes as the favorite answers, followed by a 40-byte group, which gives 88.
template <class T> GoldenCase GroupAnswerCase(std::string name, std::uint32_t code)
{
    return Case<T>(
        std::move(name),
        [code](T& m) {
            m.ResultCode = code;
            m.Reserved1 = 7;
            m.Reserved2.Set("r2");
            m.Reserved3.Set("r3");
            FillGroup(m.Info, 1);
        },
        Cat({U32(code), U32(7), Text("r2", 20), Text("r3", 20), GroupImage(1)}), 88);
}

// A new row needs its image in wire order and a tableSize counted separately from the table, not
// taken from image.size(): the first PRGolden test compares the two, and that comparison means
// nothing if one comes from the other.
std::vector<GoldenCase> GoldenCases()
{
    std::vector<GoldenCase> c;
    c.push_back(Case<PRHeader>(
        "Header",
        [](PRHeader& h) {
            h.Type = 11020;
            h.Sequence = 5;
            h.Length = 40;
        },
        Hex("00 00 2B 0C  00 00 00 05  00 00 00 28"), 12));
    // The address has 14 characters, so two zero bytes fill its 16-byte field and the port starts
    // at offset 16. Port 8000 is 0x1F40.
    c.push_back(Case<PRAddress>(
        "Address",
        [](PRAddress& a) {
            a.IP.Set("192.168.10.200");
            a.Port = 8000;
        },
        Cat({Hex("31 39 32 2E 31 36 38 2E 31 30 2E 32 30 30 00 00"), Hex("00 00 1F 40")}), 20));
    c.push_back(Case<CFavoriteInfo>(
        "FavoriteInfo", [](CFavoriteInfo& f) { FillFavorite(f, 1); }, FavoriteImage(1), 468));
    c.push_back(Case<CUserStateQueryInfo>(
        "UserStateQueryInfo",
        [](CUserStateQueryInfo& q) {
            q.CliType = 1;
            q.ID.Set("choi");
        },
        Cat({U32(1), Text("choi", 20)}), 24));
    c.push_back(Case<CUserStateInfo>("UserStateInfo", FillUserState, kUserStateImage, 36));
    c.push_back(Case<CFavoriteGroupInfo>(
        "FavoriteGroupInfo", [](CFavoriteGroupInfo& g) { FillGroup(g, 1); }, GroupImage(1), 40));
    c.push_back(Case<CSearchClientInfo>("SearchClientInfo", FillSearch, kSearchImage, 184));

    // Text fields are split into their characters and a filler: CompanyID is 4 bytes of "ACME"
    // plus Text("", 16), together 20. Whoever changes a value must adjust its filler too, or the
    // later fields shift. The total is 4+20+20+128+16+20 = 208, which the PrCall tests also read
    // from the socket.
    c.push_back(Case<PRAuthenticationRequest>(
        "AuthenticationRequest_11010",
        [](PRAuthenticationRequest& m) {
            m.CliType = 1;
            m.CompanyID.Set("ACME");
            m.UserID.Set("kim");
            m.Password.Set("0A1B2C3D");
            m.LocalIP.Set("10.0.0.7");
            m.MacAddress.Set("00-11-22-33-44-55");
        },
        Cat({Hex("00 00 00 01"), Hex("41 43 4D 45"), Text("", 16), Hex("6B 69 6D"), Text("", 17),
             Hex("30 41 31 42 32 43 33 44"), Text("", 120), Hex("31 30 2E 30 2E 30 2E 37"), Text("", 8),
             Hex("30 30 2D 31 31 2D 32 32 2D 33 33 2D 34 34 2D 35 35"), Text("", 3)}),
        208));
    // CSSAddress is nested without any framing of its own: it starts at offset 32+4+4+20 = 60 with
    // the 16-byte address, here 9 characters and 7 filler bytes, and the port follows at 76.
    // Country, City, Intl and Dmst take 5 bytes each.
    c.push_back(Case<PRAuthenticationResponse>(
        "AuthenticationResponse_11011",
        [](PRAuthenticationResponse& m) {
            m.NetworkID.Set("net-1");
            m.NetworkState = 2;
            m.Reserved1 = 9;
            m.Reserved2.Set("x2");
            m.CSSAddress.IP.Set("127.0.0.1");
            m.CSSAddress.Port = 8000;
            m.CompanyID.Set("ACME");
            m.Reserved3.Set("x3");
            m.ClientName.Set("Kim");
            m.NickName.Set("kimmy");
            m.E164.Set("82101");
            m.PhoneNum.Set("0212");
            m.Country.Set("82");
            m.City.Set("2");
            m.Intl.Set("001");
            m.Dmst.Set("0");
            m.Email.Set("k@x.kr");
        },
        Cat({Text("net-1", 32), Hex("00 00 00 02"), Hex("00 00 00 09"), Text("x2", 20),
             Hex("31 32 37 2E 30 2E 30 2E 31"), Text("", 7), Hex("00 00 1F 40"), Text("ACME", 20),
             Text("x3", 20), Text("Kim", 40), Text("kimmy", 256), Text("82101", 20), Text("0212", 20),
             Hex("38 32 00 00 00"), Hex("32 00 00 00 00"), Hex("30 30 31 00 00"), Hex("30 00 00 00 00"),
             Text("k@x.kr", 80)}),
        556));
    c.push_back(RejectCase<PRAuthenticationReject>("AuthenticationReject_11012"));

    c.push_back(Case<PRFavoriteListRequest>(
        "FavoriteListRequest_11020",
        [](PRFavoriteListRequest& m) {
            m.CompanyID.Set("ACME");
            m.UserID.Set("kim");
        },
        Cat({Text("ACME", 20), Text("kim", 20)}), 40));
    // The list is a 4-byte count followed directly by the elements: 4 + 2 * 468 = 940. Two
    // different elements are needed to show that their order is kept.
    c.push_back(Case<PRFavoriteListResponse>(
        "FavoriteListResponse_11021_two",
        [](PRFavoriteListResponse& m) {
            for (int i = 1; i <= 2; ++i) {
                CFavoriteInfo f;
                FillFavorite(f, i);
                m.List.Add(f);
            }
        },
        Cat({U32(2), FavoriteImage(1), FavoriteImage(2)}), 940));
    // An empty list still writes its count, so the body is 4 zero bytes and not nothing.
    c.push_back(Case<PRFavoriteListResponse>(
        "FavoriteListResponse_11021_empty", [](PRFavoriteListResponse&) {}, U32(0), 4));
    c.push_back(RejectCase<PRFavoriteListReject>("FavoriteListReject_11022"));

    // The count sits after the two ids, at offset 40, and three elements of 24 bytes follow: 40 +
    // 4 + 72 = 116.
    c.push_back(Case<PRUserStateListRequest>(
        "UserStateListRequest_11030_three",
        [](PRUserStateListRequest& m) {
            m.CompanyID.Set("ACME");
            m.UserID.Set("kim");
            for (const char* id : {"a1", "b2", "c3"}) {
                CUserStateQueryInfo q;
                q.CliType = 1;
                q.ID.Set(id);
                m.List.Add(q);
            }
        },
        Cat({Text("ACME", 20), Text("kim", 20), U32(3), U32(1), Text("a1", 20), U32(1), Text("b2", 20),
             U32(1), Text("c3", 20)}),
        116));
    c.push_back(Case<PRUserStateListResponse>(
        "UserStateListResponse_11031",
        [](PRUserStateListResponse& m) {
            CUserStateInfo s;
            FillUserState(s);
            m.List.Add(s);
        },
        Cat({U32(1), kUserStateImage}), 40));
    c.push_back(RejectCase<PRUserStateListReject>("UserStateListReject_11032"));

    c.push_back(Case<PRFavoriteRequest>(
        "FavoriteRequest_11060",
        [](PRFavoriteRequest& m) {
            m.CliType = 1;
            m.CompanyID.Set("ACME");
            m.UserID.Set("kim");
            FillFavorite(m.Info, 4);
        },
        Cat({U32(1), Text("ACME", 20), Text("kim", 20), FavoriteImage(4)}), 512));
    c.push_back(FavoriteAnswerCase<PRFavoriteUserResponse>("FavoriteUserResponse_11061", 0));
    c.push_back(FavoriteAnswerCase<PRFavoriteUserReject>("FavoriteUserReject_11062", 3300));

    c.push_back(Case<PRUpdateClientPasswordResponse>(
        "UpdateClientPasswordResponse_11091",
        [](PRUpdateClientPasswordResponse& m) {
            m.CompanyID.Set("ACME");
            m.UserID.Set("kim");
            m.CliType = 1;
            m.NewPassword.Set("FFEE");
        },
        Cat({Text("ACME", 20), Text("kim", 20), U32(1), Text("FFEE", 128)}), 172));
    c.push_back(RejectCase<PRUpdateClientPasswordReject>("UpdateClientPasswordReject_11092"));

    // Written for the request but reused for the response, whose wrapper hands its object to this
    // PRUpdateClientInfoRequest reference. That compiles only while the response converts to the
    // request type, so giving it a layout of its own means writing it a fill function too.
    const auto fillInfo = [](PRUpdateClientInfoRequest& m) {
        m.CompanyID.Set("ACME");
        m.UserID.Set("kim");
        m.CliType = 1;
        m.NickName.Set("kimmy");
        m.PhoneNum.Set("0212");
        m.Email.Set("k@x.kr");
    };
    const Bytes infoImage = Cat({Text("ACME", 20), Text("kim", 20), U32(1), Text("kimmy", 256),
                                 Text("0212", 20), Text("k@x.kr", 80)});
    c.push_back(Case<PRUpdateClientInfoRequest>("UpdateClientInfoRequest_11100", fillInfo, infoImage, 400));
    c.push_back(Case<PRUpdateClientInfoResponse>(
        "UpdateClientInfoResponse_11101", [fillInfo](PRUpdateClientInfoResponse& m) { fillInfo(m); },
        infoImage, 400));
    c.push_back(RejectCase<PRUpdateClientInfoReject>("UpdateClientInfoReject_11102"));

    c.push_back(Case<PRChangeClientInfoRequest>(
        "ChangeClientInfoRequest_11110",
        [](PRChangeClientInfoRequest& m) {
            m.Reserved1.Set("r1");
            m.Reserved2.Set("r2");
            m.CompanyID.Set("ACME");
            m.ID.Set("lee");
            m.Reserved3 = 6;
            m.NickName.Set("leeny");
            m.PhoneNum.Set("051");
            m.Email.Set("l@x.kr");
        },
        Cat({Text("r1", 20), Text("r2", 20), Text("ACME", 20), Text("lee", 20), U32(6), Text("leeny", 256),
             Text("051", 20), Text("l@x.kr", 80)}),
        440));

    // The last two fields are left unset on purpose of the image: they must still go out at full
    // width, 20 and 80 filler bytes, instead of being left off.
    c.push_back(Case<PRSearchClientInfoRequest>(
        "SearchClientInfoRequest_11120",
        [](PRSearchClientInfoRequest& m) {
            m.CompanyID.Set("ACME");
            m.ID.Set("park");
            m.ClientName.Set("Park");
        },
        Cat({Text("ACME", 20), Text("park", 20), Text("Park", 40), Text("", 20), Text("", 80)}), 180));
    c.push_back(Case<PRSearchClientInfoResponse>(
        "SearchClientInfoResponse_11121",
        [](PRSearchClientInfoResponse& m) {
            CSearchClientInfo s;
            FillSearch(s);
            m.List.Add(s);
        },
        Cat({U32(1), kSearchImage}), 188));
    c.push_back(RejectCase<PRSearchClientInfoReject>("SearchClientInfoReject_11122"));

    c.push_back(Case<PRUserStateIndication>(
        "UserStateIndication_11130",
        [](PRUserStateIndication& m) {
            m.Reserved1.Set("r1");
            m.Reserved2.Set("r2");
            FillUserState(m.State);
        },
        Cat({Text("r1", 20), Text("r2", 20), kUserStateImage}), 76));

    c.push_back(Case<PRFavoriteGroupListRequest>(
        "FavoriteGroupListRequest_11140",
        [](PRFavoriteGroupListRequest& m) {
            m.CliType = 1;
            m.CompanyID.Set("ACME");
            m.UserID.Set("kim");
        },
        Cat({U32(1), Text("ACME", 20), Text("kim", 20)}), 44));
    c.push_back(Case<PRFavoriteGroupListResponse>(
        "FavoriteGroupListResponse_11141",
        [](PRFavoriteGroupListResponse& m) {
            for (int i = 1; i <= 2; ++i) {
                CFavoriteGroupInfo g;
                FillGroup(g, i);
                m.List.Add(g);
            }
        },
        Cat({U32(2), GroupImage(1), GroupImage(2)}), 84));
    c.push_back(RejectCase<PRFavoriteGroupListReject>("FavoriteGroupListReject_11142"));
    // At 4+20+20+40 = 84 bytes this is as long as the two-group list above, so only the content
    // check can tell the two layouts apart.
    c.push_back(Case<PRFavoriteGroupRequest>(
        "FavoriteGroupRequest_11150",
        [](PRFavoriteGroupRequest& m) {
            m.CliType = 1;
            m.CompanyID.Set("ACME");
            m.UserID.Set("kim");
            FillGroup(m.Info, 3);
        },
        Cat({U32(1), Text("ACME", 20), Text("kim", 20), GroupImage(3)}), 84));
    c.push_back(GroupAnswerCase<PRFavoriteGroupResponse>("FavoriteGroupResponse_11151", 0));
    c.push_back(GroupAnswerCase<PRFavoriteGroupReject>("FavoriteGroupReject_11152", 100));

    c.push_back(Case<PRForcedLogoutIndication>(
        "ForcedLogoutIndication_11180",
        [](PRForcedLogoutIndication& m) {
            m.Reserved1.Set("r1");
            m.UserID.Set("kim");
        },
        Cat({Text("r1", 20), Text("kim", 20)}), 40));
    c.push_back(Case<PRUserBlockingRequest>(
        "UserBlockingRequest_13070",
        [](PRUserBlockingRequest& m) {
            m.CompanyID.Set("ACME");
            m.UserID.Set("kim");
            m.CliType = 1;
            m.BlockingFlag = 2;
            m.OtherCliType = 5;
            m.OtherID.Set("spam");
        },
        Cat({Text("ACME", 20), Text("kim", 20), U32(1), U32(2), U32(5), Text("spam", 20)}), 72));
    // The flag comes before the client type here, while the request puts CliType first. The values
    // 2 and 5 differ so that a swap shows up.
    c.push_back(Case<PRUserBlockingResponse>(
        "UserBlockingResponse_13071",
        [](PRUserBlockingResponse& m) {
            m.BlockingFlag = 2;
            m.CliType = 5;
            m.OtherID.Set("spam");
        },
        Cat({U32(2), U32(5), Text("spam", 20)}), 28));
    return c;
}

class PRGolden : public testing::TestWithParam<GoldenCase>
{
};

// Compares three independent statements of the size: the hand-written bytes, the number from the
// table and what GetSize computes. A failure of the first check points at the test data, the other
// two at the class.
TEST_P(PRGolden, SerialisesToTheImageWithTheTableSize)
{
    const GoldenCase& c = GetParam();
    const auto message = c.makeFilled();
    EXPECT_EQ(c.image.size(), c.tableSize) << "the hand-written image disagrees with the table";
    EXPECT_EQ(message->GetSize(), c.tableSize);
    EXPECT_EQ(Serialized(*message), c.image);
}

// Messages are compared through their bytes, so this check leans on the serialising test above.
// Starting from an empty object matters: a field that Deserialize skips keeps its default and
// shows up as a difference wherever the image holds another value.
TEST_P(PRGolden, DeserialisesEveryFieldOfTheImage)
{
    const GoldenCase& c = GetParam();
    CByteStream stream;
    Fill(stream, c.image);
    stream.WriteU32(0xA5A5A5A5); // the next message's bytes stay in the stream
    const auto message = c.makeEmpty();
    ASSERT_TRUE(message->Deserialize(stream));
    EXPECT_EQ(Serialized(*message), c.image);
    EXPECT_EQ(Drain(stream), Hex("A5 A5 A5 A5"));
}

// A message with a list ends the list at its first incomplete element; every other cut fails.
bool EndsWithList(const std::string& name)
{
    for (const char* prefix : {"FavoriteListResponse", "UserStateListRequest", "UserStateListResponse",
                               "SearchClientInfoResponse", "FavoriteGroupListResponse"}) {
        if (name.rfind(prefix, 0) == 0)
            return true;
    }
    return false;
}

TEST_P(PRGolden, EveryTruncatedImageFailsOrEndsItsList)
{
    const GoldenCase& c = GetParam();
    for (std::size_t cut = 0; cut < c.image.size(); ++cut) {
        CByteStream stream;
        stream.WriteBytes(c.image.data(), cut);
        const auto message = c.makeEmpty();
        if (!message->Deserialize(stream))
            continue;
        EXPECT_TRUE(EndsWithList(c.name)) << "accepted " << cut << " of " << c.image.size();
        EXPECT_LE(Serialized(*message).size(), cut) << "only whole elements are kept";
    }
}

// The copy goes into an empty object, so a field missed by CopyFrom keeps its default and changes
// the bytes.
TEST_P(PRGolden, CopyFromReproducesEveryField)
{
    const GoldenCase& c = GetParam();
    const auto source = c.makeFilled();
    const auto copy = c.makeEmpty();
    ASSERT_TRUE(copy->CopyFrom(*source));
    EXPECT_EQ(Serialized(*copy), c.image);
}

// The row name becomes part of the test name, for which gtest demands unique, non-empty names of
// letters, digits and underscores. A duplicate or a hyphen in a row stops the whole test program
// at registration.
INSTANTIATE_TEST_SUITE_P(AllClasses, PRGolden, testing::ValuesIn(GoldenCases()),
                         [](const testing::TestParamInfo<GoldenCase>& info) { return info.param.name; });

TEST(PRFixedString, SetKeepsWidthMinusOneBytesAndPads)
{
    PRFixedString<20> field;
    field.Set("abcdefghijklmnopqrstuvwxy"); // 25 characters
    EXPECT_EQ(field.Get(), "abcdefghijklmnopqrs");
    // Checks the raw bytes too: 19 characters stay and the 20th byte is the terminator, so a full
    // field still ends in a zero.
    EXPECT_EQ(Serialized(field),
              Cat({Hex("61 62 63 64 65 66 67 68 69 6A 6B 6C 6D 6E 6F 70 71 72 73"), Hex("00")}));
}

TEST(PRFixedString, SetNeverSplitsADoubleByteCharacter)
{
    PRFixedString<5> field;
    field.Set("ab\xB1\xBC\xB8\xB2"); // "ab" and two CP949 characters: the second would need bytes 5 and 6
    EXPECT_EQ(field.Get(), "ab\xB1\xBC");
}

TEST(PRFixedString, ReceivedFieldWithoutNulIsCutAndTheStreamAdvancesByTheWidth)
{
    CByteStream stream;
    // The trailing 01 shows how far the read went: all 20 bytes must be consumed although only 19
    // are kept, or the next field would start on a leftover 'z'.
    Fill(stream, Cat({Bytes(20, 'z'), Hex("01")}));
    PRFixedString<20> field;
    field.Set("previous text");
    ASSERT_TRUE(field.Deserialize(stream));
    EXPECT_EQ(field.Get(), std::string(19, 'z'));
    EXPECT_EQ(Drain(stream), Hex("01"));
}

TEST(PRFixedString, ReceivedFieldReplacesTheOldTextWholly)
{
    CByteStream stream;
    Fill(stream, Text("ab", 20));
    PRFixedString<20> field;
    field.Set("longer old text");
    ASSERT_TRUE(field.Deserialize(stream));
    EXPECT_EQ(field.Get(), "ab");
    // Get alone would not notice stale bytes behind the terminator; the serialised field shows
    // that the tail of the longer old text is gone and is not sent out again.
    EXPECT_EQ(Serialized(field), Text("ab", 20));
}

TEST(PRList, CountBeyondTheElementsKeepsTheWholeOnesRead)
{
    // Count 3, then one element and half of the next.
    const Bytes second = GroupImage(2);
    const Bytes image = Cat({U32(3), GroupImage(1), Bytes(second.begin(), second.begin() + 20)});
    CByteStream stream;
    Fill(stream, image);
    PRFavoriteGroupListResponse message;
    EXPECT_TRUE(message.Deserialize(stream));
    ASSERT_EQ(message.List.GetCount(), 1u);
    EXPECT_EQ(message.List[0].GroupName.Get(), "group1");
}

TEST(PRList, HugeCountWithAShortBodyStopsAtTheFirstMissingElement)
{
    // Four billion announced, two sent: nothing is sized from the count (a sanitizer run would
    // fail on an allocation of that size), and the list ends after the two.
    const Bytes image = Cat({Hex("FF FF FF FF"), FavoriteImage(1), FavoriteImage(2)});
    CByteStream stream;
    Fill(stream, image);
    PRFavoriteListResponse message;
    EXPECT_TRUE(message.Deserialize(stream));
    ASSERT_EQ(message.List.GetCount(), 2u);
    EXPECT_EQ(message.List[1].ID.Get(), "id2");
}

// Reading into a used message must clear it first; appending would give two elements with "stale"
// in front.
TEST(PRList, DeserializeReplacesEarlierElements)
{
    PRUserStateListResponse message;
    CUserStateInfo stale;
    stale.ID.Set("stale");
    message.List.Add(stale);
    CByteStream stream;
    Fill(stream, Cat({U32(1), kUserStateImage}));
    ASSERT_TRUE(message.Deserialize(stream));
    ASSERT_EQ(message.List.GetCount(), 1u);
    EXPECT_EQ(message.List[0].ID.Get(), "lee");
}

TEST(PRList, CopyIsDeep)
{
    PRFavoriteListResponse source;
    CFavoriteInfo f;
    FillFavorite(f, 1);
    source.List.Add(f);
    PRFavoriteListResponse copy;
    ASSERT_TRUE(copy.CopyFrom(source));
    // Changed after the copy was made, so a copy that shared its elements with the source would
    // now read "changed".
    source.List[0].ID.Set("changed");
    EXPECT_EQ(copy.List[0].ID.Get(), "id1");
}

// Length must be measured on the filled list: 44 bytes without elements, 116 (0x74) with three.
// The type 11030 is 0x2B16 and the sequence 77 is 0x4D. Only the 12 header bytes are compared, so
// CliType can stay unset.
TEST(PRHeader, LengthIsTheBodyAsWrittenAfterTheListIsFilled)
{
    PRUserStateListRequest request;
    request.CompanyID.Set("ACME");
    request.UserID.Set("kim");
    for (const char* id : {"a1", "b2", "c3"}) {
        CUserStateQueryInfo q;
        q.ID.Set(id);
        request.List.Add(q);
    }
    CByteStream stream;
    PRHeader::WriteMessage(stream, prtype::UserStateListRequest, 77, request);
    const Bytes bytes = Drain(stream);
    ASSERT_EQ(bytes.size(), 12u + 116u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 12), Hex("00 00 2B 16  00 00 00 4D  00 00 00 74"));
}

TEST(PRUserStateInfo, StateWordSplitsIntoCapabilityAndStateByte)
{
    CUserStateInfo s;
    s.StateWord = 0x00030005;
    EXPECT_EQ(s.GetCapabilityFlag(), 0x00030000u);
    EXPECT_EQ(s.GetStateByte(), 5u);
    // The first value cannot tell a mask of 0x00FF0000 from 0x00FFFF00, but this one can: 0x34
    // must survive and the top byte 0xFF must not. The flag keeps its position in the word and is
    // not shifted down.
    s.StateWord = 0xFF123456;
    EXPECT_EQ(s.GetCapabilityFlag(), 0x00123400u);
    EXPECT_EQ(s.GetStateByte(), 0x56u);
}

TEST(PRUserBlockingReject, FlagTwoIsAFailedBlockingAnyOtherAFailedUnblocking)
{
    struct Row
    {
        std::uint32_t flag;
        bool blocking;
    };
    // The row with 3 rules out a bit test, since 3 & 2 is not zero, and the row with 1 rules out a
    // plain non-zero test.
    for (const Row row : {Row{2, true}, Row{1, false}, Row{0, false}, Row{3, false}}) {
        CByteStream stream;
        Fill(stream, Cat({U32(row.flag), U32(1), Text("spam", 20)}));
        PRUserBlockingReject reject;
        ASSERT_TRUE(reject.Deserialize(stream));
        EXPECT_EQ(reject.IsBlocking(), row.blocking) << row.flag;
    }
}

} // namespace
