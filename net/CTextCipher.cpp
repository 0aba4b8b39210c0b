#include "net/CTextCipher.h"

#include "common/CRegSettings.h"
#include "net/CTextCipherDes.h"
#include "net/CTextCipherHash.h"

#include <algorithm>
#include <cstring>
#include <ctime>

// The format: 8 salt bytes, then DES-EDE2 in CBC mode with PKCS padding over 8 key-check bytes,
// the text and its HMAC-SHA-1. Key and IV are mashed from passphrase and salt; the key check is
// the start of SHA-1(passphrase, salt); the MAC key is a one-round mash of the passphrase. Hashing
// and cipher are our own (CTextCipherHash.h, CTextCipherDes.h): done through a general library,
// with its per-message key set-up, they cost more than the rest of a message's way between two
// clients.

namespace {

using textcipher::CSha1;

constexpr std::size_t kBlock = 8;
constexpr std::size_t kMacSize = 20;

const std::string& ConfiguredPassphrase()
{
    // Set on the first call, so a later change to the setting needs a restart to take effect.
    static const std::string passphrase = CRegSettings().GetString(reg::kCipherPassphrase).toStdString();
    return passphrase;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The bytes of an even-length hex text; false when a character is not a hex digit.
bool FromHex(std::string_view hex, std::string& bytes)
{
    if (hex.size() % 2 != 0)
        return false;
    bytes.resize(hex.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int high = HexValue(hex[2 * i]), low = HexValue(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes[i] = static_cast<char>(high << 4 | low);
    }
    return true;
}

void AppendHex(std::string& hex, const std::uint8_t* bytes, std::size_t size)
{
    static const char kDigits[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < size; ++i) {
        hex.push_back(kDigits[bytes[i] >> 4]);
        hex.push_back(kDigits[bytes[i] & 15]);
    }
}

std::string_view View(const std::uint8_t* bytes, std::size_t size)
{
    return {reinterpret_cast<const char*>(bytes), size};
}

// A new salt per text: SHA-1 of the passphrase, the time and the process's CPU clock.
CTextCipher::Salt NewSalt(std::string_view passphrase)
{
    const std::time_t now = std::time(nullptr);
    const std::clock_t cpu = std::clock();
    CSha1 h;
    h.Update(passphrase);
    h.Update(&now, sizeof now);
    h.Update(&cpu, sizeof cpu);
    const textcipher::Digest d = h.Final();
    CTextCipher::Salt salt;
    std::copy_n(d.begin(), salt.size(), salt.begin());
    return salt;
}

textcipher::Digest KeyCheck(std::string_view passphrase, std::string_view salt)
{
    CSha1 h;
    h.Update(passphrase);
    h.Update(salt);
    return h.Final();
}

textcipher::Digest Mac(std::string_view passphrase, std::string_view text)
{
    const auto key = textcipher::MashMacKey(passphrase);
    return textcipher::HmacSha1(View(key.data(), key.size()), text);
}

} // namespace

CTextCipher::CTextCipher() : CTextCipher(ConfiguredPassphrase())
{}

CTextCipher::CTextCipher(std::string_view passphrase)
    : m_passphrase(passphrase.substr(0, std::min(passphrase.size(), kMaxPassphrase)))
{}

CTextCipher::~CTextCipher() = default;

std::string CTextCipher::Encrypt(std::string_view text) const
{
    return EncryptWithSalt(text, NewSalt(m_passphrase));
}

std::string CTextCipher::EncryptWithSalt(std::string_view text, const Salt& salt) const
{
    const std::string_view saltBytes = View(salt.data(), salt.size());
    const std::size_t sealed = kBlock + text.size() + kMacSize;
    const std::size_t padding = kBlock - sealed % kBlock;
    std::string plain;
    plain.reserve(sealed + padding);
    const textcipher::Digest check = KeyCheck(m_passphrase, saltBytes);
    plain.append(View(check.data(), kBlock));
    plain.append(text);
    const textcipher::Digest mac = Mac(m_passphrase, text);
    plain.append(View(mac.data(), mac.size()));
    plain.append(padding, static_cast<char>(padding));

    const auto keyIV = textcipher::MashKeyIV(m_passphrase, saltBytes);
    auto* bytes = reinterpret_cast<std::uint8_t*>(plain.data());
    textcipher::CDesEde2Cbc(keyIV.data(), keyIV.data() + 16).Encrypt(bytes, plain.size());
    std::string hex;
    hex.reserve(2 * (salt.size() + plain.size()));
    AppendHex(hex, salt.data(), salt.size());
    AppendHex(hex, bytes, plain.size());
    return hex;
}

std::string CTextCipher::Decrypt(std::string_view hex) const
{
    std::string bytes;
    // A cut text, or one without a whole block after the key check, is malformed.
    if (!FromHex(hex, bytes) || bytes.size() < kBlock + 2 * kBlock || (bytes.size() - kBlock) % kBlock != 0)
        return {};
    const std::string_view salt = std::string_view(bytes).substr(0, kBlock);
    std::string plain = bytes.substr(kBlock);
    const auto keyIV = textcipher::MashKeyIV(m_passphrase, salt);
    auto* data = reinterpret_cast<std::uint8_t*>(plain.data());
    textcipher::CDesEde2Cbc(keyIV.data(), keyIV.data() + 16).Decrypt(data, plain.size());
    const textcipher::Digest check = KeyCheck(m_passphrase, salt);
    if (std::memcmp(plain.data(), check.data(), kBlock) != 0)
        return {};
    const std::size_t padding = data[plain.size() - 1];
    if (padding < 1 || padding > kBlock ||
        std::any_of(plain.end() - static_cast<std::ptrdiff_t>(padding), plain.end(),
                    [padding](char c) { return static_cast<std::uint8_t>(c) != padding; }))
        return {};
    const std::size_t sealed = plain.size() - padding;
    if (sealed < kBlock + kMacSize)
        return {};
    const std::string_view text = std::string_view(plain).substr(kBlock, sealed - kBlock - kMacSize);
    const textcipher::Digest mac = Mac(m_passphrase, text);
    if (std::memcmp(mac.data(), plain.data() + sealed - kMacSize, kMacSize) != 0)
        return {};
    return std::string(text);
}
