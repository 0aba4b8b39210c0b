/*
 * Checks the 64-byte image of CFontInfo: the face name in bytes 0 to 51, then effects, size and
 * colour at offsets 52, 56 and 60. The expected images are spelled out by hand instead of being
 * produced by Encode, so swapped fields or a changed byte order are noticed. Decode followed by
 * Encode must return the same bytes.
 */
#include "common/CFontInfo.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace {

using Bytes = std::array<std::uint8_t, 64>;

// Face bytes of "굴림" followed by zeros up to offset 52, then the three integers little-endian.
Bytes FontImage(std::array<std::uint8_t, 12> tail)
{
    Bytes b{};
    b[0] = 0xB1;
    b[1] = 0xBC;
    b[2] = 0xB8;
    b[3] = 0xB2;
    std::memcpy(b.data() + 52, tail.data(), tail.size());
    return b;
}

TEST(CFontInfo, DefaultRecordEncodesToItsImage)
{
    // The last twelve bytes read as effects 0xBFFFFFF8, size 9 and colour 0.
    const Bytes expected =
        FontImage({0xF8, 0xFF, 0xFF, 0xBF, 0x09, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
    const CFontInfo font;
    EXPECT_EQ(font.Encode(), expected);
    EXPECT_EQ(font.GetFaceName(), "\xB1\xBC\xB8\xB2");
}

TEST(CFontInfo, BoldTwelvePointRedEncodesToItsImage)
{
    const Bytes expected =
        FontImage({0xF9, 0xFF, 0xFF, 0xBF, 0x0C, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00});
    CFontInfo font;
    // Must give 0xBFFFFFF9, which differs from the default record's effects only in the lowest
    // bit.
    font.m_dwEffects = CFontInfo::kEffectsBase | CFontInfo::kBold;
    font.m_nSize = 12;
    font.m_crColor = 0x000000FF;
    EXPECT_EQ(font.Encode(), expected);

    std::uint8_t raw[70];
    // 0xEE does not occur in the expected image, so a byte that Encode leaves out fails the
    // comparison, and a write to byte 64 shows as well.
    std::memset(raw, 0xEE, sizeof raw);
    font.Encode(raw);
    EXPECT_EQ(std::memcmp(raw, expected.data(), 64), 0);
    EXPECT_EQ(raw[64], 0xEE) << "Encode wrote past 64 bytes";
}

TEST(CFontInfo, DecodeGivesEveryFieldBack)
{
    Bytes image{};
    std::memcpy(image.data(), "Nanum Gothic", 12);
    // F6 FF FF FF is -10 in two's complement, so the size has to be read as signed.
    const std::uint8_t tail[12] = {0xFE, 0xFF, 0xFF, 0xBF, 0xF6, 0xFF, 0xFF, 0xFF, 0x33, 0x22, 0x11, 0x00};
    std::memcpy(image.data() + 52, tail, 12);

    CFontInfo font;
    ASSERT_TRUE(font.Decode(image.data(), image.size()));
    EXPECT_EQ(font.GetFaceName(), "Nanum Gothic");
    EXPECT_EQ(font.m_dwEffects, 0xBFFFFFFEu);
    EXPECT_EQ(font.m_nSize, -10);
    EXPECT_EQ(font.m_crColor, 0x00112233u);
    EXPECT_EQ(font.Encode(), image);
}

TEST(CFontInfo, FaceFillingItsFieldReadsBoundedAndTravelsUnchanged)
{
    Bytes image{};
    std::memset(image.data(), 'F', 52); // no NUL before the effects word
    image[52] = 0xF8;
    image[53] = 0xFF;
    image[54] = 0xFF;
    image[55] = 0xBF;

    CFontInfo font;
    ASSERT_TRUE(font.Decode(image.data(), image.size()));
    // Reading up to a NUL would run on into the effects bytes; the field's width has to end the
    // name.
    EXPECT_EQ(font.GetFaceName(), std::string(52, 'F'));
    EXPECT_EQ(font.Encode(), image);
}

TEST(CFontInfo, ShortInputLeavesRecordUnchanged)
{
    const Bytes image{};
    CFontInfo font;
    EXPECT_FALSE(font.Decode(image.data(), 63));
    EXPECT_FALSE(font.Decode(nullptr, 64));
    EXPECT_EQ(font, CFontInfo());
}

TEST(CFontInfo, SetFaceNameKeepsFiftyOneBytesAtACharacterBoundary)
{
    CFontInfo font;
    std::string longFace;
    for (int i = 0; i < 30; ++i) {
        longFace += "\xB1\xBC"; // 60 bytes
    }
    font.SetFaceName("a" + longFace);
    // One byte for 'a' and 25 two-byte characters make 51, which leaves the last of the 52 bytes
    // for the NUL.
    EXPECT_EQ(font.GetFaceName(), "a" + longFace.substr(0, 50));
    font.SetFaceName("Sans");
    EXPECT_EQ(font.GetFaceName(), "Sans");
    EXPECT_EQ(font.m_szFaceName[4], '\0');
    EXPECT_EQ(font.m_szFaceName[51], '\0') << "older face bytes must be cleared";
}

} // namespace
