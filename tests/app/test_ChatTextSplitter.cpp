#include "app/CChatTextSplitter.h"

#include "common/Cp949.h"
#include "net/CTextCipher.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// "가" in CP949: a double-byte character.
const std::string kGa = "\xB0\xA1";

std::string Repeat(const std::string& unit, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += unit;
    return text;
}

TEST(ChatTextSplitter, LongestPlainTextFitsTheCipherFieldExactly)
{
    EXPECT_EQ(CChatTextSplitter::MaxPlainBytes(), 219u);
    // The arithmetic is checked against the cipher itself.
    const CTextCipher cipher("passphrase");
    EXPECT_LE(cipher.Encrypt(std::string(219, 'a')).size(), 512u);
    EXPECT_GT(cipher.Encrypt(std::string(220, 'a')).size(), 512u);
}

struct SplitCase
{
    const char* name;
    std::string text;
    // Expected byte count of each piece in order; the empty text still expects one piece of length
    // 0, not an empty list.
    std::vector<std::size_t> lengths;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChatTextSplitterCases : public testing::TestWithParam<SplitCase>
{
};

TEST_P(ChatTextSplitterCases, PartsAreConsecutiveWholeCharactersWithinTheLimit)
{
    const SplitCase& c = GetParam();
    const std::vector<std::string> parts = CChatTextSplitter::Split(c.text);
    std::vector<std::size_t> lengths;
    std::string joined;
    for (const std::string& part : parts) {
        lengths.push_back(part.size());
        joined += part;
        // A part that split a character would not convert back cleanly.
        EXPECT_EQ(cp949::ToUtf8(part).find("\xEF\xBF\xBD"), std::string::npos) << c.name;
    }
    EXPECT_EQ(lengths, c.lengths) << c.name;
    EXPECT_EQ(joined, c.text) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Texts, ChatTextSplitterCases,
                         testing::Values(SplitCase{"empty", "", {0}}, SplitCase{"short", "hello", {5}},
                                         SplitCase{"exactly one field", std::string(219, 'x'), {219}},
                                         SplitCase{"one byte over", std::string(220, 'x'), {219, 1}},
                                         // 110 double-byte characters: 219 would end inside the 110th.
                                         SplitCase{"korean", Repeat(kGa, 110), {218, 2}},
                                         // One ASCII byte first: the even cut falls on a character boundary.
                                         SplitCase{"korean after ascii", "a" + Repeat(kGa, 110), {219, 2}},
                                         SplitCase{"three parts", Repeat(kGa, 300), {218, 218, 164}}),
                         [](const testing::TestParamInfo<SplitCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == ' ')
                                     ch = '_';
                             return name;
                         });

} // namespace
