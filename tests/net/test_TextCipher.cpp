/*
 * Holds CTextCipher, and the SHA-1, HMAC and DES code below it, to the results Crypto++ gives for
 * the same input. Salting makes two encryptions of one text differ, so byte comparisons take the
 * salt from the library's output and hand it to EncryptWithSalt, while texts under a salt of our
 * own are judged by deciphering them. The remaining tests pin what callers lean on: the length of
 * the result, an empty string for input that cannot be deciphered, the cut of long passphrases and
 * the passphrase taken from the settings.
 */
#include "net/CTextCipher.h"
#include "net/CTextCipherDes.h"
#include "net/CTextCipherHash.h"

#include <crypto++/default.h>
#include <crypto++/des.h>
#include <crypto++/filters.h>
#include <crypto++/hex.h>
#include <crypto++/hmac.h>
#include <crypto++/modes.h>
#include <crypto++/sha.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace {

// Has to equal the settings store's default, which the last test compares it with, and the golden
// text was made under it: a new value here breaks both tests.
constexpr const char* kPassphrase = "TalvoraNimbraK";

bool IsUpperHex(const std::string& s)
{
    return s.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

std::string AllBytesButNul()
{
    std::string s;
    // An int, because a char would stay below 256 and the loop would not end. The result has 255
    // bytes, more than the 219 that fit a 512-digit field.
    for (int c = 1; c < 256; ++c)
        s.push_back(static_cast<char>(c));
    return s;
}

// What the general library makes of text in the peers' format.
std::string LibraryEncrypt(const std::string& passphrase, const std::string& text)
{
    using namespace CryptoPP;
    std::string hex;
    // Passing true pumps the whole text through before the constructor returns, so hex is complete
    // on the next line. Each filter owns the one attached to it; nothing needs deleting.
    StringSource(text, true,
                 new LegacyEncryptorWithMAC(reinterpret_cast<const byte*>(passphrase.data()),
                                            passphrase.size(), new HexEncoder(new StringSink(hex), true)));
    return hex;
}

std::string LibraryDecrypt(const std::string& passphrase, const std::string& hex)
{
    using namespace CryptoPP;
    std::string plain;
    try {
        StringSource(
            hex, true,
            new HexDecoder(new LegacyDecryptorWithMAC(reinterpret_cast<const byte*>(passphrase.data()),
                                                      passphrase.size(), new StringSink(plain))));
    } catch (const std::exception&) {
        // Must differ from the expected texts: with an empty string here, a refusal would pass for
        // success in the empty text case.
        return "<refused>";
    }
    return plain;
}

// Reads the salt from the front of a hex text, two digits to a byte: "1A2B..." gives 0x1A, then
// 0x2B. A text too short for the whole salt makes substr or std::stoi throw.
CTextCipher::Salt SaltOf(const std::string& hex)
{
    CTextCipher::Salt salt;
    for (std::size_t i = 0; i < salt.size(); ++i)
        salt[i] = static_cast<std::uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
    return salt;
}

std::string RandomBytes(std::mt19937& random, std::size_t size)
{
    std::string s(size, '\0');
    for (char& c : s)
        c = static_cast<char>(random());
    return s;
}

} // namespace

