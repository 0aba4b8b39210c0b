// Golden byte images of the invitation messages and their records, written from the body table.

#include "CSSTestBytes.h"
#include "net/CSSInviteMsg.h"

#include <gtest/gtest.h>

#include <string>

using namespace csstest;

namespace {

// Exactly as long as the ID field, so it leaves no room for a NUL.
const std::string kID20 = "abcdefghijklmnopqrst";

// The fixed 112 bytes; the words that differ between the images are given as hex text.
Bytes FixedPart(const char* front16, const char* capSessionCounts16)
{
    // Adds up to 16 + 20 + 4 + 4 + 20 + 4 + 4 + 4 + 20 + 16 = 112. The last argument starts at
    // offset 96: capability flag, session flag at 100, channel count at 104 and re-invite count at
    // 108. The malformed bodies further down patch these offsets.
    return Cat({Hex(front16), Text("ACME", 20), Hex("00 00 00 01"), Hex("00 00 00 02"), Text("kim", 20),
                Hex("00 00 00 04"), Hex("00 00 00 01"), Hex("00 00 00 02"), Text(kID20, 20),
                Hex(capSessionCounts16)});
}

CSSIDAttach Party(const std::string& id)
{
    CSSIDAttach a;
    a.SetKind(CSSIDAttach::kUserID);
    a.SetID(id);
    return a;
}

CSSChannelAttach Channel(std::uint32_t media, std::uint32_t ip, std::uint32_t port, std::uint32_t ssrc)
{
    CSSChannelAttach c;
    c.SetMediaType(media);
    c.SetIP(ip);
    c.SetPort(port);
    c.SetSsrc(ssrc);
    return c;
}

// An added user takes 28 bytes on the wire: kind 64 (0x40), client type 1 and the 20-byte ID.
CSSReInviteInfo Added(const std::string& id)
{
    CSSReInviteInfo r;
    r.SetKind(64);
    r.SetCliType(1);
    r.SetID(id);
    return r;
}

// Sets the values that FixedPart has built in, so the two must be changed together. One ID is
// padded and the other fills its field.
void FillParties(CSSInviteMsg& m)
{
    m.SetCompanyID("ACME");
    m.SetCallerCliType(1);
    m.SetCallerIDAttach(Party("kim"));
    m.SetNetworkState(4);
    m.SetCalleeCliType(1);
    m.SetCalleeIDAttach(Party(kID20));
}

// Invite, one audio channel 192.168.0.5:21000 key 7, session flag 0x01: body 128, 140 in all.
Bytes AudioInviteImage()
{
    // The 12 header bytes are the type 0x32 (50), a zero word and the body length 0x80 (128). Port
    // 21000 is 0x5208.
    return Cat({Hex("00 00 00 32  00 00 00 00  00 00 00 80"),
                FixedPart("00 00 00 01  00 00 00 01  00 00 01 01  0B AD F0 0D",
                          "00 01 00 00  00 00 00 01  00 00 00 01  00 00 00 00"),
                Hex("00 00 00 01  C0 A8 00 05  00 00 52 08  00 00 00 07")});
}

CSSInviteMsg AudioInvite()
{
    CSSInviteMsg m(CSSInviteMsg::kInvite);
    m.SetInviteType(1);
    m.SetCallType(1);
    m.SetConfID(0x101);
    m.SetRequestKey(0x0BADF00D);
    FillParties(m);
    m.SetCapabilityFlag(0x10000);
    m.SetSessionFlag(0x01);
    m.AddChannelAttach(Channel(0x01, 0xC0A80005, 21000, 7));
    // The field is set by hand to match the list. Encoding takes the number from the list, as
    // CountsWrittenAreTheRecordsWritten shows.
    m.SetChannelCount(1);
    return m;
}

// File transfer (0x10), one channel 10.0.0.2:24000, file "report.pdf" of 0x12345 bytes: body 388.
Bytes FileInviteImage()
{
    // Body length 0x184 is 112 + 16 + 256 + 4 = 388: the file name takes 256 bytes and the size
    // follows as one word.
    return Cat({Hex("00 00 00 32  00 00 00 00  00 00 01 84"),
                FixedPart("00 00 00 01  00 00 00 01  00 00 02 02  00 00 00 09",
                          "00 03 00 00  00 00 00 10  00 00 00 01  00 00 00 00"),
                Hex("00 00 00 10  0A 00 00 02  00 00 5D C0  11 22 33 44"), Text("report.pdf", 256),
                Hex("00 01 23 45")});
}

CSSInviteMsg FileInvite()
{
    CSSInviteMsg m(CSSInviteMsg::kInvite);
    m.SetInviteType(1);
    m.SetCallType(1);
    m.SetConfID(0x202);
    m.SetRequestKey(9);
    FillParties(m);
    m.SetCapabilityFlag(0x30000);
    // This flag is what makes the encoder append the file tail; the name and size set below would
    // not be sent without it.
    m.SetSessionFlag(0x10);
    m.AddChannelAttach(Channel(0x10, 0x0A000002, 24000, 0x11223344));
    m.SetChannelCount(1);
    m.SetFileName("report.pdf");
    m.SetFileSize(0x12345);
    return m;
}

// Ack of a conference with two media, two added users and the file flag 0x400: 112+32+56+260 = 460.
Bytes ConferenceAckImage()
{
    return Cat({Hex("00 00 00 33  00 00 00 00  00 00 01 CC"),
                FixedPart("00 00 00 02  00 00 00 05  00 00 03 03  00 00 00 0A",
                          "00 03 00 00  00 00 04 03  00 00 00 02  00 00 00 02"),
                Hex("00 00 00 01  C0 A8 00 05  00 00 52 08  00 00 00 07"),
                Hex("00 00 00 02  C0 A8 00 05  00 00 55 F0  00 00 00 08"), Hex("00 00 00 40  00 00 00 01"),
                Text("park", 20), Hex("00 00 00 40  00 00 00 01"), Text(kID20, 20), Text("notes.txt", 256),
                Hex("FF FF FF FE")});
}

CSSInviteMsg ConferenceAck()
{
    CSSInviteMsg m(CSSInviteMsg::kAck);
    m.SetInviteType(2);
    m.SetCallType(5);
    m.SetConfID(0x303);
    m.SetRequestKey(10);
    FillParties(m);
    m.SetCapabilityFlag(0x30000);
    // Combines 0x400 for the file with 0x01 and 0x02, the media types of the two channels below.
    m.SetSessionFlag(0x403);
    m.AddChannelAttach(Channel(0x01, 0xC0A80005, 21000, 7));
    m.AddChannelAttach(Channel(0x02, 0xC0A80005, 22000, 8));
    m.SetChannelCount(2);
    m.AddReInviteInfo(Added("park"));
    m.AddReInviteInfo(Added(kID20));
    m.SetReInviteCount(2);
    m.SetFileName("notes.txt");
    // Beyond the range of a signed 32-bit number, so a detour through a signed type would be
    // likely to show.
    m.SetFileSize(0xFFFFFFFE);
    return m;
}

// Compares with bytes written by hand and not with a decoded copy, because an error made alike in
// encoder and decoder would cancel out in a round trip.
TEST(CSSInviteMsg, EncodesToTheImages)
{
    EXPECT_EQ(AudioInvite().ToBytes(), AudioInviteImage());
    EXPECT_EQ(FileInvite().ToBytes(), FileInviteImage());
    EXPECT_EQ(ConferenceAck().ToBytes(), ConferenceAckImage());
}

TEST(CSSInviteMsg, DecodesEveryField)
{
    CSSInviteMsg m(CSSInviteMsg::kAck);
    ASSERT_TRUE(DecodeBody(m, BodyOf(ConferenceAckImage())));
    EXPECT_EQ(m.GetInviteType(), 2u);
    EXPECT_EQ(m.GetCallType(), 5u);
    EXPECT_EQ(m.GetConfID(), 0x303u);
    EXPECT_EQ(m.GetRequestKey(), 10u);
    EXPECT_EQ(m.GetCompanyID(), "ACME");
    EXPECT_EQ(m.GetCallerCliType(), 1u);
    EXPECT_EQ(m.GetCallerIDAttach(), Party("kim"));
    EXPECT_EQ(m.GetNetworkState(), 4u);
    EXPECT_EQ(m.GetCalleeCliType(), 1u);
    EXPECT_EQ(m.GetCalleeIDAttach().GetKind(), 2u);
    EXPECT_EQ(m.GetCalleeIDAttach().GetID(), kID20) << "a 20-byte ID without NUL stays 20 characters";
    EXPECT_EQ(m.GetCapabilityFlag(), 0x30000u);
    EXPECT_EQ(m.GetSessionFlag(), 0x403u);
    EXPECT_EQ(m.GetChannelCount(), 2u);
    EXPECT_EQ(m.GetReInviteCount(), 2u);
    ASSERT_EQ(m.GetChannelAttaches().size(), 2u);
    EXPECT_EQ(m.GetChannelAttaches()[0], Channel(0x01, 0xC0A80005, 21000, 7));
    EXPECT_EQ(m.GetChannelAttaches()[1], Channel(0x02, 0xC0A80005, 22000, 8));
    ASSERT_EQ(m.GetReInviteInfos().size(), 2u);
    EXPECT_EQ(m.GetReInviteInfos()[0], Added("park"));
    // The full-width ID is checked in a list record too, as it is read apart from the party IDs of
    // the fixed part.
    EXPECT_EQ(m.GetReInviteInfos()[1].GetID(), kID20);
    EXPECT_EQ(m.GetFileName(), "notes.txt");
    EXPECT_EQ(m.GetFileSize(), 0xFFFFFFFEu);

    // The body does not contain the message type, so a default-constructed message can decode an
    // invitation's body as well.
    CSSInviteMsg file;
    ASSERT_TRUE(DecodeBody(file, BodyOf(FileInviteImage())));
    EXPECT_EQ(file.GetFileName(), "report.pdf");
    EXPECT_EQ(file.GetFileSize(), 0x12345u);
    ASSERT_EQ(file.GetChannelAttaches().size(), 1u);
    EXPECT_EQ(file.GetChannelAttaches()[0].GetPort(), 24000u);
}

TEST(CSSInviteMsg, BodyLengthFollowsTheListsAndTheFileFlag)
{
    struct Case
    {
        int channels;
        int reInvites;
        std::uint32_t sessionFlag;
        std::uint32_t bodyLen;
    };
    // The length is 112 + 16 per channel + 28 per added user, plus 260 if the session flag has
    // 0x10, 0x200, 0x400 or 0x800. Flag 0x20 adds no tail. Two channels, two added users and 0x403
    // give 112 + 32 + 56 + 260 = 460.
    const Case cases[] = {
        {0, 0, 0x00, 112},           {1, 0, 0x01, 128},  {2, 0, 0x03, 144},  {1, 0, 0x10, 388},
        {0, 0, 0x200, 372},          {0, 0, 0x400, 372}, {0, 0, 0x800, 372}, {1, 0, 0x20, 128},
        {1, 3, 0x01, 112 + 16 + 84}, {2, 2, 0x403, 460},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.channels << " channels, " << c.reInvites << " added, flag " << c.sessionFlag);
        CSSInviteMsg m(CSSInviteMsg::kAlert);
        m.SetSessionFlag(c.sessionFlag);
        for (int i = 0; i < c.channels; ++i)
            m.AddChannelAttach(CSSChannelAttach());
        for (int i = 0; i < c.reInvites; ++i)
            m.AddReInviteInfo(CSSReInviteInfo());
        // Neither count field is set in this test, so the length has to come from the lists
        // themselves.
        EXPECT_EQ(m.GetBodyLen(), c.bodyLen);
        const Bytes wire = m.ToBytes();
        ASSERT_EQ(wire.size(), 12u + c.bodyLen);
        // The body length is the third header word, bytes 8 to 11, and does not include the 12
        // header bytes.
        EXPECT_EQ(Bytes(wire.begin() + 8, wire.begin() + 12), wirebytes::U32(c.bodyLen));

        CSSInviteMsg back(CSSInviteMsg::kAlert);
        ASSERT_TRUE(DecodeBody(back, BodyOf(wire)));
        EXPECT_EQ(back.GetChannelAttaches().size(), static_cast<std::size_t>(c.channels));
        EXPECT_EQ(back.GetReInviteInfos().size(), static_cast<std::size_t>(c.reInvites));
    }
}

