#pragma once

#include "common/CFontInfo.h"

#include <string>
#include <string_view>

// One text typed for a member who has not joined yet, with the font it was typed in.
class CPendingMsgInfo
{
public:
    // At most this many bytes of CP949 text are kept.
    static constexpr std::size_t kMaxText = 512;

    virtual ~CPendingMsgInfo() = default;

    // Keeps at most kMaxText bytes, cut between characters.
    void SetText(std::string_view cp949);
    const std::string& GetText() const { return m_strText; }
    bool HasText() const { return m_bHasText; }

    CFontInfo m_font;

private:
    std::string m_strText;
    bool m_bHasText = false;
};