// Every byte on the wire is the peers' format: for the salt the general library picked, our text is
// the same, and each side reads the other's.
TEST(TextCipher, BytesMatchTheGeneralLibrary)
{
    struct Case
    {
        const char* name;
        std::string passphrase;
        std::string text;
    };
    // Some lengths aim at the padding. Deciphered, a message is an 8-byte check block, the text
    // and a 20-byte MAC, padded with 1 to 8 bytes. Four characters make 8 + 4 + 20 = 32, already
    // whole blocks, so a full block of padding follows; 219 make 247 and need a single byte.
    const Case cases[] = {
        {"empty text", kPassphrase, ""},
        {"short line", kPassphrase, "ping 1"},
        {"CP949 Korean", kPassphrase, "\xBE\xC8\xB3\xE7\xC7\xCF\xBC\xBC\xBF\xE4"},
        {"text fills the padding block", kPassphrase, std::string(4, 'p')},
        {"every byte value", kPassphrase, AllBytesButNul()},
        {"longest one message holds", kPassphrase, std::string(219, 'a')},
        {"long passphrase, many hash blocks", std::string(CTextCipher::kMaxPassphrase, 'K'), "x"},
        {"passphrase of one block less the counter", std::string(54, 'k'), "y"},
        {"empty passphrase", "", "z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CTextCipher cipher(c.passphrase);
        const std::string theirs = LibraryEncrypt(c.passphrase, c.text);
        EXPECT_EQ(cipher.EncryptWithSalt(c.text, SaltOf(theirs)), theirs);
        EXPECT_EQ(cipher.Decrypt(theirs), c.text);
        // Encrypt picks its own salt, so its output cannot be compared directly; the proof is that
        // the library deciphers it and accepts the MAC.
        EXPECT_EQ(LibraryDecrypt(c.passphrase, cipher.Encrypt(c.text)), c.text);
    }
}

TEST(TextCipher, GoldenImage)
{
    // Made once by the general library; the salt it picked is the first 8 bytes.
    const std::string golden =
        "E8E3191026F620FFA986752BB5F5111F5B68B55CECA9237E935E2AFD0FEA5953EB9A4DA482482D5D"
        "792EFB4EEC3CE0E2";
    const CTextCipher cipher(kPassphrase);
    EXPECT_EQ(cipher.EncryptWithSalt("\xBE\xC8\xB3\xE7 ping", SaltOf(golden)), golden);
    EXPECT_EQ(cipher.Decrypt(golden), "\xBE\xC8\xB3\xE7 ping");
}

// The hashing under the cipher gives SHA-1's bits on both block functions, at every length around
// the block and padding edges.
TEST(TextCipherHash, DigestsMatchTheGeneralLibrary)
{
    std::mt19937 random(7);
    // SHA-1 appends a 0x80 byte and an 8-byte length, so 55 bytes just fill one 64-byte block (55
    // + 1 + 8) while 56 spill into a second; 119 and 120 are the same edge one block later.
    for (std::size_t size : {0, 1, 19, 55, 56, 57, 63, 64, 65, 119, 120, 128, 300}) {
        SCOPED_TRACE(size);
        const std::string data = RandomBytes(random, size);
        std::string expected(CryptoPP::SHA1::DIGESTSIZE, '\0');
        CryptoPP::SHA1().CalculateDigest(reinterpret_cast<CryptoPP::byte*>(expected.data()),
                                         reinterpret_cast<const CryptoPP::byte*>(data.data()), data.size());
        textcipher::CSha1 whole, parts;
        whole.Update(data);
        // 64 is no multiple of 13, so pieces straddle the block edge: the fifth covers bytes 52 to
        // 64, and byte 64 must be carried into the next block.
        for (std::size_t at = 0; at < size; at += 13)
            parts.Update(std::string_view(data).substr(at, 13));
        const textcipher::Digest a = whole.Final(), b = parts.Final();
        EXPECT_EQ(std::string(a.begin(), a.end()), expected);
        EXPECT_EQ(std::string(b.begin(), b.end()), expected);

        // Key lengths run from 0 to 65; only 65 exceeds the 64-byte block, the case where HMAC
        // hashes the key before use.
        const std::string key = RandomBytes(random, size % 80);
        std::string mac(CryptoPP::SHA1::DIGESTSIZE, '\0');
        CryptoPP::HMAC<CryptoPP::SHA1>(reinterpret_cast<const CryptoPP::byte*>(key.data()), key.size())
            .CalculateDigest(reinterpret_cast<CryptoPP::byte*>(mac.data()),
                             reinterpret_cast<const CryptoPP::byte*>(data.data()), data.size());
        const textcipher::Digest ours = textcipher::HmacSha1(key, data);
        EXPECT_EQ(std::string(ours.begin(), ours.end()), mac);
    }
}

TEST(TextCipherDes, StandardExampleAndTheGeneralLibrarysCbc)
{
    EXPECT_EQ(textcipher::CDesEde2Cbc::EncryptBlock(0x133457799BBCDFF1, 0x0123456789ABCDEF),
              0x85E813540F0AB405u);

    std::mt19937 random(5);
    for (std::size_t blocks : {1, 2, 7, 33}) {
        SCOPED_TRACE(blocks);
        const std::string key = RandomBytes(random, 16), iv = RandomBytes(random, 8);
        const std::string plain = RandomBytes(random, 8 * blocks);
        const auto* k = reinterpret_cast<const std::uint8_t*>(key.data());
        const auto* v = reinterpret_cast<const std::uint8_t*>(iv.data());
        std::string theirs = plain;
        auto* t = reinterpret_cast<CryptoPP::byte*>(theirs.data());
        CryptoPP::CBC_Mode<CryptoPP::DES_EDE2>::Encryption(k, 16, v).ProcessData(t, t, theirs.size());
        std::string ours = plain;
        auto* o = reinterpret_cast<std::uint8_t*>(ours.data());
        const textcipher::CDesEde2Cbc des(k, v);
        des.Encrypt(o, ours.size());
        EXPECT_EQ(ours, theirs);
        // Same object as above, so Decrypt has to begin from the IV given at construction; a
        // chaining value left over from Encrypt would spoil the first block.
        des.Decrypt(o, ours.size());
        EXPECT_EQ(ours, plain);
    }
}

TEST(TextCipherHash, BlockFunctionsAgree)
{
    // Without this check the accelerated functions would run instructions the CPU lacks and end
    // the whole test program.
    if (!textcipher::HasShaInstructions())
        GTEST_SKIP() << "this CPU has no SHA instructions";
    std::mt19937 random(11);
    for (int i = 0; i < 200; ++i) {
        textcipher::State state;
        for (auto& word : state)
            word = static_cast<std::uint32_t>(random());
        textcipher::Block block;
        for (auto& byte : block)
            byte = static_cast<std::uint8_t>(random());
        textcipher::State portable = state, accelerated = state;
        textcipher::CompressPortable(portable, block);
        textcipher::CompressAccelerated(accelerated, block);
        ASSERT_EQ(portable, accelerated) << "block " << i;
    }
    for (int rounds : {1, 2, 199}) {
        textcipher::MashState digests;
        for (auto& word : digests)
            word = static_cast<std::uint32_t>(random());
        textcipher::MashState portable = digests, accelerated = digests;
        textcipher::MashRoundsPortable(portable, rounds);
        textcipher::MashRoundsAccelerated(accelerated, rounds);
        EXPECT_EQ(portable, accelerated) << rounds << " rounds";
    }
}

TEST(TextCipher, RoundTripGivesTheTextBack)
{
    struct Case
    {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"ASCII", "Hello, are you there?"},
        {"CP949 Korean", "\xBE\xC8\xB3\xE7\xC7\xCF\xBC\xBC\xBF\xE4 :)"},
        {"every byte value", AllBytesButNul()},
        {"longest one message holds", std::string(219, 'a')},
    };
    const CTextCipher cipher(kPassphrase);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string hex = cipher.Encrypt(c.text);
        EXPECT_EQ(hex.size(), CTextCipher::HexLength(c.text.size()));
        EXPECT_EQ(hex.size() % 2, 0u);
        EXPECT_TRUE(IsUpperHex(hex)) << hex;
        EXPECT_EQ(cipher.Decrypt(hex), c.text);
    }
}

