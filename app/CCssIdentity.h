#pragma once

#include <cstdint>
#include <string>

// The user's own identity as every CSS message carries it: the company and own ID (CP949), the
// client type (1, the messenger), the network state and capability bits the servers gave at
// log-in, and the own IPv4 address in host order.
struct CCssIdentity
{
    std::string companyID;
    std::string localID;
    std::uint32_t cliType = 1;
    std::uint32_t networkState = 0;
    std::uint32_t capabilityFlag = 0;
    std::uint32_t localIP = 0;
};
