#pragma once

// A UDP socket on 127.0.0.1 standing in for a peer, plus RTP packet helpers for tests.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

struct LoopbackUdp
{
    int fd = -1;
    int port = 0;

    // Binds the port, or any free one when port is 0; fd is -1 when the bind failed.
    explicit LoopbackUdp(int wanted = 0)
    {
        fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a = Address(wanted);
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            Reset();
            return;
        }
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    ~LoopbackUdp() { Reset(); }
    LoopbackUdp(const LoopbackUdp&) = delete;
    LoopbackUdp& operator=(const LoopbackUdp&) = delete;

    static sockaddr_in Address(int port)
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        return a;
    }

    bool SendTo(int to, const std::vector<std::uint8_t>& data) const
    {
        const sockaddr_in a = Address(to);
        return ::sendto(fd, data.data(), data.size(), 0, reinterpret_cast<const sockaddr*>(&a), sizeof a) ==
               static_cast<ssize_t>(data.size());
    }

    // Waits up to timeoutMs for one datagram: its bytes (and sender's port), or false.
    bool Receive(std::vector<std::uint8_t>& out, int timeoutMs, int* fromPort = nullptr) const
    {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0)
            return false;
        out.resize(2048);
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const ssize_t got =
            ::recvfrom(fd, out.data(), out.size(), 0, reinterpret_cast<sockaddr*>(&from), &len);
        if (got < 0)
            return false;
        out.resize(static_cast<std::size_t>(got));
        if (fromPort)
            *fromPort = ntohs(from.sin_port);
        return true;
    }

private:
    void Reset()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
        port = 0;
    }
};

// An even port whose odd neighbour was free too, for an RTP/RTCP pair that another program binds.
inline int FreeEvenPortPair()
{
    for (int tries = 0; tries < 200; ++tries) {
        LoopbackUdp probe;
        if (probe.port % 2 != 0 || probe.port > 65000)
            continue;
        LoopbackUdp odd(probe.port + 1);
        if (odd.fd >= 0)
            return probe.port;
    }
    return 0;
}

// Whether some program has a UDP socket bound to the port (read from the kernel's table, which
// does not disturb the program that is about to bind it).
inline bool UdpPortBound(int port)
{
    std::ifstream table("/proc/net/udp");
    std::string line;
    std::getline(table, line);
    char wanted[8];
    std::snprintf(wanted, sizeof wanted, ":%04X", port);
    while (std::getline(table, line)) {
        const auto colon = line.find(':');
        const auto local = line.find(wanted, colon + 1);
        if (local != std::string::npos && local < line.find(' ', line.find_first_not_of(' ', colon + 1)))
            return true;
    }
    return false;
}

struct RtpPacketFields
{
    int payloadType = 4;
    bool marker = false;
    std::uint16_t sequence = 0;
    std::uint32_t timestamp = 0;
    std::uint32_t ssrc = 0;
};

inline std::vector<std::uint8_t> MakeRtpPacket(const RtpPacketFields& f,
                                               const std::vector<std::uint8_t>& payload)
{
    std::vector<std::uint8_t> p(12 + payload.size());
    p[0] = 0x80;
    p[1] = static_cast<std::uint8_t>((f.marker ? 0x80 : 0) | (f.payloadType & 0x7F));
    p[2] = static_cast<std::uint8_t>(f.sequence >> 8);
    p[3] = static_cast<std::uint8_t>(f.sequence);
    for (int i = 0; i < 4; ++i) {
        p[4 + i] = static_cast<std::uint8_t>(f.timestamp >> (24 - 8 * i));
        p[8 + i] = static_cast<std::uint8_t>(f.ssrc >> (24 - 8 * i));
    }
    std::copy(payload.begin(), payload.end(), p.begin() + 12);
    return p;
}

inline RtpPacketFields ParseRtpPacket(const std::vector<std::uint8_t>& p)
{
    RtpPacketFields f;
    if (p.size() < 12)
        return f;
    f.payloadType = p[1] & 0x7F;
    f.marker = (p[1] & 0x80) != 0;
    f.sequence = static_cast<std::uint16_t>(p[2] << 8 | p[3]);
    f.timestamp = static_cast<std::uint32_t>(p[4]) << 24 | p[5] << 16 | p[6] << 8 | p[7];
    f.ssrc = static_cast<std::uint32_t>(p[8]) << 24 | p[9] << 16 | p[10] << 8 | p[11];
    return f;
}
