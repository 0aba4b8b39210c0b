// Freshen's command line: the tokens, the count, the names and the addresses built from them.
#include "updater/CUpdateInfo.h"
#include "updater/FuzzUpdateInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Error = CUpdateInfo::Error;

TEST(UpdateInfo, ParameterTable)
{
    struct Case
    {
        const char* parameters;
        Error error;
        std::vector<std::string> files;
    } const cases[] = {
        {"H:8080 0.0.1.10 2 a.exe b.dll", Error::None, {"a.exe", "b.dll"}},
        {"H:8080 0.0.1.10 1 Talvora extra words", Error::None, {"Talvora"}},
        // Two names announced and one given: that name is taken twice.
        {"H:8080 0.0.1.10 2 a.exe", Error::None, {"a.exe", "a.exe"}},
        {"H:8080 0.0.1.10 3 a b", Error::None, {"a", "b", "b"}},
        {"H 1.0.0.0 1 a", Error::None, {"a"}},
        // The count must be followed by a blank, and be a number from 1 to the most one page can name.
        {"H:8080 0.0.1.10 2", Error::Usage, {}},
        {"H:8080 0.0.1.10 0 a.exe", Error::Usage, {}},
        {"H:8080 0.0.1.10 x a.exe", Error::Usage, {}},
        {"H:8080 0.0.1.10 -1 a.exe", Error::Usage, {}},
        {"H:8080 0.0.1.10 513 a.exe", Error::Usage, {}},
        {"H:8080 0.0.1.10 4294967297 a.exe", Error::Usage, {}},
        {"H:8080 0.0.1.10", Error::Usage, {}},
        {"", Error::Usage, {}},
        // A missing host or version (two blanks in a row) is too few parameters.
        {" 0.0.1.10 1 a.exe", Error::Usage, {}},
        {"H:8080  1 a.exe", Error::Usage, {}},
        {":8080 0.0.1.10 1 a.exe", Error::BadHost, {}},
        {"H:0 0.0.1.10 1 a.exe", Error::BadHost, {}},
        {"H:99999 0.0.1.10 1 a.exe", Error::BadHost, {}},
        {"user@H:80 0.0.1.10 1 a.exe", Error::BadHost, {}},
        {"H/x 0.0.1.10 1 a.exe", Error::BadHost, {}},
        {"[::1]:8080 0.0.1.10 1 a.exe", Error::None, {"a.exe"}},
        // Names are reduced to a base name; one that is empty then is refused.
        {"H:80 1.0.0.0 2 ../../etc/passwd ..\\Talvora", Error::None, {"passwd", "Talvora"}},
        {"H:80 1.0.0.0 1 /usr/bin/", Error::BadName, {}},
        {"H:80 1.0.0.0 1 ..", Error::BadName, {}},
        {"H:80 1.0.0.0 1 .", Error::BadName, {}},
        {"H:80 1.0.0.0 2 a.exe  b", Error::BadName, {}},
        {"H:80 1.0.0.0 1 ", Error::BadName, {}},
    };
    for (const Case& c : cases) {
        CUpdateInfo info;
        const CUpdateInfo::Result result = CUpdateInfo::Parse(c.parameters, info);
        EXPECT_EQ(result.error, c.error) << '"' << c.parameters << '"';
        if (c.error == Error::None && result.error == Error::None) {
            EXPECT_EQ(info.m_arrFiles, c.files) << c.parameters;
            EXPECT_EQ(info.m_nFileCount, c.files.size()) << c.parameters;
        }
    }
}

TEST(UpdateInfo, RefusalNamesTheTokenAsGiven)
{
    CUpdateInfo info;
    EXPECT_EQ(CUpdateInfo::Parse("H:99999 1.0.0.0 1 a", info).badToken, "H:99999");
    EXPECT_EQ(CUpdateInfo::Parse("H:80 1.0.0.0 2 a ../", info).badToken, "../");
}

TEST(UpdateInfo, AddressesOfTheExample)
{
    CUpdateInfo info;
    ASSERT_EQ(CUpdateInfo::Parse("H:8080 0.0.1.10 2 a.exe b.dll", info).error, Error::None);
    EXPECT_EQ(info.m_strWebURL, "H:8080");
    EXPECT_EQ(info.m_strVersion, "0.0.1.10");
    EXPECT_EQ(info.BasePath(), "H:8080/talvora/0.0.1.10");
    EXPECT_EQ(info.FileURL("a.exe"), "http://H:8080/talvora/0.0.1.10/a.exe");
    EXPECT_EQ(info.FileURL("b.dll"), "http://H:8080/talvora/0.0.1.10/b.dll");
}

TEST(UpdateInfo, NamesAndVersionStayOnePathSegmentOfTheURL)
{
    CUpdateInfo info;
    ASSERT_EQ(CUpdateInfo::Parse("H:80 1/2 1 a?b#c%d", info).error, Error::None);
    EXPECT_EQ(info.FileURL(info.m_arrFiles[0]), "http://H:80/talvora/1%2F2/a%3Fb%23c%25d");
}

TEST(UpdateInfo, SafeBaseNames)
{
    struct Case
    {
        std::string given, base;
    } const cases[] = {
        {"Talvora", "Talvora"},
        {"sub/dir/x.dll", "x.dll"},
        {"C:\\Program Files\\x.exe", "x.exe"},
        {"a..b", "ab"},
        {"....", ""},
        {std::string("a\0b", 3), "ab"},
        {"a\tb\x7f", "ab"},
        {"\xed\x86\xb5.txt", "\xed\x86\xb5.txt"}, // UTF-8 stays
        {".hidden", ".hidden"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CUpdateInfo::SafeBaseName(c.given), c.base) << c.given;
}

TEST(UpdateInfo, FuzzEntryAcceptsAnyBytes)
{
    const std::string inputs[] = {
        "H:80 1.0.0.0 512 a",
        std::string("H:80 1 1 \0/\\..", 14),
        "H:80 1.0.0.0 3 a b/.. ..\\c",
        std::string(300, ' '),
        "\xff\xfe 1 1 x",
    };
    for (const std::string& input : inputs)
        EXPECT_EQ(FuzzUpdateInfo(reinterpret_cast<const std::uint8_t*>(input.data()), input.size()), 0);
}

} // namespace
