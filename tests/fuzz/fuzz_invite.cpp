// Invitations (invite, its acknowledgement and the alert) with their channel lists, file tails and
// re-invite lists: the body decodes or is refused, and what decoded can be read and sent back.
#include "FuzzTarget.h"

#include "net/CSSInviteMsg.h"

void fuzz::One(const std::uint8_t* data, std::size_t size)
{
    static const std::uint32_t kTypes[] = {CSSInviteMsg::kInvite, CSSInviteMsg::kAck, CSSInviteMsg::kAlert};
    Input in(data, size);
    CSSInviteMsg msg(kTypes[in.U8() % 3]);
    const std::vector<std::uint8_t> body = in.Rest();
    if (!msg.Decode(body.data(), body.size()))
        return;
    std::size_t seen =
        msg.GetCompanyID().size() + msg.GetFileName().size() + msg.GetCallerIDAttach().GetID().size();
    for (const CSSReInviteInfo& info : msg.GetReInviteInfos())
        seen += info.GetID().size();
    seen += msg.GetChannelAttaches().size();
    // What came in can go out again: the answer to an invitation echoes it.
    Keep(seen + msg.ToBytes().size());
}

std::vector<fuzz::Seed> fuzz::Seeds()
{
    const auto seed = [](const char* name, std::uint8_t kind, const CSSInviteMsg& msg) {
        const std::vector<std::uint8_t> bytes = msg.ToBytes();
        std::vector<std::uint8_t> out = {kind};
        out.insert(out.end(), bytes.begin() + CSSMsgHeader::kHeaderSize, bytes.end());
        return Seed{name, out};
    };
    CSSInviteMsg voice(CSSInviteMsg::kInvite);
    voice.SetCompanyID("imho");
    voice.AddChannelAttach(CSSChannelAttach());
    voice.AddChannelAttach(CSSChannelAttach());
    voice.SetChannelCount(2);
    CSSInviteMsg file(CSSInviteMsg::kInvite);
    file.SetCallType(CSSInviteMsg::kFileFlags);
    file.SetFileName("report.pdf");
    CSSInviteMsg conference(CSSInviteMsg::kAck);
    CSSReInviteInfo joined;
    joined.SetKind(64);
    joined.SetID("demo3");
    conference.AddReInviteInfo(joined);
    conference.SetReInviteCount(1);
    return {seed("voice", 0, voice), seed("file", 0, file), seed("conference_ack", 1, conference),
            seed("alert", 2, CSSInviteMsg(CSSInviteMsg::kAlert))};
}
