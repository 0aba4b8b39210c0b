#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

// A scripted server on 127.0.0.1: one listener, one accepted peer, driven with the system calls so
// that the tests choose how the bytes are cut into segments.
class LoopbackServer
{
public:
    LoopbackServer()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(m_listener, 4);
        socklen_t len = sizeof a;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
    }
    ~LoopbackServer()
    {
        ClosePeer();
        ::close(m_listener);
    }

    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    unsigned short Port() const { return m_port; }

    // Accepts the client: false when none came within 5 s.
    bool Accept()
    {
        pollfd p{m_listener, POLLIN, 0};
        if (::poll(&p, 1, 5000) != 1)
            return false;
        m_peer = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        const int one = 1;
        ::setsockopt(m_peer, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        return m_peer >= 0;
    }

    // Sends the bytes with one send; a pause afterwards lets them arrive as a segment of their own.
    void Send(const std::vector<std::uint8_t>& bytes, bool pause = true)
    {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(m_peer, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            sent += static_cast<std::size_t>(n);
        }
        if (pause)
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }

    // Reads exactly n bytes, or what arrived within 5 s.
    std::vector<std::uint8_t> Read(std::size_t n)
    {
        std::vector<std::uint8_t> out(n);
        std::size_t got = 0;
        while (got < n) {
            pollfd p{m_peer, POLLIN, 0};
            if (::poll(&p, 1, 5000) != 1)
                break;
            const ssize_t r = ::recv(m_peer, out.data() + got, n - got, 0);
            if (r <= 0)
                break;
            got += static_cast<std::size_t>(r);
        }
        out.resize(got);
        return out;
    }

    // Ends the peer's side from any thread: the client's reads see the end of the stream.
    void ShutdownPeer() { ::shutdown(m_peer, SHUT_RDWR); }

    // Orderly close (FIN).
    void ClosePeer()
    {
        if (m_peer >= 0)
            ::close(m_peer);
        m_peer = -1;
    }

    // Abortive close: the client sees a reset.
    void ResetPeer()
    {
        const linger hard{1, 0};
        ::setsockopt(m_peer, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        ClosePeer();
    }

private:
    int m_listener = -1;
    int m_peer = -1;
    unsigned short m_port = 0;
};

// Guards a call that must return on its own: when it has not returned within 5 s the watchdog
// shuts the server's side down, so a missing wake-up fails the test instead of hanging it.
class PeerWatchdog
{
public:
    explicit PeerWatchdog(LoopbackServer& server)
        : m_thread([this, &server] {
              std::unique_lock lock(m_mutex);
              if (!m_done.wait_for(lock, std::chrono::seconds(5), [this] { return m_finished; })) {
                  m_fired = true;
                  server.ShutdownPeer();
              }
          })
    {}
    ~PeerWatchdog() { Finish(); }

    // Ends the watch; true when the call returned before the watchdog had to step in.
    bool Finish()
    {
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        return !m_fired;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::atomic<bool> m_fired{false};
    std::thread m_thread;
};
