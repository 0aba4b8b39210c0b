// CSS messages from the server as the link's dispatch receives them: a message type (u32, little
// endian) and the body. Every type the dispatch knows decodes into its message and reaches a handler.
#include "FuzzTarget.h"

#include "net/CByteStream.h"
#include "net/CMainCall.h"
#include "net/CSSMessages.h"
#include "net/ICSSHandler.h"

#include <memory>

namespace {

// Serialises the whole message and cuts off its header, because One hands the dispatch the type
// and the body separately. The caller supplies the type through Typed, so the number given there
// must suit the message.
std::vector<std::uint8_t> Body(const CSSMsgHeader& msg)
{
    const std::vector<std::uint8_t> bytes = msg.ToBytes();
    return std::vector<std::uint8_t>(bytes.begin() + CSSMsgHeader::kHeaderSize, bytes.end());
}

} // namespace

void fuzz::One(const std::uint8_t* data, std::size_t size)
{
    static ICSSHandler handler; // the defaults ignore what they are handed
    // Built once and reused for every input. It holds a pointer to the handler, which is declared
    // first and therefore outlives it, since statics are destroyed in reverse order.
    static CMainCall call(&handler);
    Input in(data, size);
    // Bytes 13 00 00 00 (hex) give type 19. An input shorter than four bytes reads as if padded
    // with zeros and leaves an empty body.
    const std::uint32_t type = in.U32();
    const std::vector<std::uint8_t> body = in.Rest();
    call.OnUMCSSReceive(type, std::make_shared<CByteStream>(body.data(), body.size()));
}

std::vector<fuzz::Seed> fuzz::Seeds()
{
    CSSInstantMsg instant;
    instant.SetCallerID("demo1");
    instant.SetCalleeID("demo2");
    instant.SetText("hello");
    CSSInviteMsg invite(CSSInviteMsg::kInvite);
    invite.SetCompanyID("imho");
    CSSChannelAttach channel;
    invite.AddChannelAttach(channel);
    // The count is a field set apart from the list, so it is given the number of attachments added
    // above.
    invite.SetChannelCount(1);
    CSSInviteMsg file(CSSInviteMsg::kInvite);
    file.SetCallType(CSSInviteMsg::kFileFlags);
    file.SetFileName("notes.txt");
    file.SetFileSize(1234);
    CSSGroupMsg group;
    group.SetCallerID("demo1");
    for (const char* id : {"demo2", "demo3"}) {
        CSSCalleeID callee;
        callee.SetID(id);
        group.AddCalleeID(callee);
    }
    // Matches the two callees added by the loop.
    group.SetCalleeIDNum(2);
    group.SetText("to many");
    // Each number is the type One reads back. Type 50 appears twice so that both an invitation
    // with a channel and one carrying a file name start the corpus; ack_login is four type bytes
    // with no body.
    return {
        {"ack_login", Typed(2, {})},
        {"instant", Typed(19, Body(instant))},
        {"invite", Typed(50, Body(invite))},
        {"invite_file", Typed(50, Body(file))},
        {"ack_invite", Typed(51, Body(CSSInviteMsg(CSSInviteMsg::kAck)))},
        {"nack_invite", Typed(52, Body(CSSNackInviteMsg()))},
        {"proceeding", Typed(53, Body(CSSProceedingMsg()))},
        {"alert", Typed(54, Body(CSSInviteMsg(CSSInviteMsg::kAlert)))},
        {"bye", Typed(55, Body(CSSByeMsg()))},
        {"indication", Typed(56, Body(CSSIndicationMsg()))},
        {"ack_status", Typed(71, Body(CSSAckStatusMsg()))},
        {"nack_status", Typed(72, Body(CSSNackStatusMsg()))},
        {"group", Typed(90, Body(group))},
    };
}
