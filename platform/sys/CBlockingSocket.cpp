/*
 * Builds blocking calls that can be woken on top of a non-blocking socket. Send, SendTo, Recv and
 * RecvFrom try the system call first and enter Poll only when it would block, then try again;
 * Connect waits there for its result. Poll watches each socket beside its wake descriptor and
 * weighs the call's own limit against the cancel timer, and FailWait turns a failed wait into -1
 * with errno. Create must come first, since it makes both descriptors and clears an earlier
 * cancel.
 */
#include "platform/sys/CBlockingSocket.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Bounds the fixed array in Poll, which holds two entries for each socket.
constexpr std::size_t kMaxPolled = 8;

std::int64_t NowNs()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

// Milliseconds left until deadlineNs, rounded up so a poll does not end just before it.
int MsUntil(std::int64_t deadlineNs, std::int64_t nowNs)
{
    // With 1.2 ms left this gives 2. A deadline already past is clamped to 0, because poll takes a
    // negative time as no limit at all.
    const std::int64_t ms = (deadlineNs - nowNs + 999'999) / 1'000'000;
    return static_cast<int>(std::clamp<std::int64_t>(ms, 0, INT_MAX));
}

sockaddr_in MakeAddress(in_addr_t address, unsigned short port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = address;
    return a;
}

bool WouldBlock(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK;
}

} // namespace

CBlockingSocket::CBlockingSocket()
{
    m_remote.sin_family = AF_INET;
}

CBlockingSocket::~CBlockingSocket()
{
    CloseDescriptors();
}

int CBlockingSocket::Create(unsigned short localPort, int type, const char* localIp)
{
    CloseDescriptors();
    // Non-blocking underneath: every wait happens in poll() so that it can be woken.
    const int fd = ::socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int wake = fd < 0 ? -1 : ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    // Either both descriptors exist afterwards or neither does; the object then stays closed.
    if (fd < 0 || wake < 0) {
        if (fd >= 0)
            ::close(fd);
        std::fputs("Socket creation failed\n", stdout);
        return 0;
    }
    m_socket = fd;
    {
        std::lock_guard lock(m_wakeMutex);
        m_wakeFd = wake;
    }
    // This is the one place that clears the flag. A cancel timer already set is left running.
    m_cancelled = false;
    in_addr address{};
    if (localIp == nullptr)
        address.s_addr = htonl(INADDR_ANY);
    else if (inet_aton(localIp, &address) == 0)
        address.s_addr = INADDR_NONE; // as a malformed text always gave: the bind fails
    // Only recorded here; the system learns of the address in Bind.
    m_local = MakeAddress(address.s_addr, localPort);
    return 1;
}

int CBlockingSocket::Bind()
{
    if (m_socket < 0)
        return 0;
    if (::bind(m_socket, reinterpret_cast<const sockaddr*>(&m_local), sizeof m_local) != 0) {
        std::fputs("bind error\n", stdout);
        return 0;
    }
    return 1;
}

int CBlockingSocket::Connect(const char* remoteIp, unsigned short port)
{
    in_addr address{};
    if (m_socket < 0 || remoteIp == nullptr || port == 0 || inet_aton(remoteIp, &address) == 0) {
        errno = EINVAL;
        return -1;
    }
    if (m_cancelled) {
        errno = ECANCELED;
        return -1;
    }
    m_remote = MakeAddress(address.s_addr, port);
    if (::connect(m_socket, reinterpret_cast<const sockaddr*>(&m_remote), sizeof m_remote) == 0)
        return 0;
    // After EINTR the connect goes on in the background, just as after EINPROGRESS.
    if (errno != EINPROGRESS && errno != EINTR)
        return -1;
    // A running cancel timer replaces the default limit, even when it is longer than 3000 ms. Poll
    // reads the timer itself, so no limit is passed for it.
    const int limit = m_cancelAt.load() != 0 ? -1 : kConnectTimeoutMs;
    const Ready r = WaitFor(POLLOUT, limit);
    if (r == Ready::Yes) {
        // Writable only means that the attempt has ended; SO_ERROR tells whether it succeeded.
        int error = 0;
        socklen_t len = sizeof error;
        if (::getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &error, &len) != 0)
            return -1;
        if (error == 0)
            return 0;
        errno = error;
        return -1;
    }
    // A cancelled or failed wait leaves the socket open and keeps the errno set by Poll. In this
    // branch errno is set after closing, since close may change it.
    if (r == Ready::TimedOut || r == Ready::Expired) {
        // No other thread uses a socket that is still connecting, so it can be closed here.
        CloseDescriptors();
        errno = ETIMEDOUT;
    }
    return -1;
}

