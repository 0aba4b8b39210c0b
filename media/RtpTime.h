#pragma once

#include <cstdint>

// RTP timestamps wrap at 2^32 and a sender starts them anywhere, so their order is that of
// serial-number arithmetic (RFC 1982): a is before b when b lies less than half the range ahead.
inline bool RtpTimeBefore(std::uint32_t a, std::uint32_t b)
{
    return static_cast<std::int32_t>(a - b) < 0;
}

inline bool RtpTimeAfter(std::uint32_t a, std::uint32_t b)
{
    return RtpTimeBefore(b, a);
}
