/*
 * Turns plain values into CSS message bytes and frames back into values. The builders fill a
 * message object and pass it to ToBytes(); the readers decode a frame's body and return nothing if
 * that fails. Texts are encrypted when built and decrypted when read, while Bytes() and Frame()
 * deal with the framing alone.
 */
#include "CssFrames.h"

#include "net/CSSByeMsg.h"
#include "net/CSSCalleeID.h"
#include "net/CSSChannelAttach.h"
#include "net/CSSGroupMsg.h"
#include "net/CSSIDAttach.h"
#include "net/CSSInstantMsg.h"
#include "net/CSSInviteMsg.h"
#include "net/CSSKeepAliveMsg.h"
#include "net/CSSLogOutMsg.h"
#include "net/CSSLoginMsg.h"
#include "net/CSSNackInviteMsg.h"
#include "net/CSSStatusMsg.h"
#include "net/CTextCipher.h"

#include <QtEndian>

namespace cssframes {

namespace {

// Takes the common base, so one helper serves all the builders. The QByteArray copies the bytes,
// since the vector ends with this function.
QByteArray ToBytes(const CSSMsgHeader& m)
{
    const std::vector<std::uint8_t> bytes = m.ToBytes();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// Points into the frame's own body, so it is valid only while the frame lives unchanged.
const std::uint8_t* Data(const CFrame& f)
{
    return reinterpret_cast<const std::uint8_t*>(f.body.constData());
}

} // namespace

QByteArray Login(const std::string& company, const std::string& id, const std::string& networkId,
                 uint32_t capability)
{
    CSSLoginMsg m;
    m.SetCompanyID(company);
    m.SetLocalID(id);
    m.SetIP(0x7F000001);
    m.SetProgramName(CSSLoginMsg::kProgramName);
    m.SetCliType(1);
    m.SetCapabilityFlag(capability);
    m.SetNetworkID(networkId);
    return ToBytes(m);
}

QByteArray Status(uint32_t status)
{
    CSSStatusMsg m;
    m.SetStatus(status);
    return ToBytes(m);
}

QByteArray KeepAlive()
{
    return ToBytes(CSSKeepAliveMsg());
}

QByteArray LogOut()
{
    return ToBytes(CSSLogOutMsg());
}

QByteArray Instant(const std::string& caller, const std::string& callee, uint32_t confId,
                   const std::string& text)
{
    CSSInstantMsg m;
    m.SetConfID(confId);
    m.SetCompanyID("imho");
    m.SetCallerID(caller);
    m.SetCalleeID(callee);
    m.SetText(CTextCipher().Encrypt(text));
    return ToBytes(m);
}

QByteArray ByeOrNack(uint32_t type, const std::string& caller, const std::string& callee, uint32_t cause)
{
    // Both messages share the base CSSSessionEndMsg, so one function fills either. Call key 9 and
    // ConfID 500 are fixed: a test can vary only the two IDs and the cause.
    auto fill = [&](CSSSessionEndMsg& m) {
        m.SetCallType(1);
        m.SetSessionFlag(0x01);
        m.SetCallKey(9);
        m.SetConfID(500);
        m.SetRequestKey(9);
        m.SetCompanyID("imho");
        m.SetCallerID(caller);
        m.SetCalleeID(callee);
        m.SetCause(cause);
        return ToBytes(m);
    };
    if (type == CSSByeMsg::kType) {
        CSSByeMsg bye;
        return fill(bye);
    }
    // Any type other than CSSByeMsg::kType ends up here as a nack.
    CSSNackInviteMsg nack;
    return fill(nack);
}

std::optional<InstantText> ReadInstant(const CFrame& frame)
{
    CSSInstantMsg m;
    // Decode() gets only the body, without the header, so the type has to be compared here first.
    if (frame.type != CSSInstantMsg::kType || !m.Decode(Data(frame), std::size_t(frame.body.size())))
        return std::nullopt;
    return InstantText{m.GetCallerID(), m.GetCalleeID(), CTextCipher().Decrypt(m.GetText()), m.GetConfID()};
}

std::optional<uint32_t> ReadInstantConfId(const CFrame& frame)
{
    CSSInstantMsg m;
    if (frame.type != CSSInstantMsg::kType || !m.Decode(Data(frame), std::size_t(frame.body.size())))
        return std::nullopt;
    return m.GetConfID();
}

// Does not look at the type, so the caller has to pick a status frame first, for instance with
// ReceiveType().
std::optional<uint32_t> ReadStatus(const CFrame& frame)
{
    CSSStatusMsg m;
    if (!m.Decode(Data(frame), std::size_t(frame.body.size())))
        return std::nullopt;
    return m.GetStatus();
}

QByteArray Invite(uint32_t type, const std::string& caller, const std::string& callee, uint32_t confId)
{
    // One class serves the several invite types; the number given here tells them apart.
    CSSInviteMsg m(type);
    m.SetInviteType(1);
    m.SetCallType(1);
    m.SetConfID(confId);
    m.SetRequestKey(7);
    m.SetCompanyID("imho");
    CSSIDAttach from;
    from.SetKind(CSSIDAttach::kUserID);
    from.SetID(caller);
    m.SetCallerIDAttach(from);
    CSSIDAttach to;
    to.SetKind(CSSIDAttach::kUserID);
    to.SetID(callee);
    m.SetCalleeIDAttach(to);
    m.SetCapabilityFlag(0x10000);
    m.SetSessionFlag(0x01);
    CSSChannelAttach audio;
    audio.SetMediaType(0x01);
    audio.SetIP(0x7F000001);
    audio.SetPort(21000);
    audio.SetSsrc(7);
    m.AddChannelAttach(audio);
    // The count is set apart from the list of channels, so whoever adds another channel has to
    // raise it as well.
    m.SetChannelCount(1);
    return ToBytes(m);
}

QByteArray Group(const std::string& caller, const std::vector<std::string>& callees, const std::string& text)
{
    CSSGroupMsg m;
    m.SetCompanyID("imho");
    m.SetCallerID(caller);
    for (const std::string& callee : callees)
        m.AddCalleeID(CSSCalleeID(callee));
    // Set separately from the IDs added above; taking it from the same vector keeps both in step,
    // with 0 for an empty list.
    m.SetCalleeIDNum(uint32_t(callees.size()));
    m.SetText(CTextCipher().Encrypt(text));
    return ToBytes(m);
}

std::optional<std::pair<std::string, std::string>> ReadInvite(const CFrame& frame)
{
    // Built with the frame's own type, so the same code reads each kind of invite.
    CSSInviteMsg m(frame.type);
    if (!m.Decode(Data(frame), std::size_t(frame.body.size())))
        return std::nullopt;
    return std::make_pair(m.GetCallerIDAttach().GetID(), m.GetCalleeIDAttach().GetID());
}

std::optional<std::string> ReadGroupText(const CFrame& frame)
{
    CSSGroupMsg m;
    if (!m.Decode(Data(frame), std::size_t(frame.body.size())))
        return std::nullopt;
    return CTextCipher().Decrypt(m.GetText());
}

QByteArray Bytes(const CFrame& frame)
{
    // The header is three big-endian words of 4 bytes: type, word1 and body length. They cover all
    // 12 bytes, so none stays uninitialized. A body of 5 bytes gives 17 in all.
    QByteArray bytes(12, Qt::Uninitialized);
    qToBigEndian(frame.type, bytes.data());
    qToBigEndian(frame.word1, bytes.data() + 4);
    qToBigEndian(uint32_t(frame.body.size()), bytes.data() + 8);
    return bytes + frame.body;
}

std::optional<CFrame> Frame(const QByteArray& bytes)
{
    CFrameAssembler a(1 << 24);
    a.Append(bytes);
    CFrame f;
    // Only the first frame is returned: bytes after it are ignored, and an incomplete frame gives
    // nothing.
    if (a.Next(f) != CFrameAssembler::Result::Frame)
        return std::nullopt;
    return f;
}

} // namespace cssframes