int CBlockingSocket::Close()
{
    if (m_socket < 0)
        return -1;
    const int r = ::close(m_socket);
    // Cleared before CloseDescriptors, which would otherwise close the same number again, perhaps
    // after another thread had been given it.
    m_socket = -1;
    CloseDescriptors();
    return r == 0 ? 0 : -1;
}

void CBlockingSocket::CloseDescriptors()
{
    if (m_socket >= 0) {
        ::close(m_socket);
        m_socket = -1;
    }
    // The lock keeps CancelBlocking from writing to a descriptor that is being closed or whose
    // number has been reused.
    std::lock_guard lock(m_wakeMutex);
    if (m_wakeFd >= 0) {
        ::close(m_wakeFd);
        m_wakeFd = -1;
    }
}

int CBlockingSocket::Send(const void* buffer, int length, int timeoutMs)
{
    if (m_socket < 0 || buffer == nullptr || length <= 0)
        return 0;
    if (m_cancelled) {
        errno = ECANCELED;
        return -1;
    }
    const char* p = static_cast<const char*>(buffer);
    int left = length;
    while (left > 0) {
        // MSG_NOSIGNAL turns a broken connection into an EPIPE error instead of a SIGPIPE, which
        // by default ends the process.
        const ssize_t n = ::send(m_socket, p, static_cast<size_t>(left), MSG_NOSIGNAL);
        if (n > 0) {
            // If 600 of 1000 bytes are taken, the next round sends the remaining 400.
            p += n;
            left -= static_cast<int>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && WouldBlock(errno)) {
            // The limit starts afresh with each wait, so a peer that keeps reading slowly can
            // stretch the whole call well beyond timeoutMs.
            const Ready r = WaitFor(POLLOUT, timeoutMs);
            if (r != Ready::Yes)
                return FailWait(r);
        } else {
            return -1;
        }
    }
    return length;
}

int CBlockingSocket::SendTo(const void* buffer, int length, unsigned short port, const char* ip)
{
    // Unlike Send, this lets a length of 0 through, as an empty datagram is valid.
    if (m_socket < 0 || buffer == nullptr || length < 0 || port == 0 || ip == nullptr)
        return 0;
    in_addr address{};
    if (inet_aton(ip, &address) == 0) {
        errno = EINVAL;
        return -1;
    }
    if (m_cancelled) {
        errno = ECANCELED;
        return -1;
    }
    const sockaddr_in to = MakeAddress(address.s_addr, port);
    for (;;) {
        const ssize_t n = ::sendto(m_socket, buffer, static_cast<size_t>(length), MSG_NOSIGNAL,
                                   reinterpret_cast<const sockaddr*>(&to), sizeof to);
        if (n >= 0)
            return static_cast<int>(n);
        if (errno == EINTR)
            continue;
        if (!WouldBlock(errno))
            return -1;
        // There is no limit of its own here; only the cancel timer or CancelBlocking ends the wait
        // early.
        const Ready r = WaitFor(POLLOUT, -1);
        if (r != Ready::Yes)
            return FailWait(r);
    }
}

