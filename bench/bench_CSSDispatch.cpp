// Decode and dispatch of received CSS-link messages on one core: the work the GUI thread does for
// each message the receive thread posts (a body stream in, a decoded message to its handler).

#include "net/CByteStream.h"
#include "net/CMainCall.h"
#include "net/CSSAckStatusMsg.h"
#include "net/CSSInstantMsg.h"
#include "net/ICSSHandler.h"
#include "net/PRMessages.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Counts what arrives, so the decoding cannot be skipped.
class CountingHandler : public ICSSHandler
{
public:
    // The + 1 makes a message count even when its ConfID is 0.
    void OnCSSInstant(const CSSInstantMsg& m) override { sink += m.GetConfID() + 1; }
    void OnCSSAckStatus(const CSSAckStatusMsg& m) override { sink += m.GetStatus(); }
    void OnUserStateIndication(const PRUserStateIndication& m) override { sink += m.State.Status; }
    void OnFavoriteListResponse(const PRFavoriteListResponse& m) override { sink += m.List.GetCount(); }

    // Sums one value from each decoded message, so every handler call depends on the decoded
    // fields. Dispatch reads it after its loop.
    std::uint64_t sink = 0;
};

using Body = std::vector<std::uint8_t>;

// ToBytes gives header and body together, but OnUMCSSReceive takes the type as an argument and
// only the body as a stream, so the first kHeaderSize bytes are cut off. The result must be at
// least that long, or the iterator range is invalid.
Body BodyOf(const CSSMsgHeader& msg)
{
    const std::vector<std::uint8_t> all = msg.ToBytes();
    return Body(all.begin() + CSSMsgHeader::kHeaderSize, all.end());
}

// Unlike the CSS overload, this one keeps the whole stream, with nothing cut from the front. The
// bytes are copied out because the stream ends with this function.
Body BodyOf(const PRMessage& msg)
{
    CByteStream stream;
    msg.Serialize(stream);
    return Body(stream.Data(), stream.Data() + stream.Size());
}

std::pair<std::uint32_t, Body> Instant()
{
    CSSInstantMsg m;
    m.SetConfID(7);
    m.SetCallerID("kim");
    m.SetCalleeID("lee");
    m.SetText(std::string(224, 'A'));
    return {CSSInstantMsg::kType, BodyOf(m)};
}

std::pair<std::uint32_t, Body> AckStatus()
{
    CSSAckStatusMsg m;
    m.SetStatus(2);
    return {CSSAckStatusMsg::kType, BodyOf(m)};
}

std::pair<std::uint32_t, Body> Presence()
{
    PRUserStateIndication m;
    m.State.ID.Set("lee");
    m.State.Status = 2;
    m.State.StateWord = 0x30000;
    return {prtype::UserStateIndication, BodyOf(m)};
}

// Builds n entries, user0/nick0 up to user(n-1)/nick(n-1); n = 0 gives a response with an empty
// list.
std::pair<std::uint32_t, Body> FavoriteList(int n)
{
    PRFavoriteListResponse m;
    for (int i = 0; i < n; ++i) {
        CFavoriteInfo f;
        f.ID.Set("user" + std::to_string(i));
        f.NickName.Set("nick" + std::to_string(i));
        m.List.Add(f);
    }
    return {prtype::FavoriteListResponse, BodyOf(m)};
}

// The callers encode the messages before the loop starts, so only the making of the stream and the
// dispatch are timed. One iteration hands over each message once, in the order of the vector.
void Dispatch(benchmark::State& state, const std::vector<std::pair<std::uint32_t, Body>>& messages)
{
    // Declared before the call object, which holds a pointer to it, so that it is destroyed after
    // it.
    CountingHandler handler;
    CMainCall call(&handler);
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const auto& [type, body] : messages) {
            // The receive thread hands over a fresh stream per message.
            call.OnUMCSSReceive(type, std::make_shared<CByteStream>(body.data(), body.size()));
            bytes += body.size();
        }
    }
    benchmark::DoNotOptimize(handler.sink);
    // Items are messages: BM_DispatchMix passes six, so 1,000 iterations count as 6,000 items.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * messages.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_DispatchInstant(benchmark::State& state)
{
    Dispatch(state, {Instant()});
}
void BM_DispatchAckStatus(benchmark::State& state)
{
    Dispatch(state, {AckStatus()});
}
void BM_DispatchUserStateIndication(benchmark::State& state)
{
    Dispatch(state, {Presence()});
}
void BM_DispatchFavoriteList50(benchmark::State& state)
{
    // The whole list is one message and so one item; compare it with the others by bytes rather
    // than by items.
    Dispatch(state, {FavoriteList(50)});
}
// A session's typical traffic: chat, presence pushes, status answers.
void BM_DispatchMix(benchmark::State& state)
{
    Dispatch(state, {Instant(), Presence(), Instant(), AckStatus(), Presence(), Instant()});
}

} // namespace

BENCHMARK(BM_DispatchInstant);
BENCHMARK(BM_DispatchAckStatus);
BENCHMARK(BM_DispatchUserStateIndication);
BENCHMARK(BM_DispatchFavoriteList50);
BENCHMARK(BM_DispatchMix);
