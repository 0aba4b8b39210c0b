#include "common/CEbsCopyDataInfo.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(EbsCopyDataInfo, GoldenBytes)
{
    EXPECT_EQ(CEbsCopyDataInfo::End().Encode(), "e\0\0\0"s);
    const CEbsCopyDataInfo fragment{CEbsCopyDataInfo::kFragment, 1, std::string(0x0102, 'x')};
    const std::string bytes = fragment.Encode();
    ASSERT_EQ(bytes.size(), 4u + 0x0102u);
    EXPECT_EQ(bytes.substr(0, 4), "f\x01\x01\x02"s); // length big-endian
}

TEST(EbsCopyDataInfo, DecodeShortAndOverlongRecords)
{
    EXPECT_FALSE(CEbsCopyDataInfo::Decode("e\0\0"s));
    // An 'e' with a flag and a payload is still an 'e'.
    const auto end = CEbsCopyDataInfo::Decode("e\x07\x00\x02zz"s);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->command, 'e');
    EXPECT_EQ(end->flag, 7);
    EXPECT_EQ(end->payload, "zz");
    // A length beyond the data is cut to what the data holds.
    const auto cut = CEbsCopyDataInfo::Decode("f\x00\x00\x09"
                                              "ab"s);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->payload, "ab");
}

TEST(EbsCopyDataInfo, ReaderSplitsTheStreamIntoRecords)
{
    CEbsCopyDataReader reader;
    const std::string stream = CEbsCopyDataInfo{'f', 1, "ab"}.Encode() +
                               CEbsCopyDataInfo{'f', 0, "cd"}.Encode() + CEbsCopyDataInfo::End().Encode();
    // Byte by byte: a record comes out only once its last byte is in.
    std::string seen;
    for (const char c : stream) {
        reader.Append(std::string_view(&c, 1));
        while (auto record = reader.Next())
            seen += static_cast<char>(record->command) + record->payload + ";";
    }
    EXPECT_EQ(seen, "fab;fcd;e;");
}

TEST(EbsCopyDataInfo, ServerNameLivesInTheRuntimeFolder)
{
    qputenv("XDG_RUNTIME_DIR", "/run/user/1000");
    EXPECT_EQ(EbsMessengerServerName(1180), QStringLiteral("/run/user/1000/talvora-messenger-1180"));
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(EbsMessengerServerName(7), QStringLiteral("talvora-messenger-7"));
}

} // namespace
