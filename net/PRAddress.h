#pragma once

#include "net/PRFixedString.h"
#include "net/PRMessage.h"

#include <cstdint>

// A server address on the wire, 20 bytes: dotted IPv4 text in 16 bytes, then the TCP port as u32.
class PRAddress : public PRRecord<PRAddress>
{
public:
    static constexpr std::uint32_t kSize = 20;

    static auto Fields(auto& self) { return std::tie(self.IP, self.Port); }

    PRFixedString<16> IP;
    std::uint32_t Port = 0;
};
