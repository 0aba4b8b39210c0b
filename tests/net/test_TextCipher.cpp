/*
 * Checks that CTextCipher turns text into upper-case hex and back, and that Decrypt answers with
 * an empty string when it can't read its input. Ciphers built from the same passphrase must read
 * each other's output, and ones built from different passphrases must not. HexLength is compared
 * with the size of real output, so that it can tell beforehand whether a text fits a field. The
 * last test builds a cipher with no passphrase given and so depends on the settings store.
 */
#include "net/CTextCipher.h"

#include <crypto++/default.h>
#include <crypto++/filters.h>
#include <crypto++/hex.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Has to equal the default in the settings store, because the last test decrypts with it what a
// default-built cipher produced.
constexpr const char* kPassphrase = "TalvoraNimbraK";

bool IsUpperHex(const std::string& s)
{
    return s.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

std::string AllBytesButNul()
{
    std::string s;
    // The counter is an int because an unsigned char could never reach 256 and the loop would not
    // end. It starts at 1 to leave out NUL.
    for (int c = 1; c < 256; ++c)
        s.push_back(static_cast<char>(c));
    return s;
}

} // namespace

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
    // The same text under the same passphrase must differ from call to call, so ciphertexts can't
    // be compared to find out whether two texts are equal.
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

TEST(TextCipher, UndecipherableTextsGiveEmpty)
{
    const CTextCipher cipher(kPassphrase);
    const std::string good = cipher.Encrypt("a text of some length for cutting");
    std::string tampered = good;
    // Changes the low hex digit of the last byte but one. A '0' becomes '1' and every other digit
    // becomes '0', so the text is sure to differ while staying valid hex of the same length.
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
    // Each byte takes two hex digits, so 512 characters carry 256 bytes. 219 text bytes are the
    // most that fit, and one more goes over.
    EXPECT_LE(CTextCipher::HexLength(219), 512u);
    EXPECT_GT(CTextCipher::HexLength(220), 512u);
    EXPECT_EQ(CTextCipher::HexLength(19), 112u) << "a log-in password";

    const CTextCipher cipher(kPassphrase);
    EXPECT_LE(cipher.Encrypt(std::string(219, '\xB0')).size(), 512u);
    EXPECT_GT(cipher.Encrypt(std::string(220, '\xB0')).size(), 512u);
}

TEST(TextCipher, PassphraseIsHeldToItsBuffer)
{
    // 300 has to stay above kMaxPassphrase, or nothing would be cut. The cipher one character
    // shorter shows that the last character kept still counts.
    const std::string longer(300, 'K');
    const CTextCipher cut(longer);
    const CTextCipher exact(longer.substr(0, CTextCipher::kMaxPassphrase));
    const CTextCipher shorter(longer.substr(0, CTextCipher::kMaxPassphrase - 1));
    const std::string hex = cut.Encrypt("x");
    EXPECT_EQ(exact.Decrypt(hex), "x");
    EXPECT_EQ(shorter.Decrypt(hex), "");
}

TEST(TextCipher, DefaultFormUsesTheConfiguredPassphrase)
{
    // A fresh, empty settings folder: the store's default applies.
    std::string dir = (std::filesystem::temp_directory_path() / "talvora-cipher-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in place, so it needs the string's own writable
    // buffer.
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    const std::string hex = CTextCipher().Encrypt("from settings");
    EXPECT_EQ(CTextCipher(kPassphrase).Decrypt(hex), "from settings");
    std::filesystem::remove_all(dir);
}