TEST(TextCipher, EncipheringIsSalted)
{
    const CTextCipher cipher(kPassphrase);
    const std::string a = cipher.Encrypt("same text");
    const std::string b = cipher.Encrypt("same text");
    EXPECT_NE(a, b);
    EXPECT_EQ(cipher.Decrypt(a), "same text");
    EXPECT_EQ(cipher.Decrypt(b), "same text");
}

TEST(TextCipher, LowerCaseHexIsAccepted)
{
    const CTextCipher cipher(kPassphrase);
    std::string hex = cipher.Encrypt("abc");
    for (char& c : hex)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(cipher.Decrypt(hex), "abc");
}

// Decrypt answers each of these with an empty string, which is also what a genuine empty text
// deciphers to, so a caller cannot tell the two apart by the result.
TEST(TextCipher, UndecipherableTextsGiveEmpty)
{
    const CTextCipher cipher(kPassphrase);
    const std::string good = cipher.Encrypt("a text of some length for cutting");
    std::string tampered = good;
    // Picks a digit that surely differs from the one there. It lies in the last cipher block,
    // which holds the end of the MAC and the padding: 8 + 33 + 20 = 61 bytes, padded to 64.
    tampered[tampered.size() - 3] = tampered[tampered.size() - 3] == '0' ? '1' : '0';

    // The format of the library's current default classes (AES), which no peer reads.
    std::string aes;
    CryptoPP::StringSource(std::string("abc"), true,
                           new CryptoPP::DefaultEncryptorWithMAC(
                               kPassphrase, new CryptoPP::HexEncoder(new CryptoPP::StringSink(aes))));

    struct Case
    {
        const char* name;
        std::string hex;
    };
    // The cuts fail for different reasons: an odd digit leaves half a byte, one byte less leaves a
    // broken 8-byte block, and 32 digits keep the salt and the check block but neither text nor
    // MAC.
    const Case cases[] = {
        {"empty", ""},
        {"not hex", "ZZ"},
        {"odd length", good.substr(0, good.size() - 1)},
        {"stray character", good.substr(0, 10) + " " + good.substr(10)},
        {"cut by one byte", good.substr(0, good.size() - 2)},
        {"cut to the salt", good.substr(0, 32)},
        {"MAC changed", tampered},
        {"other passphrase", CTextCipher("SomeOtherWords").Encrypt("a text")},
        {"AES format", aes},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cipher.Decrypt(c.hex), "") << c.name;
}

