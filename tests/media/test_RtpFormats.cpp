// RTP frame layout and the handling of foreign packets' header parts.
#include "media/CRTPFrame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Holds CRTPFrame to the RTP wire format in both directions. Setters fill a frame whose raw bytes
// are compared with a hand-written packet, and raw datagrams are copied into a frame for
// TakeDatagram to accept or refuse. Since the copy goes straight to GetPointer, TakeDatagram
// learns only the length and must find everything else in the bytes. The final test covers the
// size limit alone.
TEST(RtpFrame, HeaderFieldsLieBigEndianAsSent)
{
    CRTPFrame frame(48);
    frame.SetPayloadType(4);
    frame.SetMarker(true);
    frame.SetSequenceNumber(0x1234);
    frame.SetTimestamp(0x01020304);
    frame.SetSyncSource(0xA1B2C3D4);
    frame.SetPayloadSize(2);
    frame.GetPayloadPtr()[0] = 0xEE;
    frame.GetPayloadPtr()[1] = 0xFF;
    const Bytes golden = {0x80, 0x84, 0x12, 0x34, 0x01, 0x02, 0x03, 0x04, 0xA1, 0xB2, 0xC3, 0xD4, 0xEE, 0xFF};
    // 12 header bytes plus the payload size of 2; the capacity of 48 given to the constructor does
    // not count.
    ASSERT_EQ(frame.GetPacketSize(), 14);
    EXPECT_EQ(Bytes(frame.GetPointer(), frame.GetPointer() + 14), golden);
    frame.SetMarker(false);
    // Marker and payload type share this byte: 0x84 is the marker bit 0x80 over type 4, and
    // clearing it must leave the type alone.
    EXPECT_EQ(frame.GetPointer()[1], 0x04);
    EXPECT_EQ(frame.GetPayloadType(), 4);
}

struct DatagramCase
{
    const char* name;
    Bytes datagram;
    bool accepted;
    // Compared only for accepted rows; refused ones leave it empty.
    Bytes payload;
};

// Each datagram: a header as a foreign sender might build it, then the payload "AB".
const DatagramCase kDatagrams[] = {
    {"plain", {0x80, 0x04, 0, 1, 0, 0, 0, 1, 0, 0, 0, 9, 'A', 'B'}, true, {'A', 'B'}},
    {"csrc list skipped",
     {0x82, 0x04, 0, 1, 0, 0, 0, 1, 0, 0, 0, 9, 1, 1, 1, 1, 2, 2, 2, 2, 'A', 'B'},
     true,
     {'A', 'B'}},
    {"extension skipped",
     {0x90, 0x04, 0, 1, 0, 0, 0, 1, 0, 0, 0, 9, 0xBE, 0xDE, 0, 1, 7, 7, 7, 7, 'A', 'B'},
     true,
     {'A', 'B'}},
    {"padding stripped", {0xA0, 0x04, 0, 1, 0, 0, 0, 1, 0, 0, 0, 9, 'A', 'B', 0, 0, 3}, true, {'A', 'B'}},
    {"csrc, extension and padding",
     {0xB1, 0x04, 0, 1, 0, 0, 0, 1, 0, 0, 0, 9, 5, 5, 5, 5, 0, 0, 0, 0, 'A', 'B', 0, 2},
     true,
     {'A', 'B'}},
    {"truncated fixed header", {0x80, 0x04, 0, 1, 0, 0, 0, 1, 0, 0, 0}, false, {}},
    {"csrc count past the datagram",
     {0x8F, 0x04, 0, 1, 0, 0, 0, 1, 0, 0, 0, 9, 'A', 'B', 'C', 'D'},
     false,
     {}},
    {"extension header cut", {0x90, 0x04, 0, 1, 0, 0, 0, 1, 0, 0, 0, 9, 0xBE, 0xDE}, false, {}},
    {"extension length past the datagram",
     {0x90, 0x04, 0, 1, 0, 0, 0, 1, 0, 0, 0, 9, 0xBE, 0xDE, 0xFF, 0xFF, 'A', 'B'},
     false,
     {}},
    {"padding count zero", {0xA0, 0x04, 0, 1, 0, 0, 0, 1, 0, 0, 0, 9, 'A', 'B', 0}, false, {}},
    {"padding longer than the payload", {0xA0, 0x04, 0, 1, 0, 0, 0, 1, 0, 0, 0, 9, 'A', 9}, false, {}},
};

TEST(RtpFrame, ForeignHeaderPartsAreSkippedAndNothingIsReadPastTheDatagram)
{
    for (const auto& c : kDatagrams) {
        SCOPED_TRACE(c.name);
        // A new frame for each row, so no header or payload size carries over from the row before.
        CRTPFrame frame(64);
        std::memcpy(frame.GetPointer(), c.datagram.data(), c.datagram.size());
        // In the row with all three parts, 0xB1 announces padding, an extension and one CSRC. The
        // header takes 12 + 4 + 4 = 20 of the 24 bytes and the last byte counts 2 of padding,
        // which leaves 2 for the payload.
        ASSERT_EQ(frame.TakeDatagram(static_cast<int>(c.datagram.size())), c.accepted);
        if (!c.accepted)
            continue;
        // After acceptance the frame reads as a plain packet: the optional parts no longer count
        // in the header size and the extension flag is off, while the sender's SSRC is kept.
        EXPECT_EQ(frame.GetHeaderSize(), 12);
        EXPECT_FALSE(frame.GetExtension());
        EXPECT_EQ(frame.GetSyncSource(), 9u);
        EXPECT_EQ(Bytes(frame.GetPayloadPtr(), frame.GetPayloadPtr() + frame.GetPayloadSize()), c.payload);
    }
}

TEST(RtpFrame, DatagramLongerThanTheFrameIsRefused)
{
    // Room for 12 header bytes and 4 of payload, so 16 is the longest datagram that fits.
    CRTPFrame frame(4);
    EXPECT_TRUE(frame.TakeDatagram(16));
    EXPECT_FALSE(frame.TakeDatagram(17)); // the spare byte was written: it did not fit
}

} // namespace
