#pragma once

#include <cstdint>
#include <string>

// The machine's interface and route tables: the IPv4 interface addresses and masks (getifaddrs)
// and the default route (the kernel's route table). Addresses are 32-bit words in network order.
class CSnmpMib
{
public:
    explicit CSnmpMib(std::string routeTable = "/proc/net/route");

    int Open() { return 1; }
    int Init() { return 1; }
    void Close() {}

    // Up to count entries; count is set to the number read. 1, or 0 when the table is unreadable.
    int GetAddresses(std::uint32_t* addresses, int& count);
    int GetMasks(std::uint32_t* masks, int& count);
    // The next hop of the default route, or 0 when there is none.
    std::uint32_t GetDefaultGateway();
    // The address of the default route's interface, or 0 when there is none.
    std::uint32_t GetDefaultRouteSource();

private:
    struct Route
    {
        std::string interface;
        std::uint32_t gateway = 0;
    };
    bool ReadDefaultRoute(Route& route);
    int ReadInterfaces(std::uint32_t* out, int& count, bool masks);

    std::string m_routeTable;
};