int CBlockingSocket::Recv(void* buffer, int size)
{
    if (m_socket < 0 || buffer == nullptr || size <= 0) {
        errno = m_socket < 0 ? EBADF : EINVAL;
        return -1;
    }
    for (;;) {
        // Tested before each receive, so a cancelled socket fails even when data is already
        // waiting.
        if (m_cancelled) {
            errno = ECANCELED;
            return -1;
        }
        const ssize_t n = ::recv(m_socket, buffer, static_cast<size_t>(size), 0);
        if (n >= 0)
            return static_cast<int>(n);
        if (errno == EINTR)
            continue;
        if (!WouldBlock(errno))
            return -1;
        const Ready r = WaitFor(POLLIN, -1);
        if (r != Ready::Yes)
            return FailWait(r);
    }
}

int CBlockingSocket::RecvFrom(void* buffer, int size, unsigned short& port, std::string& ip)
{
    if (m_socket < 0 || buffer == nullptr || size <= 0) {
        errno = m_socket < 0 ? EBADF : EINVAL;
        return -1;
    }
    for (;;) {
        if (m_cancelled) {
            errno = ECANCELED;
            return -1;
        }
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const ssize_t n = ::recvfrom(m_socket, buffer, static_cast<size_t>(size), 0,
                                     reinterpret_cast<sockaddr*>(&from), &len);
        // Port and ip are written only on success, including an empty datagram with result 0; on
        // failure the caller's values stay as they were.
        if (n >= 0) {
            char text[INET_ADDRSTRLEN] = {};
            ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
            ip = text;
            port = ntohs(from.sin_port);
            return static_cast<int>(n);
        }
        if (errno == EINTR)
            continue;
        if (!WouldBlock(errno))
            return -1;
        const Ready r = WaitFor(POLLIN, -1);
        if (r != Ready::Yes)
            return FailWait(r);
    }
}

int CBlockingSocket::StartCancelTimer(unsigned int delayMs)
{
    if (delayMs == 0)
        return 0;
    // Stored as a fixed point in time, so successive calls share one bound: 500 ms used up by two
    // calls is not granted again to a third. Poll reads it once on entry, so starting or stopping
    // the timer does not affect a wait already under way.
    m_cancelAt = NowNs() + static_cast<std::int64_t>(delayMs) * 1'000'000;
    return 1;
}

bool CBlockingSocket::StopCancelTimer()
{
    // Reads and clears in one step. The result is true even if the time had already run out.
    return m_cancelAt.exchange(0) != 0;
}

void CBlockingSocket::CancelBlocking()
{
    // The flag is set before the wake. A thread that tested the flag just before this still finds
    // the descriptor readable in poll, so the cancel cannot be missed.
    m_cancelled = true;
    std::lock_guard lock(m_wakeMutex);
    if (m_wakeFd >= 0)
        ::eventfd_write(m_wakeFd, 1); // stays readable: every later poll sees it too
}

int CBlockingSocket::WaitReadable(int timeoutMs)
{
    bool ready = false;
    CBlockingSocket* self = this;
    return WaitAnyReadable(std::span(&self, 1), std::span(&ready, 1), timeoutMs);
}

int CBlockingSocket::WaitAnyReadable(std::span<CBlockingSocket* const> sockets, std::span<bool> readable,
                                     int timeoutMs)
{
    if (sockets.empty() || readable.size() < sockets.size()) {
        errno = EINVAL;
        return -1;
    }
    std::fill(readable.begin(), readable.end(), false);
    const Ready r = Poll(sockets, POLLIN, timeoutMs, readable);
    if (r == Ready::Yes)
        return static_cast<int>(std::count(readable.begin(), readable.end(), true));
    if (r == Ready::TimedOut)
        return 0;
    if (r == Ready::Expired) {
        // Only the sockets whose own timer has run out become cancelled; the others in the group
        // remain usable.
        for (CBlockingSocket* s : sockets)
            if (const std::int64_t at = s->m_cancelAt.load(); at != 0 && at <= NowNs())
                s->FailWait(r);
        errno = ETIMEDOUT;
    }
    return -1;
}

