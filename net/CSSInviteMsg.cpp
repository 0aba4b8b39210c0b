#include "net/CSSInviteMsg.h"

#include "common/WriteLog.h"
#include "net/CSSMsgWire.h"

#include <cstring>

using namespace csswire;

CSSInviteMsg::CSSInviteMsg(std::uint32_t type)
{
    // The type comes from the caller, so one layout can serve several message types.
    m_uiType = type;
    m_uiBodyLen = kFixedBodyLen;
}

CSSInviteMsg& CSSInviteMsg::operator=(const CSSInviteMsg& other)
{
    // memcpy on overlapping memory is undefined, so self-assignment must leave here.
    if (this == &other)
        return *this;
    // The base's m_uiType and m_uiBodyLen are not assigned: the target keeps the type it was built
    // with.
    m_uiInviteType = other.m_uiInviteType;
    m_uiCallType = other.m_uiCallType;
    m_uiConfID = other.m_uiConfID;
    m_uiRequestKey = other.m_uiRequestKey;
    std::memcpy(m_szCompanyID, other.m_szCompanyID, sizeof m_szCompanyID);
    m_uiCallerCliType = other.m_uiCallerCliType;
    m_callerIDAttach = other.m_callerIDAttach;
    m_uiNetworkState = other.m_uiNetworkState;
    m_uiCalleeCliType = other.m_uiCalleeCliType;
    m_calleeIDAttach = other.m_calleeIDAttach;
    m_uiCapabilityFlag = other.m_uiCapabilityFlag;
    m_uiSessionFlag = other.m_uiSessionFlag;
    m_uiChannelCount = other.m_uiChannelCount;
    m_uiReInviteCount = other.m_uiReInviteCount;
    m_channels = other.m_channels;
    m_reInvites = other.m_reInvites;
    // Without a file tail in other, this object's previous name and size remain.
    if (other.HasFileTail()) {
        std::memcpy(m_szFileName, other.m_szFileName, sizeof m_szFileName);
        m_uiFileSize = other.m_uiFileSize;
    }
    return *this;
}

void CSSInviteMsg::SetCompanyID(std::string_view id)
{
    SetText(m_szCompanyID, id);
}
void CSSInviteMsg::SetFileName(std::string_view name)
{
    SetText(m_szFileName, name);
}
std::string CSSInviteMsg::GetCompanyID() const
{
    return GetText(m_szCompanyID);
}
std::string CSSInviteMsg::GetFileName() const
{
    return GetText(m_szFileName);
}

std::uint32_t CSSInviteMsg::GetBodyLen() const
{
    // Two channels add 2 x 16 = 32 bytes to the fixed length; the constructor sets m_uiBodyLen to
    // the fixed part alone.
    std::size_t length = kFixedBodyLen + CSSChannelAttach::kSize * m_channels.size() +
                         CSSReInviteInfo::kSize * m_reInvites.size();
    if (HasFileTail())
        length += kFileTailLen;
    return static_cast<std::uint32_t>(length);
}

void CSSInviteMsg::EncodeFixed(std::uint8_t* body) const
{
    PutU32(body, m_uiInviteType);
    PutU32(body + 4, m_uiCallType);
    PutU32(body + 8, m_uiConfID);
    PutU32(body + 12, m_uiRequestKey);
    PutText(body + 16, m_szCompanyID);
    PutU32(body + 36, m_uiCallerCliType);
    m_callerIDAttach.Encode(body + 40);
    PutU32(body + 64, m_uiNetworkState);
    PutU32(body + 68, m_uiCalleeCliType);
    m_calleeIDAttach.Encode(body + 72);
    PutU32(body + 96, m_uiCapabilityFlag);
    PutU32(body + 100, m_uiSessionFlag);
    // The real record counts go out, not m_uiChannelCount and m_uiReInviteCount, so a receiver
    // that sizes the body by them, as Decode does, gets a match.
    PutU32(body + 104, static_cast<std::uint32_t>(m_channels.size()));
    PutU32(body + 108, static_cast<std::uint32_t>(m_reInvites.size()));
}

