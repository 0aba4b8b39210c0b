#include "common/Cp949.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct RoundTripCase
{
    const char* utf8;
    std::string cp949;
};

// GoogleTest finds this overload through the namespace of its argument, so it has to stay beside
// the type.
void PrintTo(const RoundTripCase& c, std::ostream* os)
{
    *os << '"' << c.utf8 << '"';
}

class Cp949RoundTrip : public ::testing::TestWithParam<RoundTripCase>
{
};

TEST_P(Cp949RoundTrip, ConvertsBothWays)
{
    const RoundTripCase& c = GetParam();
    EXPECT_EQ(cp949::FromUtf8(c.utf8), c.cp949);
    EXPECT_EQ(cp949::ToUtf8(c.cp949), c.utf8);
    EXPECT_EQ(cp949::FromQString(QString::fromUtf8(c.utf8)), c.cp949);
    EXPECT_EQ(cp949::ToQString(c.cp949), QString::fromUtf8(c.utf8));
}

// The letter after \x63 stands in a literal of its own because 'a' is a hex digit: "\x63a" would
// be read as one escape.
INSTANTIATE_TEST_SUITE_P(Texts, Cp949RoundTrip,
                         ::testing::Values(RoundTripCase{"", ""}, RoundTripCase{"abc 123", "abc 123"},
                                           RoundTripCase{"굴림", "\xB1\xBC\xB8\xB2"},
                                           // An extended (UHC) syllable whose trail byte is ASCII 'c'.
                                           RoundTripCase{"똠a", "\x8C\x63"
                                                                "a"},
                                           RoundTripCase{"가 나", "\xB0\xA1 \xB3\xAA"}));

TEST(Cp949, UnconvertibleOrMalformedUtf8BecomesQuestionMark)
{
    // The four bytes of the emoji give one question mark, not four, and the letters around it
    // survive.
    EXPECT_EQ(cp949::FromUtf8("a\xF0\x9F\x98\x80"
                              "b"),
              "a?b");                                // emoji: not in CP949
    EXPECT_EQ(cp949::FromUtf8("\xE0\xB8\x81"), "?"); // Thai letter
    EXPECT_EQ(cp949::FromUtf8("a\xFF"
                              "b"),
              "a?b");                            // not UTF-8
    EXPECT_EQ(cp949::FromUtf8("\xEA\xB0"), "?"); // truncated sequence at the end
    EXPECT_EQ(cp949::FromUtf8("가\xFF나"), "\xB0\xA1?\xB3\xAA");
}

TEST(Cp949, InvalidBytesBecomeReplacementCharacter)
{
    EXPECT_EQ(cp949::ToUtf8("\x80"
                            "a"),
              "\xEF\xBF\xBD"
              "a");
    EXPECT_EQ(cp949::ToUtf8("a\xB1"), "a\xEF\xBF\xBD"); // lead byte without its trail
    EXPECT_EQ(cp949::ToUtf8("\xFF\xB0\xA1"), "\xEF\xBF\xBD가");
    EXPECT_EQ(cp949::ToUtf8("\xB0 a"), "\xEF\xBF\xBD a"); // a lead byte before a byte that cannot trail
}

TEST(Cp949, AnUnassignedPairIsOneReplacementAndTheTextAfterItStays)
{
    struct Case
    {
        const char* cp949;
        const char* utf8;
    };
    for (const Case& c : {Case{"\xA2\xE8"
                               "A",
                               "\xEF\xBF\xBD"
                               "A"},
                          Case{"x\xA2\xE8"
                               "Ay",
                               "x\xEF\xBF\xBD"
                               "Ay"},
                          Case{"\xA2\xE8", "\xEF\xBF\xBD"}, Case{"\xC9\xA1z", "\xEF\xBF\xBDz"},
                          Case{"\xB0\xA1\xA2\xE8\xB3\xAA", "가\xEF\xBF\xBD나"}}) {
        SCOPED_TRACE(c.cp949);
        EXPECT_EQ(cp949::ToUtf8(c.cp949), c.utf8);
    }
}

