#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Enciphers a text into upper-case hexadecimal and back, with the passphrase that every client
// of the service shares (salted DES-EDE2 with a SHA-1 MAC, the format the peers read). Cheap to
// make: callers make one per text. No failure crosses the interface: a text that cannot be
// enciphered or deciphered gives "". Neither the passphrase nor a text is ever logged.
class CTextCipher
{
public:
    // The passphrase is held in 250 bytes: longer ones are cut to this length.
    static constexpr std::size_t kMaxPassphrase = 249;

    // With the passphrase of the settings store (read once per process).
    CTextCipher();
    explicit CTextCipher(std::string_view passphrase);
    virtual ~CTextCipher();

    // The hex text of the enciphered bytes of text, or "" when the library fails.
    std::string Encrypt(std::string_view text) const;
    // What Encrypt gives when its salt comes out as salt: for golden images.
    using Salt = std::array<std::uint8_t, 8>;
    std::string EncryptWithSalt(std::string_view text, const Salt& salt) const;
    // The plain text, or "" when hex is not an even-length hex text, was cut, or was
    // enciphered with another passphrase.
    std::string Decrypt(std::string_view hex) const;

    // The length of Encrypt's result for a text of plainBytes bytes: a 16-byte salt and key
    // check, then the text and its 20-byte MAC padded to whole 8-byte blocks, two digits per byte.
    static constexpr std::size_t HexLength(std::size_t plainBytes)
    {
        return 2 * (16 + 8 * ((plainBytes + 28) / 8));
    }

private:
    std::string m_passphrase;
};