unsigned short CBlockingSocket::GetLocalPort() const
{
    // Asks the system instead of m_local, so a socket bound to port 0 reports the port it was
    // given.
    sockaddr_in a{};
    socklen_t len = sizeof a;
    if (m_socket < 0 || ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        return 0;
    return ntohs(a.sin_port);
}

CBlockingSocket::Ready CBlockingSocket::WaitFor(short events, int timeoutMs)
{
    bool ready = false;
    CBlockingSocket* self = this;
    return Poll(std::span(&self, 1), events, timeoutMs, std::span(&ready, 1));
}

// Turns a failed wait inside a call into the call's result.
int CBlockingSocket::FailWait(Ready r)
{
    // Running out of the cancel timer also cancels the socket, so later calls fail too, whereas
    // the call's own time limit leaves it usable. For the other results errno already holds the
    // reason from Poll.
    if (r == Ready::Expired) {
        CancelBlocking();
        errno = ETIMEDOUT;
    } else if (r == Ready::TimedOut) {
        errno = ETIMEDOUT;
    }
    return -1;
}

CBlockingSocket::Ready CBlockingSocket::Poll(std::span<CBlockingSocket* const> sockets, short events,
                                             int timeoutMs, std::span<bool> ready)
{
    const std::size_t n = sockets.size();
    if (n > kMaxPolled) {
        errno = EINVAL;
        return Ready::Failed;
    }
    std::array<pollfd, 2 * kMaxPolled> fds{};
    std::int64_t cancelAt = 0;
    for (std::size_t i = 0; i < n; ++i) {
        CBlockingSocket& s = *sockets[i];
        if (s.m_socket < 0) {
            errno = EBADF;
            return Ready::Failed;
        }
        // Held only while the entry is filled in, never during the poll, so CancelBlocking can
        // always get through to wake it.
        std::lock_guard lock(s.m_wakeMutex);
        fds[2 * i] = {s.m_socket, events, 0};
        fds[2 * i + 1] = {s.m_wakeFd, POLLIN, 0};
        // The earliest timer of the group counts: with timers at 900 and 700, the wait ends at
        // 700.
        if (const std::int64_t at = s.m_cancelAt.load(); at != 0 && (cancelAt == 0 || at < cancelAt))
            cancelAt = at;
    }
    const std::int64_t start = NowNs();
    const std::int64_t ownEnd = timeoutMs < 0 ? 0 : start + static_cast<std::int64_t>(timeoutMs) * 1'000'000;
    for (;;) {
        for (std::size_t i = 0; i < n; ++i)
            if (sockets[i]->m_cancelled) {
                errno = ECANCELED;
                return Ready::Cancelled;
            }
        const std::int64_t now = NowNs();
        // Checked before polling, so an expired timer wins even over a socket that is ready.
        if (cancelAt != 0 && now >= cancelAt)
            return Ready::Expired;
        int wait = -1;
        if (timeoutMs >= 0)
            wait = MsUntil(ownEnd, now);
        // The nearer limit decides: 200 ms of its own and 50 ms on the timer give 50. With
        // neither, wait stays -1 and poll has no limit.
        if (cancelAt != 0)
            wait = wait < 0 ? MsUntil(cancelAt, now) : std::min(wait, MsUntil(cancelAt, now));
        const int r = ::poll(fds.data(), static_cast<nfds_t>(2 * n), wait);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return Ready::Failed;
        if (r == 0) {
            // When both limits fall on the same instant the cancel timer wins: this test fails and
            // the next round returns Expired.
            if (timeoutMs >= 0 && NowNs() >= ownEnd && (cancelAt == 0 || ownEnd < cancelAt))
                return Ready::TimedOut;
            continue; // the cancel timer is checked at the top
        }
        bool any = false;
        for (std::size_t i = 0; i < n; ++i) {
            // A wake takes precedence over data, and one cancelled socket fails the wait for the
            // whole group. Entries of ready may already be set by then.
            if (fds[2 * i + 1].revents != 0) {
                errno = ECANCELED;
                return Ready::Cancelled;
            }
            ready[i] = fds[2 * i].revents != 0; // errors and hang-ups are reported by the next call
            any = any || ready[i];
        }
        if (any)
            return Ready::Yes;
    }
}
