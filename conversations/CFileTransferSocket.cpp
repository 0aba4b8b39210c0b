/*
 * Makes one TCP connection on a thread of its own and receives frames from it, while other threads
 * may send on it. Listen may come first, Start hands over the plan, and Run goes through Establish
 * and the owner's OnEstablished into ReceiveLoop, then reports the end. The sockets are
 * non-blocking, and waits go through poll together with an eventfd that is written but never read,
 * so a stop or end request stays visible to later waits. m_data goes from -1 to the connection at
 * most once before the destructor, and m_sendMutex lets one Send at a time use it.
 */
#include "conversations/CFileTransferSocket.h"

#include "common/WriteLog.h"
#include "conversations/IFileTransferSocketOwner.h"

#include <cerrno>
#include <chrono>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::size_t kReceiveBuffer = 256 * 1024;
constexpr int kBacklog = 8;

// Takes numeric dotted IPv4 only: inet_pton looks up no host names, and an empty or malformed text
// gives false.
bool ToAddress(const std::string& ip, std::uint16_t port, sockaddr_in& out)
{
    out = {};
    out.sin_family = AF_INET;
    out.sin_port = htons(port);
    return ::inet_pton(AF_INET, ip.c_str(), &out.sin_addr) == 1;
}

int NewStreamSocket()
{
    return ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

// The steady clock keeps the deadline in Establish unaffected by changes of the system time.
std::int64_t NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

CFileTransferSocket::CFileTransferSocket(IFileTransferSocketOwner& owner)
    : m_owner(owner), m_wake(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{}

CFileTransferSocket::~CFileTransferSocket()
{
    // The join comes first because the thread itself uses and closes m_listen and reads m_data;
    // after it, this thread is their only user.
    StopAndJoin();
    CloseListener();
    if (const int fd = m_data.exchange(-1); fd >= 0)
        ::close(fd);
    if (m_wake >= 0)
        ::close(m_wake);
}

int CFileTransferSocket::Listen(const std::string& ip, std::uint16_t port)
{
    sockaddr_in address{};
    if (m_listen >= 0 || m_thread.joinable() || !ToAddress(ip, port, address))
        return 0;
    const int fd = NewStreamSocket();
    if (fd < 0)
        return 0;
    // A port whose last transfer is in TIME_WAIT is free again; one that listens stays taken.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, kBacklog) != 0) {
        ::close(fd);
        return 0;
    }
    // Stored only once bind and listen have both succeeded, so after a failure m_listen is still
    // -1 and Listen can be tried again with another port.
    m_listen = fd;
    m_listenPort = port;
    return 1;
}

int CFileTransferSocket::Start(Plan plan)
{
    // A thread that has finished stays joinable until it is joined, so a second Start is refused
    // even after the connection has ended.
    if (m_thread.joinable())
        return 0;
    m_plan = std::move(plan);
    m_thread = std::thread([this] { Run(); });
    return 1;
}

void CFileTransferSocket::StopAndJoin()
{
    RequestStop();
    if (m_thread.joinable())
        m_thread.join();
}

void CFileTransferSocket::RequestStop()
{
    // The flag is set before the eventfd is written, so a thread woken by it already sees the
    // stop. Later calls find the flag set and write nothing.
    if (m_stop.exchange(true))
        return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_wake, &one, sizeof one);
}

void CFileTransferSocket::EndReceiving()
{
    if (m_bEndAsked.exchange(true) || m_stop.load())
        return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_wake, &one, sizeof one);
}