TEST(Cp949, LongTextConvertsWhole)
{
    // Each round adds 3 bytes of CP949 and 4 of UTF-8, so the texts reach 3000 and 4000 bytes and
    // would expose a fixed buffer or a block ending inside a character.
    std::string cp;
    std::string utf8;
    for (int i = 0; i < 1000; ++i) {
        cp += "\xB1\xBC"
              "x";
        utf8 += "굴x";
    }
    EXPECT_EQ(cp949::ToUtf8(cp), utf8);
    EXPECT_EQ(cp949::FromUtf8(utf8), cp);
}

struct CutCase
{
    std::string text;
    std::size_t maxBytes;
    // Length in bytes of the longest run of whole characters that fits: "a\xB1\xBC" with a limit
    // of 2 gives 1, as the pair would end at byte 3.
    std::size_t expected;
};

void PrintTo(const CutCase& c, std::ostream* os)
{
    *os << ::testing::PrintToString(c.text) << " max " << c.maxBytes;
}

class Cp949Cut : public ::testing::TestWithParam<CutCase>
{
};

TEST_P(Cp949Cut, NeverSplitsADoubleByteCharacter)
{
    const CutCase& c = GetParam();
    EXPECT_EQ(cp949::CutLength(c.text, c.maxBytes), c.expected);
    EXPECT_EQ(cp949::Cut(c.text, c.maxBytes), c.text.substr(0, c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, Cp949Cut,
    ::testing::Values(CutCase{"\xB1\xBC\xB8\xB2", 4, 4}, CutCase{"\xB1\xBC\xB8\xB2", 3, 2},
                      CutCase{"\xB1\xBC\xB8\xB2", 1, 0}, CutCase{"\xB1\xBC\xB8\xB2", 0, 0},
                      CutCase{"a\xB1\xBC", 2, 1}, CutCase{"a\xB1\xBC", 3, 3}, CutCase{"ab", 5, 2},
                      CutCase{"\xB0\xA1"
                              "a\xB3\xAA",
                              4, 3},
                      CutCase{"\xB0\xA1"
                              "a\xB3\xAA",
                              3, 3},
                      // The trail byte 0x63 of this syllable must not be taken for a character.
                      CutCase{"\x8C\x63\x8C\x63", 3, 2}, CutCase{"\x8C\x63", 1, 0}));

TEST(Cp949Field, FullWidthFieldReadsBoundedByItsWidth)
{
    // The two arrays lie next to each other, so reading past the full id would pick up the address
    // behind it.
    struct
    {
        char id[20];
        char ip[16];
    } record;
    std::memcpy(record.id, "ABCDEFGHIJKLMNOPQRST", 20); // no NUL
    std::memcpy(record.ip, "10.0.0.1\0\0\0\0\0\0\0\0", 16);
    EXPECT_EQ(cp949::FieldText(record.id), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(cp949::FieldText(record.ip), "10.0.0.1");
}

TEST(Cp949Field, SetFieldKeepsANulAndCutsAtACharacterBoundary)
{
    char field[6];
    std::memset(field, 'x', sizeof field);
    cp949::SetField(field, "abcdefgh");
    EXPECT_EQ(std::string(field, 6), std::string("abcde\0", 6));

    cp949::SetField(field, "a\xB1\xBC\xB8\xB2"); // 5 bytes fit exactly
    EXPECT_EQ(std::string(field, 6), std::string("a\xB1\xBC\xB8\xB2\0", 6));

    // Five bytes are usable, but the fifth would be the lone lead byte B8, so four are kept and
    // the rest of the field is zeroed.
    cp949::SetField(field, "ab\xB1\xBC\xB8\xB2"); // the second syllable would be split
    EXPECT_EQ(std::string(field, 6), std::string("ab\xB1\xBC\0\0", 6));

    cp949::SetField(field, std::string_view("a\0b", 3));
    EXPECT_EQ(cp949::FieldText(field), "a");
}

} // namespace
