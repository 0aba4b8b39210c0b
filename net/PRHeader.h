#pragma once

#include "net/PRMessage.h"

#include <cstdint>

// The 12-byte header ahead of every PR message: type, the sender's request sequence number, and
// the length of the body that follows (the header not counted). All three words are u32
// big-endian.
class PRHeader : public PRRecord<PRHeader>
{
public:
    static constexpr std::uint32_t kSize = 12;

    PRHeader() = default;
    PRHeader(std::uint32_t type, std::uint32_t sequence, std::uint32_t length)
        : Type(type), Sequence(sequence), Length(length)
    {}

    static auto Fields(auto& self) { return std::tie(self.Type, self.Sequence, self.Length); }

    // Writes the header for body (its length taken from the body as it is now) and then the body,
    // so the length always matches the bytes sent.
    static void WriteMessage(CByteStream& stream, std::uint32_t type, std::uint32_t sequence,
                             const PRMessage& body);

    std::uint32_t Type = 0;
    std::uint32_t Sequence = 0;
    std::uint32_t Length = 0;
};
