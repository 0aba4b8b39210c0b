/*
 * Turns conference text into wire frames and recognises incoming ones. A text is cut into chunks
 * whose hex cipher text fits the message's text field, and each chunk is enciphered by itself and
 * serialised with the same IDs and font. Marks take the same path with a default font and no text.
 */
#include "conversations/CConfTextCodec.h"

#include "common/Cp949.h"

#include <algorithm>

std::size_t CConfTextCodec::MaxPlainBytes()
{
    std::size_t bytes = 0;
    // Asking the cipher for the length keeps its growth rule out of this class. The loop stops at
    // the first length that no longer fits, so it relies on HexLength not shrinking as the input
    // grows.
    while (CTextCipher::HexLength(bytes + 1) <= CSSConfTextMsg::kTextSize) {
        ++bytes;
    }
    return bytes;
}

std::vector<std::string> CConfTextCodec::SplitText(std::string_view cp949, std::size_t maxBytes)
{
    std::vector<std::string> chunks;
    while (!cp949.empty()) {
        std::size_t length = cp949::CutLength(cp949, maxBytes);
        if (length == 0) { // a limit below one double-byte character still moves on
            // At least one byte must go, or remove_prefix(0) would repeat the loop forever: a
            // limit of 0 gives max(0, 1) = 1.
            length = std::min<std::size_t>(cp949.size(), std::max<std::size_t>(maxBytes, 1));
        }
        chunks.emplace_back(cp949.substr(0, length));
        cp949.remove_prefix(length);
    }
    return chunks;
}

bool CConfTextCodec::IsChannelFrame(std::uint32_t type, std::uint32_t bodyLength)
{
    // The range test works because the three types are consecutive; a new type outside 58 to 60
    // needs its own test.
    return type >= kChatText && type <= kInviteEnd && bodyLength == CSSConfTextMsg::kBodyLen;
}

std::vector<std::vector<std::uint8_t>> CConfTextCodec::ChatFrames(std::string_view callerID,
                                                                  std::string_view calleeID,
                                                                  const CFontInfo& font,
                                                                  std::string_view cp949) const
{
    std::vector<std::vector<std::uint8_t>> frames;
    for (const std::string& chunk : SplitText(cp949)) {
        frames.push_back(Frame(kChatText, callerID, calleeID, font, chunk));
    }
    return frames;
}

std::vector<std::uint8_t> CConfTextCodec::MarkFrame(std::uint32_t type, std::string_view callerID,
                                                    std::string_view calleeID) const
{
    return Frame(type, callerID, calleeID, CFontInfo{}, {});
}

std::vector<std::uint8_t> CConfTextCodec::Frame(std::uint32_t type, std::string_view callerID,
                                                std::string_view calleeID, const CFontInfo& font,
                                                std::string_view plain) const
{
    CSSConfTextMsg msg(type);
    msg.SetCallerID(callerID);
    msg.SetCalleeID(calleeID);
    msg.SetFont(font);
    // The caller keeps plain within MaxPlainBytes, as ChatFrames does through SplitText's default
    // limit.
    msg.SetText(m_cipher.Encrypt(plain));
    return msg.ToBytes();
}
