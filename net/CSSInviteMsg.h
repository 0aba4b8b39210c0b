#pragma once

#include "net/CSSChannelAttach.h"
#include "net/CSSIDAttach.h"
#include "net/CSSMsgHeader.h"
#include "net/CSSReInviteInfo.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The invitation family on one variable body: Invite (50), Ack (51) and Alert (54). The body names
// both parties and the session, one channel record per medium, the users added to a running
// session and, for file transfers, the file name and size:
// 112 + 16 per channel + 28 per re-invite record, plus 260 with a file flag.
class CSSInviteMsg : public CSSMsgHeader
{
public:
    static constexpr std::uint32_t kInvite = 50;
    static constexpr std::uint32_t kAck = 51;
    static constexpr std::uint32_t kAlert = 54;
    static constexpr std::uint32_t kFixedBodyLen = 112;
    static constexpr std::uint32_t kFileTailLen = 260;
    static constexpr std::size_t kFileNameSize = 256;
    // SF_FT, SF_DOC_FT and the two further file kinds: the body ends in the file tail.
    static constexpr std::uint32_t kFileFlags = 0x10 | 0x200 | 0x400 | 0x800;

    // type is 50, 51 or 54.
    explicit CSSInviteMsg(std::uint32_t type = kInvite);
    CSSInviteMsg(const CSSInviteMsg&) = default;
    // Copies every field but the three header words, so the type stays this message's own; the
    // file name and size only when the source's session flag has a file flag.
    CSSInviteMsg& operator=(const CSSInviteMsg& other);

    // Computed from the lists and the session flag, not from the count fields.
    std::uint32_t GetBodyLen() const override;
    std::uint32_t GetType() const override { return m_uiType; }
    // The counts written are the numbers of records written; count fields that differ are logged.
    bool Encode(std::uint8_t* buffer, std::size_t size) const override;
    // Fails, the message unchanged, unless the records the counts announce and the file tail (with a
    // file flag) fill the body exactly.
    bool Decode(const std::uint8_t* body, std::size_t size) override;

    bool HasFileTail() const { return (m_uiSessionFlag & kFileFlags) != 0; }

    void SetInviteType(std::uint32_t type) { m_uiInviteType = type; }
    void SetCallType(std::uint32_t type) { m_uiCallType = type; }
    void SetConfID(std::uint32_t id) { m_uiConfID = id; }
    void SetRequestKey(std::uint32_t key) { m_uiRequestKey = key; }
    void SetCompanyID(std::string_view id);
    void SetCallerCliType(std::uint32_t type) { m_uiCallerCliType = type; }
    void SetCallerIDAttach(const CSSIDAttach& attach) { m_callerIDAttach = attach; }
    void SetNetworkState(std::uint32_t state) { m_uiNetworkState = state; }
    void SetCalleeCliType(std::uint32_t type) { m_uiCalleeCliType = type; }
    void SetCalleeIDAttach(const CSSIDAttach& attach) { m_calleeIDAttach = attach; }
    void SetCapabilityFlag(std::uint32_t flags) { m_uiCapabilityFlag = flags; }
    void SetSessionFlag(std::uint32_t flags) { m_uiSessionFlag = flags; }
    void SetChannelCount(std::uint32_t count) { m_uiChannelCount = count; }
    void SetReInviteCount(std::uint32_t count) { m_uiReInviteCount = count; }
    // Cut at 256 bytes; a 256-byte name carries no NUL.
    void SetFileName(std::string_view name);
    void SetFileSize(std::uint32_t size) { m_uiFileSize = size; }
    // Append copies.
    void AddChannelAttach(const CSSChannelAttach& channel) { m_channels.push_back(channel); }
    void AddReInviteInfo(const CSSReInviteInfo& info) { m_reInvites.push_back(info); }

    std::uint32_t GetInviteType() const { return m_uiInviteType; }
    std::uint32_t GetCallType() const { return m_uiCallType; }
    std::uint32_t GetConfID() const { return m_uiConfID; }
    std::uint32_t GetRequestKey() const { return m_uiRequestKey; }
    std::string GetCompanyID() const;
    std::uint32_t GetCallerCliType() const { return m_uiCallerCliType; }
    CSSIDAttach GetCallerIDAttach() const { return m_callerIDAttach; }
    std::uint32_t GetNetworkState() const { return m_uiNetworkState; }
    std::uint32_t GetCalleeCliType() const { return m_uiCalleeCliType; }
    CSSIDAttach GetCalleeIDAttach() const { return m_calleeIDAttach; }
    std::uint32_t GetCapabilityFlag() const { return m_uiCapabilityFlag; }
    std::uint32_t GetSessionFlag() const { return m_uiSessionFlag; }
    std::uint32_t GetChannelCount() const { return m_uiChannelCount; }
    std::uint32_t GetReInviteCount() const { return m_uiReInviteCount; }
    std::string GetFileName() const;
    std::uint32_t GetFileSize() const { return m_uiFileSize; }
    const std::vector<CSSChannelAttach>& GetChannelAttaches() const { return m_channels; }
    const std::vector<CSSReInviteInfo>& GetReInviteInfos() const { return m_reInvites; }

private:
    void EncodeFixed(std::uint8_t* body) const;
    void DecodeFixed(const std::uint8_t* body);

    std::uint32_t m_uiInviteType = 0;
    std::uint32_t m_uiCallType = 0;
    std::uint32_t m_uiConfID = 0;
    std::uint32_t m_uiRequestKey = 0;
    char m_szCompanyID[20] = {};
    std::uint32_t m_uiCallerCliType = 1;
    CSSIDAttach m_callerIDAttach;
    std::uint32_t m_uiNetworkState = 0;
    std::uint32_t m_uiCalleeCliType = 1;
    CSSIDAttach m_calleeIDAttach;
    std::uint32_t m_uiCapabilityFlag = 0;
    std::uint32_t m_uiSessionFlag = 0;
    std::uint32_t m_uiChannelCount = 0;
    std::uint32_t m_uiReInviteCount = 0;
    std::vector<CSSChannelAttach> m_channels;
    std::vector<CSSReInviteInfo> m_reInvites;
    char m_szFileName[kFileNameSize] = {};
    std::uint32_t m_uiFileSize = 0;
};
