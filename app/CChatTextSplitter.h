#pragma once

#include "net/CTextCipher.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Cuts a CP949 chat text into parts that each fit one message's 512-character cipher field once
// enciphered: consecutive, never splitting a double-byte character, together the whole text.
class CChatTextSplitter
{
public:
    static constexpr std::size_t kCipherFieldSize = 512;

    // The longest plain text whose cipher text fits a field of fieldSize characters.
    static constexpr std::size_t MaxPlainBytes(std::size_t fieldSize = kCipherFieldSize)
    {
        std::size_t bytes = 0;
        while (CTextCipher::HexLength(bytes + 1) <= fieldSize)
            ++bytes;
        return bytes;
    }

    // The parts of text, in order, each at most maxBytes bytes; an empty text gives one empty
    // part, so that every send carries one message.
    static std::vector<std::string> Split(std::string_view cp949, std::size_t maxBytes = MaxPlainBytes());
};