bool CSSInviteMsg::Encode(std::uint8_t* buffer, std::size_t size) const
{
    std::uint8_t* body = BeginEncode(buffer, size);
    if (body == nullptr)
        return false;
    const auto channels = static_cast<std::uint32_t>(m_channels.size());
    const auto reInvites = static_cast<std::uint32_t>(m_reInvites.size());
    if (m_uiChannelCount != channels)
        WriteLog(this, " channel count Diff -> ChannelCount: %u   ArrayCount: %u", m_uiChannelCount,
                 channels);
    if (m_uiReInviteCount != reInvites)
        WriteLog(this, " reInviteInfo count Diff -> reInviteCount: %u   ArrayCount: %u", m_uiReInviteCount,
                 reInvites);
    EncodeFixed(body);
    std::uint8_t* out = body + kFixedBodyLen;
    for (const CSSChannelAttach& channel : m_channels) {
        channel.Encode(out);
        out += CSSChannelAttach::kSize;
    }
    for (const CSSReInviteInfo& info : m_reInvites) {
        info.Encode(out);
        out += CSSReInviteInfo::kSize;
    }
    // The tail has no count of its own; the receiver infers it from the session flags at offset
    // 100.
    if (HasFileTail()) {
        PutText(out, m_szFileName);
        PutU32(out + kFileNameSize, m_uiFileSize);
    }
    return true;
}

void CSSInviteMsg::DecodeFixed(const std::uint8_t* body)
{
    m_uiInviteType = GetU32(body);
    m_uiCallType = GetU32(body + 4);
    m_uiConfID = GetU32(body + 8);
    m_uiRequestKey = GetU32(body + 12);
    TakeText(m_szCompanyID, body + 16);
    m_uiCallerCliType = GetU32(body + 36);
    m_callerIDAttach.Decode(body + 40);
    m_uiNetworkState = GetU32(body + 64);
    m_uiCalleeCliType = GetU32(body + 68);
    m_calleeIDAttach.Decode(body + 72);
    m_uiCapabilityFlag = GetU32(body + 96);
    m_uiSessionFlag = GetU32(body + 100);
    // Decode then fills the vectors to these sizes, so encoding a freshly decoded message logs no
    // difference.
    m_uiChannelCount = GetU32(body + 104);
    m_uiReInviteCount = GetU32(body + 108);
}

bool CSSInviteMsg::Decode(const std::uint8_t* body, std::size_t size)
{
    if (body == nullptr || size < kFixedBodyLen)
        return false;
    // The counts are checked against the body before anything is read or allocated.
    const std::uint64_t channels = GetU32(body + 104);
    const std::uint64_t reInvites = GetU32(body + 108);
    const bool fileTail = (GetU32(body + 100) & kFileFlags) != 0;
    const std::uint64_t expected = kFixedBodyLen + CSSChannelAttach::kSize * channels +
                                   CSSReInviteInfo::kSize * reInvites + (fileTail ? kFileTailLen : 0);
    // A peer that pads its body keeps its invitation: the tail is ignored.
    if (size < expected)
        return false;
    DecodeFixed(body);
    const std::uint8_t* in = body + kFixedBodyLen;
    m_channels.assign(channels, CSSChannelAttach{});
    for (CSSChannelAttach& channel : m_channels) {
        channel.Decode(in);
        in += CSSChannelAttach::kSize;
    }
    m_reInvites.assign(reInvites, CSSReInviteInfo{});
    for (CSSReInviteInfo& info : m_reInvites) {
        info.Decode(in);
        in += CSSReInviteInfo::kSize;
    }
    if (fileTail) {
        TakeText(m_szFileName, in);
        m_uiFileSize = GetU32(in + kFileNameSize);
    }
    return true;
}
