#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>

#include <netinet/in.h>

// One IPv4 socket (TCP or UDP) with blocking calls that another thread can wake.
//
// Every blocking call waits in poll() on the socket together with a wake descriptor, so
// CancelBlocking (from any thread) makes a blocked Connect, Send, Recv, RecvFrom or
// WaitReadable return -1 with errno ECANCELED, and every later call fails the same way until
// Close. The descriptor is never closed under a blocked thread: the owner wakes the thread,
// joins it, and only then calls Close (or destroys the object). Create, Bind, Connect and Close
// belong to the owner; one thread may send while another receives.
//
// Failed calls return -1 with errno set, as the system calls do.
class CBlockingSocket
{
public:
    static constexpr int kConnectTimeoutMs = 3000; // bound of a Connect without a cancel timer

    CBlockingSocket();
    virtual ~CBlockingSocket();

    CBlockingSocket(const CBlockingSocket&) = delete;
    CBlockingSocket& operator=(const CBlockingSocket&) = delete;

    // Opens a socket of type SOCK_STREAM or SOCK_DGRAM and records the local address (localIp,
    // or any address when null, and localPort). 1 on success, 0 on failure.
    [[nodiscard]] int Create(unsigned short localPort, int type, const char* localIp = nullptr);
    // Binds to the recorded local address: 1, or 0 on failure or without a socket.
    [[nodiscard]] int Bind();
    // Connects to remoteIp:port. 0 on success; -1 without a socket, text or port, on failure,
    // or when the cancel timer (else kConnectTimeoutMs) ran out. A connect that timed out
    // closes the socket: Create it again before reuse.
    [[nodiscard]] int Connect(const char* remoteIp, unsigned short port);
    // Closes the socket: the close result, or -1 when none was open.
    int Close();

    // Sends all length bytes, completing partial sends. length, -1 on failure, 0 without a
    // socket or buffer. With timeoutMs >= 0 a send that cannot go on for that long (a peer that
    // stopped reading) fails with ETIMEDOUT; some of the bytes may then be out.
    [[nodiscard]] int Send(const void* buffer, int length, int timeoutMs = -1);
    // Sends one datagram to ip:port. Bytes sent, -1 on failure, 0 when no socket or an
    // argument is missing.
    int SendTo(const void* buffer, int length, unsigned short port, const char* ip);
    // One receive: bytes, 0 when the peer closed, -1 on failure or without a socket.
    [[nodiscard]] int Recv(void* buffer, int size);
    // One datagram: bytes or -1. When positive, port (host order) and ip (dotted) name the sender.
    [[nodiscard]] int RecvFrom(void* buffer, int size, unsigned short& port, std::string& ip);

    // Bounds the blocking calls made from now until StopCancelTimer to delayMs after this
    // call: one that is still blocked then fails with ETIMEDOUT (a Connect also closes the
    // socket, a receive or send leaves it cancelled). 1, or 0 for a delay of 0.
    int StartCancelTimer(unsigned int delayMs);
    // Ends the bound; true when one was set.
    bool StopCancelTimer();

    // Wakes every blocked call and fails every later one until Close. Safe from any thread.
    void CancelBlocking();
    // Waits until data (or an end of stream) can be read: 1 ready, 0 after timeoutMs (-1 waits
    // without limit), -1 on failure or cancel.
    [[nodiscard]] int WaitReadable(int timeoutMs);
    // As WaitReadable for several sockets: readable[i] tells which are ready. The number of
    // ready sockets, 0 after the time-out, -1 when any is closed, cancelled or fails.
    [[nodiscard]] static int WaitAnyReadable(std::span<CBlockingSocket* const> sockets,
                                             std::span<bool> readable, int timeoutMs);

    bool IsOpen() const { return m_socket >= 0; }
    // The bound local port (host order), or 0.
    unsigned short GetLocalPort() const;

private:
    enum class Ready
    {
        Yes,
        TimedOut, // the call's own time limit ran out
        Expired,  // the cancel timer ran out
        Cancelled,
        Failed
    };

    static Ready Poll(std::span<CBlockingSocket* const> sockets, short events, int timeoutMs,
                      std::span<bool> ready);
    Ready WaitFor(short events, int timeoutMs);
    int FailWait(Ready r);
    void CloseDescriptors();

    int m_socket = -1;
    sockaddr_in m_local{};
    sockaddr_in m_remote{};
    std::atomic<bool> m_cancelled{false};
    std::atomic<std::int64_t> m_cancelAt{0}; // steady-clock ns of the cancel timer, 0 = none
    std::mutex m_wakeMutex;                  // guards m_wakeFd against Close during a wake
    int m_wakeFd = -1;
};