TEST(CSSInviteMsg, CountsWrittenAreTheRecordsWritten)
{
    // A count field below the list (one channel announced, audio and video held) must not make the
    // peer read the video record as the file tail.
    CSSInviteMsg out = ConferenceAck();
    // Both lists hold two records; one count is now too low and the other too high, and the image
    // must still carry 2 and 2.
    out.SetChannelCount(1);
    out.SetReInviteCount(5);
    EXPECT_EQ(out.ToBytes(), ConferenceAckImage());
    EXPECT_EQ(out.GetChannelCount(), 1u) << "the count field itself is left as set";
}

TEST(CSSInviteMsg, DefaultsOfTheMessageAndItsRecords)
{
    CSSInviteMsg alert(CSSInviteMsg::kAlert);
    const Bytes wire = alert.ToBytes();
    // Type 0x36 (54) and body length 0x70 (112). The two ones lie at body offsets 36 and 68: 36 +
    // 4 + 28 + 4 + 40 = 112.
    const Bytes expected = Cat({Hex("00 00 00 36  00 00 00 00  00 00 00 70"), Zeros(36), Hex("00 00 00 01"),
                                Zeros(28), Hex("00 00 00 01"), Zeros(40)});
    EXPECT_EQ(wire, expected) << "both client types default to 1";

    // Encode gets only a pointer, so the caller must provide the full record size, 16 bytes here
    // and 28 below. An unset channel address is sent as all ones, not as zero.
    Bytes channel(16);
    CSSChannelAttach().Encode(channel.data());
    EXPECT_EQ(channel, Hex("00 00 00 00  FF FF FF FF  00 00 00 00  00 00 00 00"));
    Bytes added(28);
    CSSReInviteInfo().Encode(added.data());
    EXPECT_EQ(added, Cat({Hex("00 00 00 00  00 00 00 01"), Zeros(20)}));
}

