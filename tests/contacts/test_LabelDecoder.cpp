// The table decoder of row labels must give exactly what the system converter gives, for every
// character, every broken pair and texts that mix them.
#include "common/Cp949.h"
#include "contacts/CLabelDecoder.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LabelDecoder, EveryOneAndTwoByteTextMatchesTheConverter)
{
    for (unsigned first = 0; first < 256; ++first) {
        const std::string one(1, static_cast<char>(first));
        ASSERT_EQ(CLabelDecoder::ToQString(one), cp949::ToQString(one)) << first;
        for (unsigned second = 0; second < 256; ++second) {
            const std::string two = one + static_cast<char>(second);
            ASSERT_EQ(CLabelDecoder::ToQString(two), cp949::ToQString(two)) << first << ' ' << second;
        }
    }
}

TEST(LabelDecoder, MixedTextsMatchTheConverter)
{
    // Lead bytes next to each other, lone leads at the ends, bytes that are never characters,
    // NULs and ASCII trails: each way of resynchronising after a broken pair.
    const std::string fixed[] = {
        "",
        "\xB0\xA1\xB0",
        "\xB0\xB0\xA1",
        "\x80\xFF\xC9\xFE\xFE",
        std::string("a\0\xB0\0", 4),
        "\x81\x41\x81",
        "H\xA2\xE8\x9A", // a pair after which the converter drops a byte
        "\xC7\xD1\xB1\xDB \xB1\xD7\xB7\xEC (3)",
    };
    for (const std::string& text : fixed)
        EXPECT_EQ(CLabelDecoder::ToQString(text), cp949::ToQString(text));
    QRandomGenerator rng(20);
    for (int n = 0; n < 100000; ++n) {
        std::string text;
        for (int k = static_cast<int>(rng.bounded(12)); k > 0; --k)
            text += static_cast<char>(rng.bounded(4) == 0 ? rng.bounded(0x80) : 0x80 + rng.bounded(0x80));
        ASSERT_EQ(CLabelDecoder::ToQString(text), cp949::ToQString(text))
            << n << " " << QByteArray::fromStdString(text).toHex().toStdString();
    }
}

} // namespace
