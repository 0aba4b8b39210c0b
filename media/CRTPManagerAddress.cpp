// Local address discovery of CRTPManager.
#include "media/CRTPManager.h"
#include "media/CSnmpMib.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include <arpa/inet.h>
#include <netdb.h>
#include <unistd.h>

namespace {

constexpr int kMaxInterfaces = 50;

// The first IPv4 address of the host name, or "0.0.0.0" when it does not resolve.
std::string HostNameAddress()
{
    // The buffer is zeroed and gethostname gets one byte less than its size, so the name stays
    // terminated even when it is cut.
    char host[HOST_NAME_MAX + 1] = {};
    if (gethostname(host, sizeof host - 1) != 0)
        return "0.0.0.0";
    addrinfo hints{};
    // Asking for AF_INET only is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    addrinfo* result = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &result) != 0 || !result)
        return "0.0.0.0";
    const auto* a = reinterpret_cast<const sockaddr_in*>(result->ai_addr);
    const std::string text = CRTPManager::FormatAddress(a->sin_addr.s_addr);
    freeaddrinfo(result);
    return text;
}

bool IsLoopback(const std::string& address)
{
    return address.starts_with("127.");
}

} // namespace

std::string CRTPManager::FormatAddress(std::uint32_t address)
{
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", address & 0xFF, (address >> 8) & 0xFF,
                  (address >> 16) & 0xFF, address >> 24);
    return text;
}

std::string CRTPManager::GetDefaultGateway()
{
    return FormatAddress(CSnmpMib().GetDefaultGateway());
}

std::string CRTPManager::SelectLocalAddress(const std::string& candidate,
                                            const std::vector<std::string>& addresses,
                                            const std::vector<std::string>& masks, const std::string& gateway)
{
    std::string chosen = candidate;
    // Both walks may differ in length: only entries with both an address and a mask count.
    const std::size_t n = std::min(addresses.size(), masks.size());
    // Addresses and masks are paired by position. The gateway is compared as text, so it has to be
    // in the form FormatAddress writes.
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& a = addresses[i];
        if (!a.empty() && a != "0.0.0.0" && a != "127.0.0.0" && masks[i] != "0.0.0.0" && a == gateway)
            chosen = a;
    }
    return chosen;
}

std::string CRTPManager::AnnouncedAddress(const std::string& candidate, std::uint32_t routeSource)
{
    // Host names that resolve to loopback (127.0.1.1 on Debian) would be announced to peers:
    // the address of the default route's interface is used instead.
    return IsLoopback(candidate) && routeSource != 0 ? FormatAddress(routeSource) : candidate;
}

std::uint32_t CRTPManager::GetLocalAddress()
{
    CSnmpMib mib;
    const std::string gateway = FormatAddress(mib.GetDefaultGateway());
    std::string candidate = HostNameAddress();
    std::uint32_t addresses[kMaxInterfaces];
    std::uint32_t masks[kMaxInterfaces];
    int addressCount = kMaxInterfaces;
    int maskCount = kMaxInterfaces;
    // Each count goes in as the array's capacity and is then used as the number of entries filled.
    // If any step fails, the host name's address stays the candidate.
    if (mib.Open() && mib.Init() && mib.GetAddresses(addresses, addressCount) &&
        mib.GetMasks(masks, maskCount)) {
        std::vector<std::string> a, m;
        for (int i = 0; i < addressCount; ++i)
            a.push_back(FormatAddress(addresses[i]));
        for (int i = 0; i < maskCount; ++i)
            m.push_back(FormatAddress(masks[i]));
        candidate = SelectLocalAddress(candidate, a, m, gateway);
    }
    // The route source is looked up only for a loopback candidate; the 0 passed otherwise leaves
    // the candidate as it is.
    candidate = AnnouncedAddress(candidate, IsLoopback(candidate) ? mib.GetDefaultRouteSource() : 0);
    mib.Close();
    in_addr address{};
    if (inet_aton(candidate.c_str(), &address) == 0)
        return 0;
    return ntohl(address.s_addr);
}
