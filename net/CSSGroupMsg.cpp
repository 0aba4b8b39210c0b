/*
 * Packs one text for a list of recipients into a body of varying length. Company, caller and count
 * fill the first 44 bytes, then come the ids, then the font and text, whose place depends on the
 * ids before them. Decode therefore walks the ids to find the tail, and keeps them in a local list
 * until the whole size has been proved.
 */
#include "net/CSSGroupMsg.h"

#include "common/WriteLog.h"
#include "net/CSSMsgWire.h"

using namespace csswire;

namespace {

constexpr std::size_t kIDsOffset = 44;
// 64 font bytes plus 512 text bytes, 576; with the 44 before the ids that is the fixed 620.
constexpr std::size_t kTailSize = CFontInfo::kWireSize + CSSGroupMsg::kTextSize;

} // namespace

CSSGroupMsg::CSSGroupMsg()
{
    m_uiType = kType;
    m_uiBodyLen = kFixedBodyLen;
}

void CSSGroupMsg::SetCompanyID(std::string_view id)
{
    csswire::SetText(m_szCompanyID, id);
}
void CSSGroupMsg::SetCallerID(std::string_view id)
{
    csswire::SetText(m_szCallerID, id);
}
void CSSGroupMsg::SetText(std::string_view text)
{
    csswire::SetText(m_szText, text);
}

std::string CSSGroupMsg::GetCompanyID() const
{
    return csswire::GetText(m_szCompanyID);
}
std::string CSSGroupMsg::GetCallerID() const
{
    return csswire::GetText(m_szCallerID);
}
std::string CSSGroupMsg::GetText() const
{
    return csswire::GetText(m_szText);
}

std::uint32_t CSSGroupMsg::GetBodyLen() const
{
    // Recomputed from the list at each call, as the constructor sets m_uiBodyLen to the fixed part
    // alone: ids ab and xyz give 620 + 3 + 4 = 627.
    std::size_t length = kFixedBodyLen;
    for (const CSSCalleeID& id : m_calleeIDs)
        length += id.GetSize();
    return static_cast<std::uint32_t>(length);
}

bool CSSGroupMsg::Encode(std::uint8_t* buffer, std::size_t size) const
{
    std::uint8_t* body = BeginEncode(buffer, size);
    if (body == nullptr)
        return false;
    const auto written = static_cast<std::uint32_t>(m_calleeIDs.size());
    if (m_uiCalleeIDNum != written)
        WriteLog(this, " m_uiCalleeIDNum count Diff -> IDCount: %u   ArrayCount: %u", m_uiCalleeIDNum,
                 written);
    PutText(body, m_szCompanyID);
    PutText(body + 20, m_szCallerID);
    PutU32(body + 40, written);
    std::uint8_t* out = body + kIDsOffset;
    for (const CSSCalleeID& id : m_calleeIDs) {
        id.Encode(out);
        out += id.GetSize();
    }
    m_font.Encode(out);
    PutText(out + CFontInfo::kWireSize, m_szText);
    return true;
}

bool CSSGroupMsg::Decode(const std::uint8_t* body, std::size_t size)
{
    if (body == nullptr || size < kFixedBodyLen)
        return false;
    const std::uint32_t count = GetU32(body + 40);
    std::vector<CSSCalleeID> ids;
    std::size_t pos = kIDsOffset;
    // Every id takes at least one byte, so the loop ends with the body whatever the count says.
    for (std::uint32_t i = 0; i < count; ++i) {
        CSSCalleeID id;
        std::size_t used = 0;
        // The tail is set aside first, so an id cannot run into the font block; testing it first
        // also keeps the unsigned subtraction from wrapping.
        if (size - pos < kTailSize || !id.Decode(body + pos, size - pos - kTailSize, used))
            return false;
        ids.push_back(id);
        pos += used;
    }
    // For the 627-byte body pos goes 44, 47, 51, and exactly 576 bytes remain.
    if (size - pos != kTailSize)
        return false;
    TakeText(m_szCompanyID, body);
    TakeText(m_szCallerID, body + 20);
    m_uiCalleeIDNum = count;
    m_calleeIDs = std::move(ids);
    m_font.Decode(body + pos, CFontInfo::kWireSize);
    TakeText(m_szText, body + pos + CFontInfo::kWireSize);
    return true;
}
