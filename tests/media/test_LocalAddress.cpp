// Local address discovery: the selection rule and the address text.
#include "media/CRTPManager.h"
#include "media/CSnmpMib.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <arpa/inet.h>

namespace {

// Checks how the call code settles on the address it announces, working from fixed tables up to
// the real machine. SelectLocalAddress is given the interface list, masks and gateway as text, so
// its rule is tested without touching the network. FormatAddress then fixes the byte order, which
// the route table test relies on to read its gateway. The last test asks the running host, so its
// outcome depends on the routes found there.
TEST(LocalAddress, InterfaceThatIsTheNextHopReplacesTheHostAddress)
{
    struct Case
    {
        const char* name;
        // Paired by index: in the last row the second address equals the gateway but has no mask,
        // so the candidate stays.
        std::vector<std::string> addresses, masks;
        std::string gateway, candidate, chosen;
    };
    const Case cases[] = {
        {"dial-up interface is the next hop",
         {"192.0.2.5", "198.51.100.7"},
         {"255.255.255.0", "255.255.255.255"},
         "198.51.100.7",
         "192.0.2.5",
         "198.51.100.7"},
        {"mask 0 is never chosen", {"198.51.100.7"}, {"0.0.0.0"}, "198.51.100.7", "192.0.2.5", "192.0.2.5"},
        {"no default route", {"192.0.2.5"}, {"255.255.255.0"}, "0.0.0.0", "192.0.2.5", "192.0.2.5"},
        {"LAN behind a router", {"192.0.2.5"}, {"255.255.255.0"}, "192.0.2.1", "192.0.2.5", "192.0.2.5"},
        {"empty and zero addresses skipped",
         {"", "0.0.0.0"},
         {"255.0.0.0", "255.0.0.0"},
         "0.0.0.0",
         "10.0.0.1",
         "10.0.0.1"},
        {"more addresses than masks",
         {"192.0.2.5", "198.51.100.7"},
         {"255.255.255.0"},
         "198.51.100.7",
         "192.0.2.5",
         "192.0.2.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CRTPManager::SelectLocalAddress(c.candidate, c.addresses, c.masks, c.gateway), c.chosen)
            << c.name;
}

TEST(LocalAddress, FormatPrintsTheLowestByteFirst)
{
    EXPECT_EQ(CRTPManager::FormatAddress(0x0100007F), "127.0.0.1");
    // inet_addr returns network byte order, so on a little-endian host the first octet is the
    // lowest byte, as FormatAddress expects.
    EXPECT_EQ(CRTPManager::FormatAddress(inet_addr("198.51.100.7")), "198.51.100.7");
    EXPECT_EQ(CRTPManager::FormatAddress(0), "0.0.0.0");
}

TEST(LocalAddress, DefaultRouteFromTheRouteTable)
{
    const auto path = std::filesystem::temp_directory_path() / "talvora_route_test";
    {
        // The inner scope closes the stream, so the rows are on disk before CSnmpMib reads them.
        // The metric 200 default route comes first, so taking the first match would fail.
        std::ofstream out(path);
        out << "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
            << "eth1\t00000000\t0202000A\t0003\t0\t0\t200\t00000000\t0\t0\t0\n"
            << "eth0\t0002000A\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
            << "eth0\t00000000\t0102000A\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";
    }
    CSnmpMib mib(path.string());
    // The gateway text 0102000A is the number 0x0102000A; its bytes from the lowest up are 0A, 00,
    // 02, 01.
    EXPECT_EQ(CRTPManager::FormatAddress(mib.GetDefaultGateway()), "10.0.2.1"); // the lower metric
    std::filesystem::remove(path);
    CSnmpMib none("/nonexistent/route");
    EXPECT_EQ(none.GetDefaultGateway(), 0u);
}

TEST(LocalAddress, LoopbackGivesWayToTheDefaultRoutesSource)
{
    struct Case
    {
        const char* name;
        const char* candidate;
        const char* routeSource; // "" for no default route
        const char* announced;
    };
    const Case cases[] = {
        {"Debian's host name address", "127.0.1.1", "192.0.2.5", "192.0.2.5"},
        {"loopback without a route stays", "127.0.0.1", "", "127.0.0.1"},
        {"a LAN address stays", "192.0.2.5", "198.51.100.7", "192.0.2.5"},
        {"no address at all", "0.0.0.0", "192.0.2.5", "0.0.0.0"},
    };
    for (const Case& c : cases) {
        const std::uint32_t source = *c.routeSource ? inet_addr(c.routeSource) : 0;
        EXPECT_EQ(CRTPManager::AnnouncedAddress(c.candidate, source), c.announced) << c.name;
    }
}

// On this machine, whatever its network: the address is a real one, and loopback only when no
// default route gives another.
TEST(LocalAddress, ThisMachinesAddressIsLoopbackOnlyWithoutARoute)
{
    const std::uint32_t address = CRTPManager::GetLocalAddress();
    const bool loopback = address >> 24 == 127u;
    EXPECT_TRUE(!loopback || CSnmpMib().GetDefaultRouteSource() == 0)
        << CRTPManager::FormatAddress(htonl(address)) << " announced although a default route exists";
}

} // namespace
