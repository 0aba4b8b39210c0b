#include "app/CClientConnectionInfo.h"

#include <gtest/gtest.h>

namespace {

struct PageCase
{
    const char* name;
    std::string page;
    bool valid;
};

class PageGrammar : public testing::TestWithParam<PageCase>
{
};

TEST_P(PageGrammar, AcceptsOnlyWellFormedPages)
{
    EXPECT_EQ(CClientConnectionInfo::Parse(GetParam().page).has_value(), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PageGrammar,
    testing::Values(PageCase{"shape", "VTalvora.1.0.2.5#a.exe#b.dll##10.0.0.1#19000", true},
                    PageCase{"no_files", "VTalvora.0.0.1.9##127.0.0.1#19000", true},
                    PageCase{"trailing_text", "VT.0.0.1.9##127.0.0.1#19000#junk", true},
                    PageCase{"empty", "", false}, PageCase{"not_v", "XT.0.0.1.9##127.0.0.1#19000", false},
                    PageCase{"no_double_hash", "VT.0.0.1.9#a.exe#127.0.0.1#19000", false},
                    PageCase{"three_parts", "VT.0.1.9##127.0.0.1#19000", false},
                    PageCase{"five_parts", "VT.0.0.1.9.3##127.0.0.1#19000", false},
                    PageCase{"non_digit_part", "VT.0.x.1.9##127.0.0.1#19000", false},
                    PageCase{"negative_part", "VT.0.-1.1.9##127.0.0.1#19000", false},
                    PageCase{"hash_in_lead", "VT#x.0.0.1.9##127.0.0.1#19000", false},
                    // Names are the updater's to reduce to safe base names; only a blank or a
                    // control byte, which would split its command line, makes the page malformed.
                    PageCase{"path_in_name", "VT.0.0.1.9#../evil##127.0.0.1#19000", true},
                    PageCase{"slash_in_name", "VT.0.0.1.9#bin/evil##127.0.0.1#19000", true},
                    PageCase{"plus_and_korean_in_name", "VT.0.0.1.9#c++\xC7\xD1.dll##127.0.0.1#19000", true},
                    PageCase{"blank_in_name", "VT.0.0.1.9#a b##127.0.0.1#19000", false},
                    PageCase{"tab_in_name", "VT.0.0.1.9#a\tb##127.0.0.1#19000", false},
                    PageCase{"bad_ip", "VT.0.0.1.9##10.0.0.300#19000", false},
                    PageCase{"name_as_ip", "VT.0.0.1.9##example#19000", false},
                    PageCase{"port_zero", "VT.0.0.1.9##127.0.0.1#0", false},
                    PageCase{"port_too_big", "VT.0.0.1.9##127.0.0.1#65536", false},
                    PageCase{"no_port", "VT.0.0.1.9##127.0.0.1#", false}),
    [](const testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

TEST(ClientConnectionInfo, ReadsEveryField)
{
    // The xyz directly after the port checks that reading stops at the first non-digit: the port
    // is still 19000.
    const auto info = CClientConnectionInfo::Parse("VTalvora.1.0.2.5#a.exe#b.dll##10.0.0.1#19000xyz");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->m_strVersion, "1.0.2.5");
    EXPECT_EQ(info->m_nVersion[0], 1);
    EXPECT_EQ(info->m_nVersion[3], 5);
    EXPECT_EQ(info->m_arrFiles, (std::vector<std::string>{"a.exe", "b.dll"}));
    EXPECT_EQ(info->m_strServerIP, "10.0.0.1");
    EXPECT_EQ(info->m_nServerPort, 19000);
}

TEST(ClientConnectionInfo, OnlyTheFirstKilobyteUpToNulCounts)
{
    std::string page = "VT.0.0.1.9##127.0.0.1#19000";
    // The NUL is added by push_back because one inside a string literal would end the text when it
    // is converted to std::string.
    page.push_back('\0');
    page += "garbage";
    EXPECT_TRUE(CClientConnectionInfo::Parse(page));

    // The lead takes 11 bytes, so with 1100 bytes of file name the double hash starts at offset
    // 1111, past the 1024 bytes that count.
    std::string longPage = "VT.0.0.1.9#" + std::string(1100, 'a') + "##127.0.0.1#19000";
    EXPECT_FALSE(CClientConnectionInfo::Parse(longPage)) << "the server part lies past 1024 bytes";
}

TEST(ClientConnectionInfo, PartsAreTakenModulo65536)
{
    // 65537 is 65536 + 1, so the stored number is 1 while the version text keeps all five digits.
    const auto info = CClientConnectionInfo::Parse("VT.65537.0.0.1##127.0.0.1#19000");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->m_nVersion[0], 1);
    EXPECT_EQ(info->m_strVersion, "65537.0.0.1") << "the text goes to the updater as written";
}

struct VersionCase
{
    std::uint16_t own[4];
    std::uint16_t page[4];
    bool upToDate;
};

TEST(ClientConnectionInfo, VersionDecisionTable)
{
    const VersionCase cases[] = {
        {{0, 0, 1, 9}, {0, 0, 1, 9}, true},
        {{0, 0, 1, 9}, {0, 0, 1, 10}, false},
        {{0, 0, 1, 65535}, {0, 0, 2, 0}, false},
        {{1, 0, 0, 0}, {0, 9, 9, 9}, true},
        // A first part of 32768 or more packs negative, so every own version counts as newer or equal.
        {{0, 0, 0, 0}, {32768, 0, 0, 0}, true},
    };
    for (const auto& c : cases) {
        const auto own = PackVersion(c.own[0], c.own[1], c.own[2], c.own[3]);
        const auto page = PackVersion(c.page[0], c.page[1], c.page[2], c.page[3]);
        EXPECT_EQ(own >= page, c.upToDate)
            << c.page[0] << "." << c.page[1] << "." << c.page[2] << "." << c.page[3];
    }
}

} // namespace
