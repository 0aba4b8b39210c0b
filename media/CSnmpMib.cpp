/*
 * Answers questions about the host's IPv4 setup, walking the getifaddrs list or parsing the
 * kernel's text route table afresh on each call, so no result is cached. Addresses and masks come
 * from one shared walk. The default route's own address takes two steps: the route table yields an
 * interface name, then the interface list turns that name into an address.
 */
#include "media/CSnmpMib.h"

#include <climits>
#include <fstream>
#include <sstream>

#include <ifaddrs.h>
#include <net/route.h>
#include <netinet/in.h>

CSnmpMib::CSnmpMib(std::string routeTable) : m_routeTable(std::move(routeTable))
{}

// On entry count is the capacity of out, on return the number of entries written.
int CSnmpMib::ReadInterfaces(std::uint32_t* out, int& count, bool masks)
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        count = 0;
        return 0;
    }
    int n = 0;
    for (ifaddrs* a = list; a && n < count; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET)
            continue;
        // A missing netmask is stored as 0 instead of being skipped, so entry i of the masks still
        // belongs to entry i of the addresses while the interface list is unchanged.
        const sockaddr* s = masks ? a->ifa_netmask : a->ifa_addr;
        out[n++] = s ? reinterpret_cast<const sockaddr_in*>(s)->sin_addr.s_addr : 0;
    }
    freeifaddrs(list);
    count = n;
    return 1;
}

int CSnmpMib::GetAddresses(std::uint32_t* addresses, int& count)
{
    return ReadInterfaces(addresses, count, false);
}

int CSnmpMib::GetMasks(std::uint32_t* masks, int& count)
{
    return ReadInterfaces(masks, count, true);
}

// Lines of "Iface Destination Gateway Flags RefCnt Use Metric Mask ...", words in hex as they lie
// in memory (network order). The default route with the lowest metric wins.
bool CSnmpMib::ReadDefaultRoute(Route& route)
{
    std::ifstream in(m_routeTable);
    std::string line;
    // The first line holds the column titles; a missing or empty file also ends here.
    if (!std::getline(in, line))
        return false;
    unsigned long bestMetric = ULONG_MAX;
    bool found = false;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string iface;
        unsigned long dest = 0, gateway = 0, flags = 0, refs = 0, use = 0, metric = 0, mask = 0;
        // The base is switched because the counters and the metric are decimal between hex
        // columns.
        fields >> iface >> std::hex >> dest >> gateway >> flags >> std::dec >> refs >> use >> metric >>
            std::hex >> mask;
        // Destination and mask must both be 0, since a route to 0 with a nonzero mask covers only
        // part of the address space. With equal metrics the earlier line stays.
        if (!fields || dest != 0 || mask != 0 || !(flags & RTF_UP) || metric >= bestMetric)
            continue;
        bestMetric = metric;
        route.interface = iface;
        route.gateway = static_cast<std::uint32_t>(gateway);
        found = true;
    }
    return found;
}

std::uint32_t CSnmpMib::GetDefaultGateway()
{
    Route route;
    return ReadDefaultRoute(route) ? route.gateway : 0;
}

std::uint32_t CSnmpMib::GetDefaultRouteSource()
{
    Route route;
    if (!ReadDefaultRoute(route))
        return 0;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return 0;
    std::uint32_t source = 0;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (a->ifa_addr && a->ifa_addr->sa_family == AF_INET && a->ifa_name &&
            route.interface == a->ifa_name) {
            // An interface with several IPv4 addresses yields the first one listed.
            source = reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr.s_addr;
            break;
        }
    }
    freeifaddrs(list);
    return source;
}
