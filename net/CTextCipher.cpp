/*
 * Runs a text through a Crypto++ filter chain with a passphrase cut to length at construction:
 * Encrypt enciphers then hex-encodes, Decrypt does the reverse. The pump-all flag pushes the whole
 * input through inside the StringSource constructor. Library exceptions end here as an empty
 * result.
 */
#include "net/CTextCipher.h"

#include "common/CRegSettings.h"

#include <crypto++/default.h>
#include <crypto++/filters.h>
#include <crypto++/hex.h>

#include <algorithm>
#include <exception>

namespace {

const std::string& ConfiguredPassphrase()
{
    // Set on the first call, so a later change to the setting needs a restart to take effect.
    static const std::string passphrase = CRegSettings().GetString(reg::kCipherPassphrase).toStdString();
    return passphrase;
}

bool IsHexText(std::string_view text)
{
    return text.size() % 2 == 0 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
           });
}

const CryptoPP::byte* Bytes(std::string_view text)
{
    // An empty view may carry a null pointer, so the library gets a valid address with length 0.
    static const char empty = 0;
    return reinterpret_cast<const CryptoPP::byte*>(text.empty() ? &empty : text.data());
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
    using namespace CryptoPP;
    std::string hex;
    try {
        // The filters are owned by the chain they are attached to.
        StringSource source(Bytes(text), text.size(), true,
                            new LegacyEncryptorWithMAC(Bytes(m_passphrase), m_passphrase.size(),
                                                       new HexEncoder(new StringSink(hex), true)));
    } catch (const std::exception&) {
        return {};
    }
    return hex;
}

std::string CTextCipher::Decrypt(std::string_view hex) const
{
    using namespace CryptoPP;
    // The decoder would skip stray characters; a text that has any is malformed.
    if (hex.empty() || !IsHexText(hex))
        return {};
    std::string plain;
    try {
        StringSource source(Bytes(hex), hex.size(), true,
                            new HexDecoder(new LegacyDecryptorWithMAC(
                                Bytes(m_passphrase), m_passphrase.size(), new StringSink(plain))));
    } catch (const std::exception&) {
        // Not plain: it may already hold deciphered bytes, since the MAC is checked only at the
        // end of the input.
        return {};
    }
    return plain;
}
