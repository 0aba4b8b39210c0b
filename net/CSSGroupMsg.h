#pragma once

#include "common/CFontInfo.h"
#include "net/CSSCalleeID.h"
#include "net/CSSMsgHeader.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Type 90: one text to several recipients. Body: company id, sender, the recipient count, the
// recipient ids, the font block and the enciphered text; 620 bytes plus 1 + L per id.
class CSSGroupMsg : public CSSMsgHeader
{
public:
    static constexpr std::uint32_t kType = 90;
    static constexpr std::uint32_t kFixedBodyLen = 620;
    static constexpr std::size_t kTextSize = 512;

    // The font block starts as the default font (face "굴림", size 9).
    CSSGroupMsg();

    std::uint32_t GetBodyLen() const override;
    std::uint32_t GetType() const override { return kType; }
    // The count written is the number of ids written; a count field that differs is logged.
    bool Encode(std::uint8_t* buffer, std::size_t size) const override;
    // Fails, the message unchanged, unless the count's ids, the font block and the text fill the
    // body exactly.
    bool Decode(const std::uint8_t* body, std::size_t size) override;

    void SetCompanyID(std::string_view id);
    void SetCallerID(std::string_view id);
    void SetCalleeIDNum(std::uint32_t count) { m_uiCalleeIDNum = count; }
    // Appends a copy.
    void AddCalleeID(const CSSCalleeID& id) { m_calleeIDs.push_back(id); }
    void SetFont(const CFontInfo& font) { m_font = font; }
    void SetText(std::string_view text);

    std::string GetCompanyID() const;
    std::string GetCallerID() const;
    std::uint32_t GetCalleeIDNum() const { return m_uiCalleeIDNum; }
    const std::vector<CSSCalleeID>& GetCalleeIDs() const { return m_calleeIDs; }
    const CFontInfo& GetFont() const { return m_font; }
    std::string GetText() const;

private:
    char m_szCompanyID[20] = {};
    char m_szCallerID[20] = {};
    std::uint32_t m_uiCalleeIDNum = 0;
    std::vector<CSSCalleeID> m_calleeIDs;
    CFontInfo m_font;
    char m_szText[kTextSize] = {};
};