int CFileTransferSocket::Send(const void* data, std::size_t length, bool wait)
{
    std::unique_lock lock(m_sendMutex, std::defer_lock);
    if (wait)
        lock.lock();
    // With wait true the lock is already held and this loop is skipped. Otherwise it tries about
    // once per millisecond and gives up after 500 failed tries that were each followed by a sleep.
    for (int ms = 0; !lock.owns_lock() && !lock.try_lock(); ++ms) {
        if (ms >= kNoWaitLockMs)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const int fd = m_data.load();
    if (fd < 0 || m_stop.load())
        return -1;
    const auto* p = static_cast<const std::uint8_t*>(data);
    std::size_t sent = 0;
    while (sent < length) {
        // Without MSG_NOSIGNAL, sending to a connection the peer has closed would raise SIGPIPE,
        // which ends the process by default. A short send is normal: the loop goes on from the
        // bytes already taken.
        const ssize_t n = ::send(fd, p + sent, length - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || !wait)
            return -1;
        // The time-out starts anew at each wait, so a slow peer that keeps taking bytes may need
        // longer than kSendTimeoutMs for the whole frame.
        if (WaitFor(fd, POLLOUT, kSendTimeoutMs) != 1)
            return -1;
    }
    return static_cast<int>(length);
}

int CFileTransferSocket::WaitFor(int fd, short events, int timeoutMs) const
{
    pollfd fds[2] = {{m_wake, POLLIN, 0}, {fd, events, 0}};
    for (;;) {
        const int r = ::poll(fds, 2, timeoutMs);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return r;
        // The wake descriptor wins when both are ready. An error or hang-up on fd also counts as
        // ready, and the caller's next recv or send then reports it.
        return fds[0].revents ? -1 : 1;
    }
}

void CFileTransferSocket::CloseListener()
{
    if (m_listen >= 0)
        ::close(m_listen);
    m_listen = -1;
}

void CFileTransferSocket::Run()
{
    m_buffer.resize(kReceiveBuffer);
    const bool ok = Establish();
    CloseListener();
    // After a stop the owner gets neither OnEstablished nor OnConnectionEnded; whoever asked for
    // the stop already knows.
    if (m_stop.load())
        return;
    m_owner.OnEstablished(ok);
    if (!ok)
        return;
    ReceiveLoop();
    // The owner still sends its end frame from here.
    if (!m_stop.load())
        m_owner.OnConnectionEnded();
    RequestStop();
    // Wakes a Send of another thread that waits for room.
    ::shutdown(m_data.load(), SHUT_RDWR);
}

bool CFileTransferSocket::IsPeer(const sockaddr_in& from) const
{
    sockaddr_in peer{};
    // Only the address is compared, so the port is given as 0: a connecting peer normally comes
    // from a port its system picked.
    return ToAddress(m_plan.peerIp, 0, peer) && peer.sin_addr.s_addr == from.sin_addr.s_addr;
}

// True means a connection was taken off the queue, even a refused one, which leaves fd as it was.
// False means accept4 failed, and errno still holds the reason for the caller.
bool CFileTransferSocket::AcceptOne(int& fd)
{
    sockaddr_in from{};
    socklen_t size = sizeof from;
    const int accepted =
        ::accept4(m_listen, reinterpret_cast<sockaddr*>(&from), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (accepted < 0)
        return false;
    if (!IsPeer(from)) {
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
        WriteLog(this, "File transfer : connection from %s refused, expected %s", text,
                 m_plan.peerIp.c_str());
        ::close(accepted);
        return true;
    }
    fd = accepted;
    return true;
}

void CFileTransferSocket::TakeQueued()
{
    int fd = -1;
    // Refused connections are passed over until the peer's is found or accept4 fails; the listener
    // is non-blocking, so an empty queue ends the loop instead of waiting.
    while (fd < 0 && m_listen >= 0 && AcceptOne(fd)) {
    }
    if (fd >= 0)
        m_data.store(fd);
}

void CFileTransferSocket::StartConnect(int& fd)
{
    sockaddr_in address{};
    if (!ToAddress(m_plan.connectIp, m_plan.connectPort, address) || (fd = NewStreamSocket()) < 0)
        return;
    // EINPROGRESS is the usual answer of a non-blocking connect; Establish learns the outcome once
    // the socket becomes writable.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 && errno != EINPROGRESS) {
        ::close(fd);
        fd = -1;
    }
}

bool CFileTransferSocket::Establish()
{
    if (m_plan.takeQueued) {
        TakeQueued();
        // With the listener closed, accepting is false below even if the plan asks for it: when
        // nothing was queued, only connectIp can still give a connection.
        CloseListener();
    }
    if (m_data.load() >= 0)
        return true;
    bool accepting = m_plan.accept && m_listen >= 0;
    int connecting = -1;
    if (!m_plan.connectIp.empty()) {
        StartConnect(connecting);
        if (connecting < 0)
            return false;
    } else if (!accepting) {
        return false;
    }
    const std::int64_t deadline = NowMs() + kEstablishTimeoutMs;
    while (!m_stop.load()) {
        // poll skips entries with a negative descriptor, so -1 switches off the listener or the
        // outgoing connect without changing the indexes.
        pollfd fds[3] = {
            {m_wake, POLLIN, 0}, {accepting ? m_listen : -1, POLLIN, 0}, {connecting, POLLOUT, 0}};
        // Worked out anew in each round, so refused connections do not extend the limit: one
        // refused after 12 s leaves 18000 ms of the 30000.
        const int left = static_cast<int>(deadline - NowMs());
        const int r = left > 0 ? ::poll(fds, 3, left) : 0;
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0 || fds[0].revents)
            break;
        int accepted = -1;
        if (fds[1].revents) {
            const bool took = AcceptOne(accepted);
            if (took && accepted >= 0) {
                m_data.store(accepted);
                break;
            }
            // A listener that fails for good (no descriptors left) is given up, not polled in a loop.
            if (!took && errno != EAGAIN && errno != EWOULDBLOCK && errno != ECONNABORTED && errno != EINTR) {
                accepting = false;
                // An outgoing connect still under way gets the rest of the time; without one there
                // is nothing left to wait for.
                if (connecting < 0)
                    break;
            }
        }
        // A finished connect shows up here whether it succeeded or failed; SO_ERROR tells which.
        if (fds[2].revents) {
            int error = 0;
            socklen_t size = sizeof error;
            ::getsockopt(connecting, SOL_SOCKET, SO_ERROR, &error, &size);
            if (error == 0) {
                // Setting connecting to -1 hands the descriptor to m_data, so the cleanup after
                // the loop does not close the live connection.
                m_data.store(std::exchange(connecting, -1));
                break;
            }
            WriteLog(this, "File transfer : connect to %s:%u failed (%d)", m_plan.connectIp.c_str(),
                     m_plan.connectPort, error);
            break;
        }
    }
    if (connecting >= 0)
        ::close(connecting);
    return m_data.load() >= 0;
}

