// What clients send the local service: a byte stream cut into frames (12-byte header, capped
// body), each frame decoded as the server that receives it would (log-in, status, relayed session
// messages, PR requests).
#include "FuzzTarget.h"

#include "net/PRMessages.h"
#include "tools/localservice/CCssCodec.h"
#include "tools/localservice/CFrameAssembler.h"
#include "tools/localservice/CPrCodec.h"

namespace {

// Bodies up to 64 KiB here, the PR server's cap: the CSS cap of 16 MiB would only make inputs slow.
constexpr std::uint32_t kMaxBody = 64 * 1024;

void Decode(const CFrame& frame)
{
    std::size_t sum = 0;
    if (const auto login = CCssCodec::DecodeLogin(frame.body))
        sum += static_cast<std::size_t>(login->localId.size());
    if (const auto status = CCssCodec::DecodeStatus(frame.body))
        sum += *status;
    if (const auto route = CCssCodec::Route(frame.type, frame.body))
        sum += static_cast<std::size_t>(route->callees.size());
    PRAuthenticationRequest auth;
    sum += CPrCodec::Decode(frame.body, auth);
    PRSearchClientInfoRequest search;
    sum += CPrCodec::Decode(frame.body, search);
    sum += static_cast<std::size_t>(CCssCodec::Reframe(frame).size());
    fuzz::Keep(sum);
}

std::vector<std::uint8_t> Frame(std::uint32_t type, const std::vector<std::uint8_t>& body)
{
    std::vector<std::uint8_t> out = fuzz::Typed(type, {0, 0, 0, 0});
    const auto length = static_cast<std::uint32_t>(body.size());
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(length >> shift));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

} // namespace

void fuzz::One(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    CFrameAssembler frames(kMaxBody);
    // The stream arrives in parts of the sizes the input gives.
    while (in.Left() > 0) {
        const std::vector<std::uint8_t> part = in.Bytes(1 + in.U8() * 4);
        frames.Append(
            QByteArray(reinterpret_cast<const char*>(part.data()), static_cast<qsizetype>(part.size())));
        CFrame frame;
        for (;;) {
            const CFrameAssembler::Result r = frames.Next(frame);
            if (r == CFrameAssembler::Result::NeedMore)
                break;
            if (r == CFrameAssembler::Result::Oversized)
                return; // the link ends here
            Decode(frame);
        }
    }
}

std::vector<fuzz::Seed> fuzz::Seeds()
{
    // A part length byte (255: 1021 bytes) before the frames, which then arrive in one part.
    const auto stream = [](std::initializer_list<std::vector<std::uint8_t>> frames) {
        std::vector<std::uint8_t> out = {255};
        for (const auto& f : frames)
            out.insert(out.end(), f.begin(), f.end());
        return out;
    };
    PRAuthenticationRequest auth;
    auth.UserID.Set("demo1");
    CByteStream authStream;
    auth.Serialize(authStream);
    std::vector<std::uint8_t> authBody(authStream.Size());
    authStream.ReadBytes(authBody.data(), authBody.size());
    return {
        {"auth", stream({Frame(prtype::AuthenticationRequest, authBody)})},
        {"status_keepalive", stream({Frame(70, {2, 0, 0, 0}), Frame(22, {})})},
        {"instant", stream({Frame(19, std::vector<std::uint8_t>(600, 0))})},
    };
}
