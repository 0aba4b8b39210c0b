// Conference text records from the peers of the relay tree: the record decoded, told from other
// frames, and its text deciphered.
#include "FuzzTarget.h"

#include "conversations/CConfTextCodec.h"
#include "net/CSSConfTextMsg.h"

void fuzz::One(const std::uint8_t* data, std::size_t size)
{
    static const CConfTextCodec codec;
    Input in(data, size);
    // The first byte chooses one of three consecutive types: 0 gives kChatText, 4 gives kChatText
    // + 1. An empty input reads as 0.
    const std::uint32_t type = CConfTextCodec::kChatText + in.U8() % 3;
    const std::vector<std::uint8_t> body = in.Rest();
    // Decode sees only bodies whose type and size pass this check.
    if (!CConfTextCodec::IsChannelFrame(type, static_cast<std::uint32_t>(body.size())))
        return;
    CSSConfTextMsg msg(type);
    if (msg.Decode(body.data(), body.size()))
        Keep(codec.PlainText(msg).size() + msg.GetText().size());
}

std::vector<fuzz::Seed> fuzz::Seeds()
{
    const CConfTextCodec codec;
    std::vector<fuzz::Seed> seeds;
    const auto add = [&](const char* name, std::uint8_t kind, const std::vector<std::uint8_t>& frame) {
        std::vector<std::uint8_t> out = {kind};
        // One rebuilds the type from the kind byte and takes the rest as the body, so the first 12
        // bytes of the encoded frame are left out. The frame must hold at least 12 bytes.
        out.insert(out.end(), frame.begin() + 12, frame.end());
        seeds.push_back({name, out});
    };
    for (const auto& frame : codec.ChatFrames("demo1", CConfTextCodec::kAll, CFontInfo(), "hello everybody"))
        add("chat", 0, frame);
    add("inviting", 1, codec.MarkFrame(CConfTextCodec::kInviting, "demo1", "demo3"));
    return seeds;
}
