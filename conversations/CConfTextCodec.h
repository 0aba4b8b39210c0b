#pragma once

#include "common/CFontInfo.h"
#include "net/CSSConfTextMsg.h"
#include "net/CTextCipher.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The frames of the conference text channel: chat texts (58) and the inviting (59) and end (60)
// marks, each a CSSConfTextMsg whose text field holds the enciphered text as upper-case hex.
class CConfTextCodec
{
public:
    static constexpr std::uint32_t kChatText = 58;
    static constexpr std::uint32_t kInviting = 59;
    static constexpr std::uint32_t kInviteEnd = 60;
    // calleeID of a text for everybody.
    static constexpr const char* kAll = "ALL";

    CConfTextCodec() = default;
    explicit CConfTextCodec(CTextCipher cipher) : m_cipher(std::move(cipher)) {}

    // One frame per chunk of the text (CP949): a text whose cipher text would not fit the 512-character
    // field is cut, between characters, into chunks that each fit. An empty text gives no frame.
    std::vector<std::vector<std::uint8_t>> ChatFrames(std::string_view callerID, std::string_view calleeID,
                                                      const CFontInfo& font, std::string_view cp949) const;
    // A mark (59 or 60) naming the invited person; it carries the enciphered empty text.
    std::vector<std::uint8_t> MarkFrame(std::uint32_t type, std::string_view callerID,
                                        std::string_view calleeID) const;
    // The received frame's plain text: "" when it does not decipher.
    std::string PlainText(const CSSConfTextMsg& msg) const { return m_cipher.Decrypt(msg.GetText()); }

    // Whether a received frame is one of the channel's records (type 58 to 60, body of 616 bytes).
    static bool IsChannelFrame(std::uint32_t type, std::uint32_t bodyLength);
    // The longest plain text whose cipher text fits the field.
    static std::size_t MaxPlainBytes();
    // The chunks of a text, each at most maxBytes bytes, never splitting a double-byte character.
    static std::vector<std::string> SplitText(std::string_view cp949, std::size_t maxBytes = MaxPlainBytes());

private:
    std::vector<std::uint8_t> Frame(std::uint32_t type, std::string_view callerID, std::string_view calleeID,
                                    const CFontInfo& font, std::string_view plain) const;

    CTextCipher m_cipher;
};