// Lets a received invitation be turned into its answer: assignment takes over the contents, but
// the target stays an ack.
TEST(CSSInviteMsg, AssignmentKeepsTheTargetsType)
{
    CSSInviteMsg received(CSSInviteMsg::kInvite);
    ASSERT_TRUE(DecodeBody(received, BodyOf(FileInviteImage())));

    CSSInviteMsg ack(CSSInviteMsg::kAck);
    ack = received;
    EXPECT_EQ(ack.GetType(), 51u);
    Bytes expected = FileInviteImage();
    // Byte 3 is the low byte of the type word; 0x33 is 51. All other bytes must match the
    // invitation's image.
    expected[3] = 0x33;
    EXPECT_EQ(ack.ToBytes(), expected);
}

TEST(CSSInviteMsg, AssignmentCopiesTheFileOnlyWithAFileFlag)
{
    // Flag 0x01 announces no file, so the name and size set next must not reach the target.
    CSSInviteMsg source = AudioInvite(); // flag 0x01
    source.SetFileName("stale.bin");
    source.SetFileSize(77);
    CSSInviteMsg target(CSSInviteMsg::kAck);
    target = source;
    EXPECT_EQ(target.GetFileName(), "");
    EXPECT_EQ(target.GetFileSize(), 0u);

    CSSInviteMsg copy(CSSInviteMsg::kAck);
    copy = FileInvite();
    EXPECT_EQ(copy.GetFileName(), "report.pdf");
    EXPECT_EQ(copy.GetFileSize(), 0x12345u);
}