void CFileTransferSocket::ReceiveLoop()
{
    const int fd = m_data.load();
    // The sender waits for each tenth chunk's acknowledgement: a small frame must never sit in the
    // send buffer waiting for the peer's delayed ACK.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // The stop is checked for each frame, because one recv can bring several and those after a
    // stop must not reach the owner. An owner's answer of 0 becomes false.
    const auto handler = [this](const ftframe::Header& header, std::span<const std::uint8_t> body) {
        if (m_stop.load())
            return false;
        const bool data = header.type == ftframe::kData || header.type == ftframe::kAck;
        return (data ? m_owner.OnDataFrame(header.type, header.value, body)
                     : m_owner.OnControlFrame(header.type, header.value, body)) != 0;
    };
    const auto ahead = [this](const ftframe::Header& header) {
        return header.type == ftframe::kData && !m_stop.load() && m_owner.OnDataAhead(header.value);
    };
    while (!m_stop.load() && !m_bEndAsked.load()) {
        // Read first and wait only when nothing is there: a busy transfer rarely waits.
        const ssize_t n = ::recv(fd, m_buffer.data(), m_buffer.size(), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // There is no time limit here: a silent peer is waited for until bytes, an error, a
            // stop or EndReceiving comes. Returning lets Run report the end unless a stop was
            // asked.
            if (WaitFor(fd, POLLIN, -1) != 1)
                return;
            continue;
        }
        if (n <= 0)
            return;
        if (!m_reader.Feed({m_buffer.data(), static_cast<std::size_t>(n)}, handler, ahead)) {
            WriteLog(this, "File transfer : connection ended on a frame");
            return;
        }
    }
}
