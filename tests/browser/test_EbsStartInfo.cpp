#include "browser/CEbsStartInfo.h"

#include <gtest/gtest.h>

namespace {

struct StartCase
{
    const char* text;
    const char* peer;
    long long messenger;
    unsigned port;
    int isNat;
    const char* type;
    bool listen;
    bool master;
};

// The three rows of the role table, the NAT row of the inviter (which listens so that exactly one side
// does), and the lines the messenger never writes.
const StartCase kCases[] = {
    {"/10.0.0.7#1180#26000#0#1", "10.0.0.7", 1180, 26000, 0, "1", false, true},
    {"/10.0.0.7#1180#26000#1#1", "10.0.0.7", 1180, 26000, 1, "1", true, true},
    {"/10.0.0.7#1180#26000#1#0", "10.0.0.7", 1180, 26000, 1, "0", false, false},
    {"/10.0.0.7#1180#26000#0#0", "10.0.0.7", 1180, 26000, 0, "0", true, false},
    {"/10.0.0.7#1180#26000#0#01", "10.0.0.7", 1180, 26000, 0, "01", true, false},
    {"/10.0.0.7#1180#26000#0#1 ", "10.0.0.7", 1180, 26000, 0, "1 ", true, false},
    {"", "", 0, 0, 0, "", true, false},
    // No "/": the whole text goes to the fields.
    {"1.2.3.4#5#6#0#1", "1.2.3.4", 5, 6, 0, "1", false, true},
    // No "#": every field empty and the rest left to Type.
    {"/1.2.3.4", "", 0, 0, 0, "1.2.3.4", true, false},
    // Only the leading digits count; the port keeps its low 16 bits.
    {"/h#12ab#65537#2x#1", "h", 12, 1, 2, "1", false, true},
    {"/h#-5#x#y#0", "h", 0, 0, 0, "0", true, false},
    // Everything up to the first "/" is dropped: a program path in front spoils the peer's address.
    {"C:/x/1.1.1.1#1#2#0#1", "x/1.1.1.1", 1, 2, 0, "1", false, true},
};

class EbsStartInfoParse : public testing::TestWithParam<StartCase>
{
};

TEST_P(EbsStartInfoParse, FieldsAndRoles)
{
    const StartCase& c = GetParam();
    const CEbsStartInfo info = CEbsStartInfo::Parse(c.text);
    EXPECT_EQ(info.m_strPeerIP, c.peer);
    EXPECT_EQ(info.m_hMessengerWnd, c.messenger);
    EXPECT_EQ(info.m_nPort, c.port);
    EXPECT_EQ(info.m_nIsNat, c.isNat);
    EXPECT_EQ(info.m_strType, c.type);
    EXPECT_EQ(info.m_bListen, c.listen);
    EXPECT_EQ(info.m_bMaster, c.master);
}

INSTANTIATE_TEST_SUITE_P(Lines, EbsStartInfoParse, testing::ValuesIn(kCases));

} // namespace
