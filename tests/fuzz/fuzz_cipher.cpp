// The text cipher's decrypt, which every received password-like field and chat text goes through:
// any text, hex or not, of any length.
#include "FuzzTarget.h"

#include "net/CTextCipher.h"

void fuzz::One(const std::uint8_t* data, std::size_t size)
{
    static const CTextCipher cipher;
    Keep(cipher.Decrypt(std::string_view(reinterpret_cast<const char*>(data), size)).size());
}

std::vector<fuzz::Seed> fuzz::Seeds()
{
    const CTextCipher cipher;
    return {{"short", FromText(cipher.Encrypt("hi"))},
            {"chat_text", FromText(cipher.Encrypt(std::string(200, 'x')))},
            {"empty", FromText(cipher.Encrypt(""))}};
}
