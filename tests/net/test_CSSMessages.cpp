// Golden byte images of the CSS header and the fixed-layout message classes, written from the
// message tables; every field carries a value of its own so that a swapped or misplaced field shows.

#include "CSSTestBytes.h"
#include "net/CSSMessages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

using namespace csstest;

namespace {

// Compares the bytes that the CSS message classes write with images built by hand, then decodes
// the same images and reads the fields back. The image functions return header and body together;
// BodyOf cuts the header off, because a message class decodes just its body, while the bare
// CSSMsgHeader decodes the 12 header bytes. Later tests turn to the edges: short, padded and
// inconsistent bodies, text cut at its field width, and an ID count that disagrees with its list.
// The tests share constants and builders but no changing state, so their order does not matter.
const std::string kID20 = "abcdefghijklmnopqrst"; // fills a 20-byte field: no NUL on the wire

// ---- header ----------------------------------------------------------------------------------

TEST(CSSMsgHeader, BareHeaderReadsTheThreeWords)
{
    // Three big-endian words: 0x2B0C is type 11020, then sequence 7, then an announced body length
    // of 0x10002. That length needs more than 16 bits, so a reader that kept the low half would
    // answer 2.
    const Bytes wire = Hex("00 00 2B 0C  00 00 00 07  00 01 00 02");
    CSSMsgHeader header;
    ASSERT_TRUE(header.Decode(wire.data(), wire.size()));
    EXPECT_EQ(header.GetType(), 11020u);
    EXPECT_EQ(header.GetSeq(), 7u);
    EXPECT_EQ(header.GetHeaderBodyLen(), 0x10002u);
    // GetHeaderBodyLen gives the word from the wire, while GetBodyLen on a bare header is the size
    // of the header itself. Code that wants the announced length must ask the first.
    EXPECT_EQ(header.GetBodyLen(), 12u) << "a bare header reports the size a reader reads for it";

    CSSMsgHeader shortHeader;
    EXPECT_FALSE(shortHeader.Decode(wire.data(), 11));
    EXPECT_EQ(shortHeader.GetType(), 0u);

    // The initializer sets the first byte to 0xEE and zeroes the rest, so that byte is the one to
    // check. With 24 bytes offered, the refusal cannot come from lack of room.
    std::uint8_t buffer[24] = {0xEE};
    EXPECT_FALSE(header.Encode(buffer, sizeof buffer)) << "a bare header writes nothing";
    EXPECT_EQ(buffer[0], 0xEE);
}

// ---- fixed-layout classes: encode to the image, decode the image back -------------------------

Bytes LoginImage()
{
    // 0xA8 = 168 bytes: 3 x 20 for the IDs, 4 for the IP, 20 and 40 for the next two texts, 12 for
    // three words and 32 for the network ID. Resizing a field changes this word and the 168 in
    // kFixedCases.
    return Cat({Hex("00 00 00 01  00 00 00 00  00 00 00 A8"), Text("ACME", 20), Text("g-17", 20),
                Text("kim", 20), Hex("C0 A8 00 05"), Text("0701234567", 20), Text("NimbraMessenger", 40),
                Hex("00 00 00 01  00 00 00 02  00 03 00 00"), Text("net-9", 32)});
}

CSSLoginMsg FilledLogin()
{
    CSSLoginMsg m;
    m.SetCompanyID("ACME");
    m.SetGroupID("g-17");
    m.SetLocalID("kim");
    m.SetIP(0xC0A80005);
    m.SetE164("0701234567");
    m.SetProgramName(CSSLoginMsg::kProgramName);
    m.SetCliType(1);
    m.SetNetworkState(2);
    m.SetCapabilityFlag(0x30000);
    m.SetNetworkID("net-9");
    return m;
}

TEST(CSSLoginMsg, MatchesItsImage)
{
    EXPECT_EQ(FilledLogin().ToBytes(), LoginImage());

    CSSLoginMsg m;
    ASSERT_TRUE(DecodeBody(m, BodyOf(LoginImage())));
    EXPECT_EQ(m.GetCompanyID(), "ACME");
    EXPECT_EQ(m.GetGroupID(), "g-17");
    EXPECT_EQ(m.GetLocalID(), "kim");
    EXPECT_EQ(m.GetIP(), 0xC0A80005u);
    EXPECT_EQ(m.GetE164(), "0701234567");
    EXPECT_EQ(m.GetProgramName(), "NimbraMessenger");
    EXPECT_EQ(m.GetCliType(), 1u);
    EXPECT_EQ(m.GetNetworkState(), 2u);
    EXPECT_EQ(m.GetCapabilityFlag(), 0x30000u);
    EXPECT_EQ(m.GetNetworkID(), "net-9");
}

// A 20-character caller fills its field; the callee follows at once.
Bytes InstantImage()
{
    // 0x280 = 640 bytes: 4 + 3 x 20, 64 for the font block and 512 for the text. A read of the
    // caller that ran on to the next NUL would return "abcdefghijklmnopqrstlee".
    return Cat({Hex("00 00 00 13  00 00 00 00  00 00 02 80"), Hex("12 34 56 78"), Text("ACME", 20),
                Text(kID20, 20), Text("lee", 20), DefaultFontImage(), Text("0A1B2C3D", 512)});
}

TEST(CSSInstantMsg, MatchesItsImage)
{
    // SetFont is not called, so the image also pins down the font that a newly built message
    // sends.
    CSSInstantMsg out;
    out.SetConfID(0x12345678);
    out.SetCompanyID("ACME");
    out.SetCallerID(kID20);
    out.SetCalleeID("lee");
    out.SetText("0A1B2C3D");
    EXPECT_EQ(out.ToBytes(), InstantImage());

    CSSInstantMsg in;
    ASSERT_TRUE(DecodeBody(in, BodyOf(InstantImage())));
    EXPECT_EQ(in.GetConfID(), 0x12345678u);
    EXPECT_EQ(in.GetCompanyID(), "ACME");
    EXPECT_EQ(in.GetCallerID(), kID20) << "a full field is read bounded by its width";
    EXPECT_EQ(in.GetCalleeID(), "lee");
    EXPECT_EQ(in.GetFont(), CFontInfo());
    EXPECT_EQ(in.GetText(), "0A1B2C3D");
}

// Bye (55) and refusal (52) share one body.
struct SessionEndCase
{
    const char* name;
    // A factory, because each case needs two fresh objects: one to encode, and one to decode into
    // that holds nothing from the setters.
    std::function<std::unique_ptr<CSSSessionEndMsg>()> make;
    const char* typeWord;
};

const SessionEndCase kSessionEndCases[] = {
    {"Bye", [] { return std::make_unique<CSSByeMsg>(); }, "00 00 00 37"},
    {"NackInvite", [] { return std::make_unique<CSSNackInviteMsg>(); }, "00 00 00 34"},
};

Bytes SessionEndImage(const char* typeWord)
{
    // 0x54 = 84 bytes: five words (20), three 20-byte IDs (60) and the cause (4).
    return Cat({Hex(typeWord), Hex("00 00 00 00  00 00 00 54"),
                Hex("00 00 00 01  00 00 00 03  A1 B2 C3 D4  00 00 10 01  00 00 20 02"), Text("ACME", 20),
                Text("kim", 20), Text(kID20, 20), Hex("00 00 00 03")});
}

TEST(CSSSessionEndMsg, ByeAndRefusalMatchTheirImages)
{
    for (const SessionEndCase& c : kSessionEndCases) {
        SCOPED_TRACE(c.name);
        auto out = c.make();
        out->SetCallType(1);
        out->SetSessionFlag(0x03);
        out->SetCallKey(0xA1B2C3D4);
        out->SetConfID(0x1001);
        out->SetRequestKey(0x2002);
        out->SetCompanyID("ACME");
        out->SetCallerID("kim");
        out->SetCalleeID(kID20);
        out->SetCause(3);
        EXPECT_EQ(out->ToBytes(), SessionEndImage(c.typeWord));

        auto in = c.make();
        ASSERT_TRUE(DecodeBody(*in, BodyOf(SessionEndImage(c.typeWord))));
        EXPECT_EQ(in->GetCallType(), 1u);
        EXPECT_EQ(in->GetSessionFlag(), 0x03u);
        EXPECT_EQ(in->GetCallKey(), 0xA1B2C3D4u);
        EXPECT_EQ(in->GetConfID(), 0x1001u);
        EXPECT_EQ(in->GetRequestKey(), 0x2002u);
        EXPECT_EQ(in->GetCompanyID(), "ACME");
        EXPECT_EQ(in->GetCallerID(), "kim");
        EXPECT_EQ(in->GetCalleeID(), kID20);
        EXPECT_EQ(in->GetCause(), 3u);
    }
}

TEST(CSSSmallMessages, MatchTheirImages)
{
    CSSStatusMsg status;
    status.SetStatus(2);
    EXPECT_EQ(status.ToBytes(), Hex("00 00 00 46  00 00 00 00  00 00 00 04  00 00 00 02"));

    // A message without fields still goes out as a whole 12-byte header with length 0.
    CSSKeepAliveMsg keepAlive;
    EXPECT_EQ(keepAlive.ToBytes(), Hex("00 00 00 50  00 00 00 00  00 00 00 00"));
    CSSLogOutMsg logOut;
    EXPECT_EQ(logOut.ToBytes(), Hex("00 00 00 39  00 00 00 00  00 00 00 00"));

    CSSProceedingMsg proceeding;
    proceeding.SetCallType(5);
    proceeding.SetMediaType(0x102);
    EXPECT_EQ(proceeding.ToBytes(), Hex("00 00 00 35  00 00 00 00  00 00 00 08  00 00 00 05  00 00 01 02"));

    // Length 5 is a four-byte value and a one-byte flag; the body is packed, with no padding up to
    // 8.
    CSSIndicationMsg indication;
    indication.SetValue(0x01020304);
    indication.SetFlag(0xAB);
    EXPECT_EQ(indication.ToBytes(), Hex("00 00 00 38  00 00 00 00  00 00 00 05  01 02 03 04 AB"));
}

TEST(CSSSmallMessages, DecodeTheirBodies)
{
    CSSAckStatusMsg ack;
    ASSERT_TRUE(DecodeBody(ack, Hex("00 00 00 05")));
    EXPECT_EQ(ack.GetStatus(), 5u);
    CSSNackStatusMsg nack;
    ASSERT_TRUE(DecodeBody(nack, Hex("00 00 00 08")));
    EXPECT_EQ(nack.GetStatus(), 8u);
    // The bodies above carry no type, so 71 and 72 come from the classes. A receiver has to pick
    // the class from the header before it decodes.
    EXPECT_EQ(ack.GetType(), 71u);
    EXPECT_EQ(nack.GetType(), 72u);

    CSSProceedingMsg proceeding;
    ASSERT_TRUE(DecodeBody(proceeding, Hex("00 00 00 01  00 00 00 02")));
    EXPECT_EQ(proceeding.GetCallType(), 1u);
    EXPECT_EQ(proceeding.GetMediaType(), 2u);

    CSSIndicationMsg indication;
    ASSERT_TRUE(DecodeBody(indication, Hex("00 00 00 07  01")));
    EXPECT_EQ(indication.GetValue(), 7u);
    EXPECT_EQ(indication.GetFlag(), 1u);

    CSSLogOutMsg logOut;
    EXPECT_TRUE(DecodeBody(logOut, {}));
    CSSKeepAliveMsg keepAlive;
    EXPECT_TRUE(DecodeBody(keepAlive, {}));
}

// A status message needs 12 + 4 = 16 bytes. Offered 15, Encode must refuse before its first write;
// offered 20, it also clears the four bytes after the message, which the 0xEE fill makes visible.
TEST(CSSMsgHeader, EncodeZeroesTheWholeBufferAndRefusesAShortOne)
{
    CSSStatusMsg status;
    status.SetStatus(2);
    std::uint8_t buffer[20];
    std::memset(buffer, 0xEE, sizeof buffer);
    EXPECT_FALSE(status.Encode(buffer, 15));
    EXPECT_EQ(buffer[0], 0xEE) << "nothing is written into a buffer that is too small";
    ASSERT_TRUE(status.Encode(buffer, sizeof buffer));
    EXPECT_EQ(Bytes(buffer, buffer + 20),
              Hex("00 00 00 46  00 00 00 00  00 00 00 04  00 00 00 02  00 00 00 00"));
}

// ---- group message -----------------------------------------------------------------------------

// A bold 12-point blue "Arial": the font block travels raw, integers little-endian.
CFontInfo ArialFont()
{
    CFontInfo font;
    font.SetFaceName("Arial");
    font.m_dwEffects = CFontInfo::kEffectsBase | CFontInfo::kBold;
    font.m_nSize = 12;
    font.m_crColor = 0x00FF0000;
    return font;
}

Bytes ArialFontImage()
{
    // 52 bytes of face name and three four-byte integers make 64. The colour 0x00FF0000 becomes 00
    // 00 FF 00, the reverse of the byte order used for the message's own words.
    return Cat({Text("Arial", 52), Hex("F9 FF FF BF  0C 00 00 00  00 00 FF 00")});
}

// Two recipients of 3 and 5 characters: body 620 + 4 + 6 = 630, font block at body offset 54.
Bytes GroupImage()
{
    // An ID travels as a length byte and that many characters, without NUL or padding, so
    // everything after the list shifts with the lengths of the IDs.
    return Cat({Hex("00 00 00 5A  00 00 00 00  00 00 02 76"), Text("ACME", 20), Text("kim", 20),
                Hex("00 00 00 02  03 61 62 63  05 68 65 6C 6C 6F"), ArialFontImage(), Text("CAFE01", 512)});
}

TEST(CSSGroupMsg, MatchesItsImage)
{
    CSSGroupMsg out;
    out.SetCompanyID("ACME");
    out.SetCallerID("kim");
    out.SetCalleeIDNum(2);
    out.AddCalleeID(CSSCalleeID("abc"));
    out.AddCalleeID(CSSCalleeID("hello"));
    out.SetFont(ArialFont());
    out.SetText("CAFE01");
    EXPECT_EQ(out.GetBodyLen(), 630u);
    EXPECT_EQ(out.ToBytes(), GroupImage());

    CSSGroupMsg in;
    ASSERT_TRUE(DecodeBody(in, BodyOf(GroupImage())));
    EXPECT_EQ(in.GetCompanyID(), "ACME");
    EXPECT_EQ(in.GetCallerID(), "kim");
    EXPECT_EQ(in.GetCalleeIDNum(), 2u);
    ASSERT_EQ(in.GetCalleeIDs().size(), 2u);
    EXPECT_EQ(in.GetCalleeIDs()[0].GetID(), "abc");
    EXPECT_EQ(in.GetCalleeIDs()[0].GetLength(), 3);
    EXPECT_EQ(in.GetCalleeIDs()[1].GetID(), "hello");
    EXPECT_EQ(in.GetFont(), ArialFont());
    EXPECT_EQ(in.GetText(), "CAFE01");
}

// A reader walks the list by the count, so a written 3 with two IDs would make it take font bytes
// for a third. Encoding therefore writes the size of the list, 2. GetCalleeIDNum still answers 3
// and must not be used as the list's size.
TEST(CSSGroupMsg, CountWrittenIsTheNumberOfIdsWritten)
{
    CSSGroupMsg out;
    out.SetCompanyID("ACME");
    out.SetCallerID("kim");
    out.SetCalleeIDNum(3); // one more than the list holds
    out.AddCalleeID(CSSCalleeID("abc"));
    out.AddCalleeID(CSSCalleeID("hello"));
    out.SetFont(ArialFont());
    out.SetText("CAFE01");
    EXPECT_EQ(out.ToBytes(), GroupImage());
    EXPECT_EQ(out.GetCalleeIDNum(), 3u) << "the count field itself is left as set";
}

TEST(CSSGroupMsg, CopiesOwnTheirIds)
{
    CSSGroupMsg a;
    a.AddCalleeID(CSSCalleeID("abc"));
    // The copy is taken while the list holds one ID, then the source grows. A list shared between
    // the two messages would show "hello" in b as well.
    CSSGroupMsg b = a;
    a.AddCalleeID(CSSCalleeID("hello"));
    ASSERT_EQ(b.GetCalleeIDs().size(), 1u);
    EXPECT_EQ(b.GetCalleeIDs()[0].GetID(), "abc");
}

// Both ways in are clamped, since a stored length of 200 would send readers past the 20-byte
// buffer. GetSize counts the length byte too, hence 21.
TEST(CSSCalleeID, LengthAndIdAreBounded)
{
    CSSCalleeID full(std::string(25, 'x'));
    EXPECT_EQ(full.GetLength(), 20);
    EXPECT_EQ(full.GetID(), std::string(20, 'x'));
    CSSCalleeID set;
    set.SetLength(200);
    EXPECT_EQ(set.GetLength(), 20) << "the ID buffer holds 20 bytes, never more";
    EXPECT_EQ(set.GetSize(), 21u);
}

// ---- conference text record --------------------------------------------------------------------

Bytes ConfTextImage(const char* typeWord)
{
    // 0x268 = 616 bytes: two 20-byte IDs, the 64-byte font block and 512 bytes of text.
    return Cat({Hex(typeWord), Hex("00 00 00 00  00 00 02 68"), Text("kim", 20), Text(kID20, 20),
                ArialFontImage(), Text("BEEF", 512)});
}

TEST(CSSConfTextMsg, TypeOnTheWireIsTheConstructorsType)
{
    struct Case
    {
        std::uint32_t built;
        const char* typeWord;
    };
    // Building with 0 sends 58 (0x3A); 59 and 60 are sent as given. GetType answers 58 in each
    // row, whatever goes on the wire, so it cannot tell these records apart.
    for (const Case& c : {Case{0, "00 00 00 3A"}, Case{58, "00 00 00 3A"}, Case{59, "00 00 00 3B"},
                          Case{60, "00 00 00 3C"}}) {
        SCOPED_TRACE(c.built);
        CSSConfTextMsg out(c.built);
        out.SetCallerID("kim");
        out.SetCalleeID(kID20);
        out.SetFont(ArialFont());
        out.SetText("BEEF");
        EXPECT_EQ(out.GetType(), 58u);
        EXPECT_EQ(out.ToBytes(), ConfTextImage(c.typeWord));
    }

    // The body holds no type, so the 60 read back is the one given to the constructor. A receiver
    // must build the object with the type from the header.
    CSSConfTextMsg in(60);
    ASSERT_TRUE(DecodeBody(in, BodyOf(ConfTextImage("00 00 00 3C"))));
    EXPECT_EQ(in.GetMsgType(), 60u);
    EXPECT_EQ(in.GetCallerID(), "kim");
    EXPECT_EQ(in.GetCalleeID(), kID20);
    EXPECT_EQ(in.GetFont(), ArialFont());
    EXPECT_EQ(in.GetText(), "BEEF");
}

// ---- text fields -------------------------------------------------------------------------------

TEST(CSSTextFields, SettersCutAtTheWidthWithoutSplittingACharacter)
{
    struct Case
    {
        std::string given;
        std::string kept;
    };
    const std::string han = "\xB1\xBC"; // one double-byte CP949 character
    // The width counts bytes, not characters. 19 letters and the two-byte character make 21; a
    // plain cut at 20 would keep the lone lead byte 0xB1, so the setter drops the character whole.
    // After 18 letters it ends exactly at 20 and stays.
    const Case cases[] = {
        {kID20, kID20},
        {kID20 + "uv", kID20},
        {std::string(19, 'a') + han, std::string(19, 'a')}, // the character would straddle the end
        {std::string(18, 'a') + han, std::string(18, 'a') + han},
        {"", ""},
    };
    for (const Case& c : cases) {
        CSSInstantMsg m;
        m.SetCallerID(c.given);
        m.SetCalleeID("lee");
        EXPECT_EQ(m.GetCallerID(), c.kept) << c.given;
        EXPECT_EQ(m.GetCalleeID(), "lee");
    }
}

// ---- bodies that do not fit their layout -------------------------------------------------------

struct FixedCase
{
    const char* name;
    std::function<std::unique_ptr<CSSMsgHeader>()> make;
    std::size_t bodyLen;
};

// These lengths match the length words of the images: 168 is 0xA8, 640 is 0x280. The group message
// is not in the table because its length varies with its IDs.
const FixedCase kFixedCases[] = {
    {"Login", [] { return std::make_unique<CSSLoginMsg>(); }, 168},
    {"Instant", [] { return std::make_unique<CSSInstantMsg>(); }, 640},
    {"Bye", [] { return std::make_unique<CSSByeMsg>(); }, 84},
    {"NackInvite", [] { return std::make_unique<CSSNackInviteMsg>(); }, 84},
    {"Proceeding", [] { return std::make_unique<CSSProceedingMsg>(); }, 8},
    {"Indication", [] { return std::make_unique<CSSIndicationMsg>(); }, 5},
    {"Status", [] { return std::make_unique<CSSStatusMsg>(); }, 4},
    {"AckStatus", [] { return std::make_unique<CSSAckStatusMsg>(); }, 4},
    {"NackStatus", [] { return std::make_unique<CSSNackStatusMsg>(); }, 4},
    {"LogOut", [] { return std::make_unique<CSSLogOutMsg>(); }, 0},
    {"KeepAlive", [] { return std::make_unique<CSSKeepAliveMsg>(); }, 0},
    {"ConfText", [] { return std::make_unique<CSSConfTextMsg>(); }, 616},
};

// A short body never decodes; a padded one decodes as its layout, its tail ignored.
TEST(CSSFixedBodies, ShortBodiesFailPaddedOnesDecode)
{
    for (const FixedCase& c : kFixedCases) {
        SCOPED_TRACE(c.name);
        auto msg = c.make();
        EXPECT_EQ(msg->GetBodyLen(), c.bodyLen);
        // One byte longer than the layout, and nonzero so that a skipped or cleared byte shows
        // when the message is encoded again.
        const Bytes filler(c.bodyLen + 1, 0x41);
        // bodyLen is unsigned, so for the two empty bodies 0 - 1 would wrap to the largest size_t
        // instead of meaning a short body.
        if (c.bodyLen > 0) {
            EXPECT_FALSE(msg->Decode(filler.data(), c.bodyLen - 1)) << "short body";
        }
        EXPECT_TRUE(msg->Decode(filler.data(), c.bodyLen + 1)) << "padded body";
        EXPECT_EQ(BodyOf(msg->ToBytes()), Bytes(filler.begin(), filler.end() - 1)) << "tail ignored";
        EXPECT_TRUE(msg->Decode(filler.data(), c.bodyLen));
    }
}

// ConfID comes first in the body and lies whole within the 639 bytes given. A Decode that stored
// fields as it went would have set it to 0x12345678 before finding the text short, so the length
// must be checked first.
TEST(CSSFixedBodies, AFailedDecodeLeavesTheMessageAsItWas)
{
    CSSInstantMsg m;
    m.SetCallerID("kim");
    const Bytes body = BodyOf(InstantImage());
    EXPECT_FALSE(m.Decode(body.data(), body.size() - 1));
    EXPECT_EQ(m.GetCallerID(), "kim");
    EXPECT_EQ(m.GetConfID(), 0u);
}

struct GroupBodyCase
{
    const char* name;
    Bytes body;
};

// The default tail is 64 bytes of font and 512 of text, all zero. Passing 575 or 577 puts the body
// one byte off after a valid list.
Bytes GroupBody(const char* countAndIds, std::size_t tail = 576)
{
    return Cat({Text("ACME", 20), Text("kim", 20), Hex(countAndIds), Zeros(tail)});
}

TEST(CSSGroupMsg, MalformedBodiesFailCleanly)
{
    // A group body must add up exactly, whereas a fixed one may be padded. In the first row a
    // third ID would take the tail's first 00 as an empty ID, leaving 575 of the 576 bytes needed.
    // In the length-21 row all 21 characters are present, so it is the limit of 20 that refuses
    // it. In the next row 0x14 asks for 20 characters and finds two, so 18 would come out of the
    // font block.
    const GroupBodyCase cases[] = {
        {"count one past the ids", GroupBody("00 00 00 03  03 61 62 63  05 68 65 6C 6C 6F")},
        {"huge count", GroupBody("FF FF FF FF  03 61 62 63")},
        {"id length 21",
         GroupBody("00 00 00 01  15 61 62 63 64 65 66 67 68 69 6A 6B 6C 6D 6E 6F 70 71 72 73 74 75")},
        {"id running into the font block", GroupBody("00 00 00 01  14 61 62", 576)},
        {"text cut short", GroupBody("00 00 00 01  03 61 62 63", 575)},
        {"a byte too many", GroupBody("00 00 00 01  03 61 62 63", 577)},
        {"shorter than the fixed part", Zeros(619)},
    };
    for (const GroupBodyCase& c : cases) {
        SCOPED_TRACE(c.name);
        CSSGroupMsg m;
        // Each body but the last carries "kim" as caller. A decode that stored it before walking
        // the IDs would lose "before" here.
        m.SetCallerID("before");
        EXPECT_FALSE(DecodeBody(m, c.body));
        EXPECT_EQ(m.GetCallerID(), "before");
        EXPECT_TRUE(m.GetCalleeIDs().empty());
    }
}

// 0x14 = 20 is the longest ID accepted. It fills the buffer with no place for a NUL, so GetID must
// find the end by the length.
TEST(CSSGroupMsg, TwentyByteIdWithoutNulDecodes)
{
    CSSGroupMsg m;
    ASSERT_TRUE(DecodeBody(m, Cat({Text("ACME", 20), Text("kim", 20), Hex("00 00 00 01  14"),
                                   Bytes(kID20.begin(), kID20.end()), Zeros(576)})));
    ASSERT_EQ(m.GetCalleeIDs().size(), 1u);
    EXPECT_EQ(m.GetCalleeIDs()[0].GetID(), kID20);
}

} // namespace
