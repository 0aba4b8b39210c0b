/*
 * Tests CClientInfo both through its accessors and as raw memory. Comparing whole objects with
 * memcmp shows that construction, copying and the setters change the bytes they should and no
 * others. The texts sit in fields of fixed width: setters cut the text to leave room for a NUL,
 * while getters must also cope with a field that is full and has none.
 */
#include "common/CClientInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>

namespace {

TEST(CClientInfo, ConstructorSetsDefaultsAndZeroesEverythingElse)
{
    const CClientInfo info;
    EXPECT_EQ(info.m_nCliType, 1);
    EXPECT_EQ(info.m_nStatus, 1);
    EXPECT_EQ(info.m_nNetworkState, 1);
    EXPECT_EQ(info.m_nInviteType, 1);

    // Every other byte is zero: fields the filler forgets never read as garbage.
    CClientInfo expected;
    // Clears any padding too, so the comparison below also requires the constructor to zero the
    // bytes between fields. The cast to void* keeps the compiler from warning about memset on a
    // class with a constructor.
    std::memset(static_cast<void*>(&expected), 0, sizeof expected);
    expected.m_nCliType = 1;
    expected.m_nStatus = 1;
    expected.m_nNetworkState = 1;
    expected.m_nInviteType = 1;
    EXPECT_EQ(std::memcmp(&info, &expected, sizeof info), 0);
}

TEST(CClientInfo, CopyFromAndAssignmentCopyEveryField)
{
    // The test fills and compares the object as bytes, which is valid only for such a type. A
    // std::string member, for example, would stop the build here.
    static_assert(std::is_trivially_copyable_v<CClientInfo>);
    CClientInfo source;
    auto* bytes = reinterpret_cast<unsigned char*>(&source);
    for (std::size_t i = 0; i < sizeof source; ++i) {
        // Gives 1, 8, 15 and so on, repeating only after 256 bytes. Neighbouring bytes differ, so
        // a field that is skipped or copied to the wrong place is noticed.
        bytes[i] = static_cast<unsigned char>(i * 7 + 1);
    }

    CClientInfo copied;
    copied.CopyFrom(source);
    EXPECT_EQ(std::memcmp(&copied, &source, sizeof source), 0);

    CClientInfo assigned;
    assigned = source;
    EXPECT_EQ(std::memcmp(&assigned, &source, sizeof source), 0);
}

TEST(CClientInfo, SetDisplayNameKeepsFortyNineBytes)
{
    CClientInfo info;
    const std::string sixty(60, 'n');
    info.SetDisplayName(sixty);
    EXPECT_EQ(info.GetDisplayName(), std::string(49, 'n'));
    EXPECT_EQ(info.m_szDisplayName[49], '\0');

    // 30 Korean syllables are 60 bytes: 24 of them (48 bytes) fit, the 25th would be split.
    std::string korean;
    for (int i = 0; i < 30; ++i) {
        korean += "\xB0\xA1";
    }
    info.SetDisplayName(korean);
    EXPECT_EQ(info.GetDisplayName(), korean.substr(0, 48));

    info.SetDisplayName("kim");
    EXPECT_EQ(info.GetDisplayName(), "kim");
    // Byte 48 held an 'n' from the first name. The Korean text ends at byte 47 and "kim" at byte
    // 2, so neither overwrites it with text.
    EXPECT_EQ(info.m_szDisplayName[48], '\0') << "the field is cleared before the copy";
}

TEST(CClientInfo, FullWidthWireIdReadsBoundedByTwentyBytes)
{
    CClientInfo info;
    // Copied in directly, because SetID would keep only 19 bytes and add a NUL.
    std::memcpy(info.m_szID, "ABCDEFGHIJKLMNOPQRST", 20); // a wire ID that fills the field
    info.SetIP("192.168.0.1");
    EXPECT_EQ(info.GetID(), "ABCDEFGHIJKLMNOPQRST");

    CClientInfo copy;
    copy.CopyFrom(info);
    EXPECT_EQ(copy.GetID(), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(copy.GetIP(), "192.168.0.1");
}

// Member pointers let one loop check the same rule for each field in the table. For SetIP with
// width 16, 26 letters go in and 15 must come back.
TEST(CClientInfo, SettersKeepWidthMinusOneBytes)
{
    struct Case
    {
        void (CClientInfo::*set)(std::string_view);
        std::string (CClientInfo::*get)() const;
        std::size_t width;
    };
    const Case cases[] = {
        {&CClientInfo::SetCompanyID, &CClientInfo::GetCompanyID, 20},
        {&CClientInfo::SetID, &CClientInfo::GetID, 20},
        {&CClientInfo::SetIP, &CClientInfo::GetIP, 16},
        {&CClientInfo::SetE164, &CClientInfo::GetE164, 20},
        {&CClientInfo::SetPhoneNum, &CClientInfo::GetPhoneNum, 20},
        {&CClientInfo::SetOrgGroupID, &CClientInfo::GetOrgGroupID, 20},
        {&CClientInfo::SetGroupID, &CClientInfo::GetGroupID, 20},
        {&CClientInfo::SetNickName, &CClientInfo::GetNickName, 256},
        {&CClientInfo::SetClientName, &CClientInfo::GetClientName, 256},
        {&CClientInfo::SetEmail, &CClientInfo::GetEmail, 82},
        {&CClientInfo::SetFileName, &CClientInfo::GetFileName, 256},
    };
    for (const Case& c : cases) {
        CClientInfo info;
        // The reference for the second check. After the long text is replaced by an empty one, the
        // record must equal this copy again, so both a write into a neighbouring field and old
        // bytes left behind the new NUL are caught.
        const CClientInfo before = info;
        (info.*c.set)(std::string(c.width + 10, 'z'));
        EXPECT_EQ((info.*c.get)(), std::string(c.width - 1, 'z')) << "width " << c.width;
        // Nothing outside the field changed.
        (info.*c.set)("");
        EXPECT_EQ(std::memcmp(&info, &before, sizeof info), 0) << "width " << c.width;
    }
}

// The low byte becomes the state, bits 8 to 23 stay in place as the capability, and the top byte
// is dropped. 0x00030108 gives 0x00030100 and 8. A low byte of 0xFF must give 255, not -1, so it
// may not be sign-extended.
TEST(CClientInfo, StateWordSplitsIntoCapabilityAndStateByte)
{
    struct Case
    {
        std::uint32_t word;
        std::uint32_t capability;
        std::int32_t stateByte;
    };
    const Case cases[] = {
        {0x00010003, 0x00010000, 3},
        {0x00030108, 0x00030100, 8},
        {0xFF0000FF, 0x00000000, 0xFF},
        {0x00FFFFFF, 0x00FFFF00, 0xFF},
    };
    for (const Case& c : cases) {
        CClientInfo info;
        info.SetStateWord(c.word);
        EXPECT_EQ(info.m_dwCapabilityFlag, c.capability) << std::hex << c.word;
        EXPECT_EQ(info.m_nStateByte, c.stateByte) << std::hex << c.word;
    }
}

} // namespace
