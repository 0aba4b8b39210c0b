/*
 * Checks the bytes of the messages that two linked browsers exchange, and the reader that cuts a
 * received stream back into messages. The builders put an 8-byte header before the body: the type
 * in little-endian order, then the body's length in big-endian order. Received bytes go in through
 * Append, and Next is called until it stops giving messages, since one read may hold several
 * messages or part of one. The text and integer readers then take values out of a body by offset
 * and stay within its end.
 */
#include "browser/CEbsMessage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Adjacent string literals join into one, so the expected bytes can be written one word to a line.
QByteArray Hex(const char* hex)
{
    return QByteArray::fromHex(hex);
}

// Holds the built message beside the bytes it must equal; the name is printed on a mismatch.
struct GoldenCase
{
    const char* name;
    QByteArray built;
    const char* hex; // header: type LE, length BE; body LE
};

// Written from the message table: every header word and every body word at its offset.
TEST(EbsFrames, GoldenBytes)
{
    // Two values worth tracing: 300 is 0x012c and is stored as 2c010000, and the wheel's -120 is
    // 0xffffff88, stored as 88ffffff.
    const std::vector<GoldenCase> cases = {
        {"mouse move", ebs::Point(EBS_MOUSE_MOVE, 10, 300),
         "01000000"
         "0000000c"
         "0a000000"
         "2c010000"
         "00000000"},
        {"button down", ebs::Point(EBS_LBUTTON_DOWN, 1, 2),
         "02000000"
         "0000000c"
         "01000000"
         "02000000"
         "00000000"},
        {"button up", ebs::Point(EBS_LBUTTON_UP, 1, 2),
         "03000000"
         "0000000c"
         "01000000"
         "02000000"
         "00000000"},
        {"wheel", ebs::Point(EBS_MOUSE_WHEEL, 5, 6, -120),
         "06000000"
         "0000000c"
         "05000000"
         "06000000"
         "88ffffff"},
        {"drag", ebs::Point(EBS_DRAG_MOVE, 7, 8),
         "07000000"
         "0000000c"
         "07000000"
         "08000000"
         "00000000"},
        {"navigate", ebs::Navigate("http://a/"),
         "08000000"
         "00000009"
         "687474703a2f2f612f"},
        {"frame size", ebs::Pair(EBS_FRAME_SIZE, 800, 500),
         "09000000"
         "00000008"
         "20030000"
         "f4010000"},
        {"command", ebs::BrowserCommand(EBS_CMD_REFRESH),
         "0a000000"
         "00000004"
         "03000000"},
        {"minimize", ebs::Pair(EBS_MINIMIZE, 0xffff, 2),
         "0c000000"
         "00000008"
         "ffff0000"
         "02000000"},
        {"maximize", ebs::Pair(EBS_MAXIMIZE, 1, 2),
         "0d000000"
         "00000008"
         "01000000"
         "02000000"},
        {"close", ebs::Pair(EBS_CLOSE, 0, 0),
         "0e000000"
         "00000008"
         "00000000"
         "00000000"},
        {"restore", ebs::Pair(EBS_RESTORE, 1, 2),
         "0f000000"
         "00000008"
         "01000000"
         "02000000"},
        {"master give", ebs::Build(EBS_MASTER_GIVE),
         "10000000"
         "00000000"},
        {"master reply", ebs::MasterReply(1),
         "11000000"
         "00000002"
         "0100"},
    };
    for (const GoldenCase& c : cases)
        EXPECT_EQ(c.built.toHex(), Hex(c.hex).toHex()) << c.name;
    // The sizes are the 8-byte header plus one 32-bit value, two of them, or one 16-bit value.
    EXPECT_EQ(ebs::BrowserCommand(1).size(), 12);
    EXPECT_EQ(ebs::Pair(EBS_CLOSE, 0, 0).size(), 16);
    EXPECT_EQ(ebs::MasterReply(0).size(), 10);
}

TEST(EbsFrames, AnAddressLongerThanTheSendBufferIsCut)
{
    const QByteArray message = ebs::Navigate(QByteArray(2000, 'a'));
    // The limit covers the header too: 1024 - 8 leaves 1016 bytes of address, and the length field
    // must give that cut size, 0x3f8. With the original 2000 the receiver would wait for bytes
    // that never come.
    EXPECT_EQ(message.size(), 1024);
    EXPECT_EQ(message.mid(4, 4).toHex(), "000003f8");
}

TEST(EbsFrames, ReaderTakesWholeMessagesAcrossReads)
{
    // Type 4 with a text body and type -1 with none are framed like the others: the reader goes by
    // the length and passes the type on unjudged.
    const QByteArray stream = ebs::Point(EBS_MOUSE_MOVE, 1, 2) + ebs::Build(EBS_MASTER_GIVE) +
                              ebs::Build(4, "xyz") + ebs::Build(-1) + ebs::BrowserCommand(2);
    CEbsFrameReader reader;
    std::vector<int> types;
    CEbsMessage msg;
    for (const char c : stream) {
        reader.Append(QByteArray(1, c));
        while (reader.Next(msg) == CEbsFrameReader::Message)
            types.push_back(msg.type);
    }
    EXPECT_EQ(types, (std::vector<int>{EBS_MOUSE_MOVE, EBS_MASTER_GIVE, 4, -1, EBS_BROWSER_COMMAND}));
    // The inner loop ends on a Next that gives no message, and msg still holds the last whole one.
    EXPECT_EQ(ebs::ReadInt32(msg.body, 0), 2);
}

TEST(EbsFrames, CloseActsOnItsHeaderAndAnAbsurdLengthIsRefused)
{
    CEbsFrameReader close;
    close.Append(Hex("0e000000"
                     "00000008")); // the body has not arrived
    CEbsMessage msg;
    // Type 0x0e is reported from the header alone, so closing does not depend on the 8 announced
    // bytes.
    EXPECT_EQ(close.Next(msg), CEbsFrameReader::Close);

    CEbsFrameReader fits;
    fits.Append(Hex("08000000"
                    "00000400"));
    EXPECT_EQ(fits.Next(msg), CEbsFrameReader::NeedMore); // 1024 is the receive buffer: still fits

    CEbsFrameReader absurd;
    absurd.Append(Hex("08000000"
                      "00000401"));
    // 0x401 is 1025, one over the limit. It is refused as soon as the header is in; waiting for
    // the body would stall the stream.
    EXPECT_EQ(absurd.Next(msg), CEbsFrameReader::TooLong);
}

TEST(EbsFrames, TextsAreReadWithinTheBody)
{
    // Two texts share one body, at 0 and at 200, and the zero bytes between them end the first.
    QByteArray body(210, '\0');
    body.replace(0, 8, "http://x");
    body.replace(200, 3, "top");
    EXPECT_EQ(ebs::ReadText(body, 0), "http://x");
    EXPECT_EQ(ebs::ReadText(body, ebs::kFrameNameOffset), "top");
    // No NUL: the text ends with the body; past the body nothing is read.
    EXPECT_EQ(ebs::ReadText("abc", 0), "abc");
    EXPECT_EQ(ebs::ReadText("abc", 200), "");
    // Two bytes are too few for a 32-bit value, so the result is 0.
    EXPECT_EQ(ebs::ReadInt32("ab", 0), 0);
}

} // namespace
