#pragma once

#include "common/CFontInfo.h"
#include "net/CSSMsgHeader.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

// Types 58, 59, 60, 616 bytes: one record of the conference text channel between peers. 58 carries
// a chat text (enciphered); 59 and 60 are marks that carry only the two IDs.
class CSSConfTextMsg : public CSSMsgHeader
{
public:
    static constexpr std::uint32_t kType = 58;
    static constexpr std::uint32_t kBodyLen = 616;
    static constexpr std::size_t kTextSize = 512;

    // type 0 means 58. The font block starts as the default font.
    explicit CSSConfTextMsg(std::uint32_t type = 0);

    std::uint32_t GetBodyLen() const override { return kBodyLen; }
    // Always 58; the type on the wire is GetMsgType().
    std::uint32_t GetType() const override { return kType; }
    bool Encode(std::uint8_t* buffer, std::size_t size) const override;
    bool Decode(const std::uint8_t* body, std::size_t size) override;

    std::uint32_t GetMsgType() const { return m_uiMsgType; }

    void SetCallerID(std::string_view id);
    void SetCalleeID(std::string_view id);
    void SetFont(const CFontInfo& font) { m_font = font; }
    void SetText(std::string_view text);

    std::string GetCallerID() const;
    std::string GetCalleeID() const;
    const CFontInfo& GetFont() const { return m_font; }
    std::string GetText() const;

private:
    // The body layout, in wire order.
    template <class Self> static auto Fields(Self& self)
    {
        return std::tie(self.m_szCallerID, self.m_szCalleeID, self.m_font, self.m_szText);
    }
    std::uint32_t m_uiMsgType;
    char m_szCallerID[20] = {};
    char m_szCalleeID[20] = {};
    CFontInfo m_font;
    char m_szText[kTextSize] = {};
};