TEST(CSSInviteMsg, CopiesOwnTheirRecords)
{
    CSSInviteMsg a = AudioInvite();
    // Unlike assignment, copy construction also takes over the type, hence the 50 below. The
    // channel added to a afterwards must not appear in b.
    CSSInviteMsg b(a);
    a.AddChannelAttach(Channel(0x02, 1, 2, 3));
    EXPECT_EQ(b.GetChannelAttaches().size(), 1u);
    EXPECT_EQ(b.GetType(), 50u);
}

// A peer that pads its invitation keeps it: the bytes after the announced records are ignored.
TEST(CSSInviteMsg, PaddedBodyDecodesAsItsRecords)
{
    const Bytes good = BodyOf(FileInvite().ToBytes());
    CSSInviteMsg m(CSSInviteMsg::kInvite);
    ASSERT_TRUE(DecodeBody(m, Cat({good, Hex("00 11 22")})));
    EXPECT_EQ(m.GetFileName(), "report.pdf");
    EXPECT_EQ(BodyOf(m.ToBytes()), good);
}

// Bodies whose counts or file flag announce more bytes than they hold.
TEST(CSSInviteMsg, MalformedBodiesFailCleanly)
{
    const Bytes good = BodyOf(ConferenceAckImage()); // 2 channels, 2 added, file tail
    auto withWord = [&](std::size_t offset, const char* word) {
        Bytes b = good;
        const Bytes w = Hex(word);
        std::copy(w.begin(), w.end(), b.begin() + static_cast<std::ptrdiff_t>(offset));
        return b;
    };
    struct Case
    {
        const char* name;
        Bytes body;
    };
    const Case cases[] = {
        {"fixed part cut short", Bytes(good.begin(), good.begin() + 111)},
        {"file tail cut short", Bytes(good.begin(), good.end() - 1)},
        {"channel count one past the body", withWord(104, "00 00 00 03")},
        {"re-invite count one past the body", withWord(108, "00 00 00 03")},
        {"huge channel count", withWord(104, "FF FF FF FF")},
        {"huge counts whose products wrap in 32 bits", withWord(104, "10 00 00 02")},
        {"file flag without its tail",
         Cat({FixedPart("00 00 00 01  00 00 00 01  00 00 00 01  00 00 00 01",
                        "00 00 00 00  00 00 08 00  00 00 00 00  00 00 00 00")})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSSInviteMsg m(CSSInviteMsg::kInvite);
        m.SetConfID(42);
        EXPECT_FALSE(DecodeBody(m, c.body));
        EXPECT_EQ(m.GetConfID(), 42u) << "a failed decode leaves the message as it was";
        EXPECT_TRUE(m.GetChannelAttaches().empty());
    }
}

} // namespace
