#pragma once

#include "common/CFontInfo.h"
#include "net/CSSMsgHeader.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

// Type 19, 640 bytes: one instant message of an IM session. The text is the enciphered chat text.
class CSSInstantMsg : public CSSMsgHeader
{
public:
    static constexpr std::uint32_t kType = 19;
    // m_uiConfID 4, three IDs 60, font 64 and text 512 bytes; a field change moves this and the
    // offsets in Encode and Decode.
    static constexpr std::uint32_t kBodyLen = 640;
    static constexpr std::size_t kTextSize = 512;

    // The font block starts as the default font (face "굴림", size 9).
    CSSInstantMsg();

    std::uint32_t GetBodyLen() const override { return kBodyLen; }
    std::uint32_t GetType() const override { return kType; }
    bool Encode(std::uint8_t* buffer, std::size_t size) const override;
    bool Decode(const std::uint8_t* body, std::size_t size) override;

    void SetConfID(std::uint32_t id) { m_uiConfID = id; }
    void SetCompanyID(std::string_view id);
    void SetCallerID(std::string_view id);
    void SetCalleeID(std::string_view id);
    // Keeps its own copy, so later changes to the caller's font do not reach the message.
    void SetFont(const CFontInfo& font) { m_font = font; }
    void SetText(std::string_view text);

    std::uint32_t GetConfID() const { return m_uiConfID; }
    std::string GetCompanyID() const;
    std::string GetCallerID() const;
    std::string GetCalleeID() const;
    const CFontInfo& GetFont() const { return m_font; }
    std::string GetText() const;

private:
    // The body layout, in wire order.
    template <class Self> static auto Fields(Self& self)
    {
        return std::tie(self.m_uiConfID, self.m_szCompanyID, self.m_szCallerID, self.m_szCalleeID,
                        self.m_font, self.m_szText);
    }
    std::uint32_t m_uiConfID = 0;
    char m_szCompanyID[20] = {};
    char m_szCallerID[20] = {};
    char m_szCalleeID[20] = {};
    CFontInfo m_font;
    char m_szText[kTextSize] = {};
};