TEST(TextCipher, HexLengthTellsWhatFitsA512CharacterField)
{
    // With the 8-byte salt in front, 219 bytes give 8 + 248 = 256 bytes, or 512 digits. One more
    // makes 248 before padding, so a full block is added and the result is 528. For 19 it is 8 +
    // 48 = 56 bytes, 112 digits.
    EXPECT_LE(CTextCipher::HexLength(219), 512u);
    EXPECT_GT(CTextCipher::HexLength(220), 512u);
    EXPECT_EQ(CTextCipher::HexLength(19), 112u) << "a log-in password";

    const CTextCipher cipher(kPassphrase);
    EXPECT_LE(cipher.Encrypt(std::string(219, '\xB0')).size(), 512u);
    EXPECT_GT(cipher.Encrypt(std::string(220, '\xB0')).size(), 512u);
}

TEST(TextCipher, PassphraseIsHeldToItsBuffer)
{
    const std::string longer(300, 'K');
    const CTextCipher cut(longer);
    const CTextCipher exact(longer.substr(0, CTextCipher::kMaxPassphrase));
    // Shows that the limit is no lower than kMaxPassphrase: if it were, this passphrase would be
    // cut to the same key and decipher the text.
    const CTextCipher shorter(longer.substr(0, CTextCipher::kMaxPassphrase - 1));
    const std::string hex = cut.Encrypt("x");
    EXPECT_EQ(exact.Decrypt(hex), "x");
    EXPECT_EQ(shorter.Decrypt(hex), "");
}

TEST(TextCipher, DefaultFormUsesTheConfiguredPassphrase)
{
    // A fresh, empty settings folder: the store's default applies.
    std::string dir = (std::filesystem::temp_directory_path() / "talvora-cipher-XXXXXX").string();
    // mkdtemp writes the real name over the X's in dir, so dir is usable only after it. The
    // variable must be set before CTextCipher() is built, or the user's own settings could decide
    // the passphrase.
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    const std::string hex = CTextCipher().Encrypt("from settings");
    EXPECT_EQ(CTextCipher(kPassphrase).Decrypt(hex), "from settings");
    std::filesystem::remove_all(dir);
}
