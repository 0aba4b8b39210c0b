/*
 * Wraps a loopback socket in reads with a time-out. ReadSome() does one poll and one recv, and
 * hands the same bytes to a raw buffer and to the frame assembler. The frame calls draw on the
 * assembler and ReadAll() on the raw buffer; Connect() has to come before them.
 */
#include "CRawClient.h"

#include <QElapsedTimer>
#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

CRawClient::~CRawClient()
{
    Close();
}

bool CRawClient::Connect(uint16_t port)
{
    m_fd = socket(AF_INET, SOCK_STREAM, 0);
    if (m_fd < 0)
        return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int one = 1;
    // Sends small messages at once instead of holding them back to be merged.
    setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return ::connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
}

bool CRawClient::Send(const QByteArray& bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        // send() may take only part of the bytes, so the loop goes on from there. MSG_NOSIGNAL
        // turns a closed link into an error return instead of a SIGPIPE that would end the test.
        const ssize_t n = ::send(m_fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

void CRawClient::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool CRawClient::ReadSome(int timeoutMs)
{
    if (m_closed || m_fd < 0)
        return false;
    pollfd p{m_fd, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0)
        return false;
    char buffer[65536];
    const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
    // 0 is an orderly close, a negative value an error such as a reset; both mark the link closed.
    // A poll time-out above does not.
    if (n <= 0) {
        m_closed = true;
        return false;
    }
    m_raw.append(buffer, n);
    m_frames.Append(buffer, n);
    return true;
}

std::optional<CFrame> CRawClient::Receive(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        CFrame f;
        // One recv can bring several frames, so the assembler is asked before the socket is waited
        // on.
        if (m_frames.Next(f) == CFrameAssembler::Result::Frame)
            return f;
        // A time-out of 0 still takes what has already arrived.
        const int left = std::max(0, timeoutMs - int(clock.elapsed()));
        if (!ReadSome(left))
            return std::nullopt;
    }
}

std::optional<CFrame> CRawClient::ReceiveType(uint32_t type, int timeoutMs)
{
    // Frames set aside earlier come first and in order of arrival, so the order within a type is
    // kept.
    for (auto it = m_kept.begin(); it != m_kept.end(); ++it) {
        if (it->type == type) {
            CFrame f = *it;
            m_kept.erase(it);
            return f;
        }
    }
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const int left = timeoutMs - int(clock.elapsed());
        if (left <= 0)
            return std::nullopt;
        std::optional<CFrame> f = Receive(left);
        if (!f)
            return std::nullopt;
        if (f->type == type)
            return f;
        m_kept.push_back(*f);
    }
}

bool CRawClient::WaitClosed(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!m_closed) {
        const int left = timeoutMs - int(clock.elapsed());
        if (left <= 0)
            return false;
        ReadSome(left);
    }
    return true;
}

QByteArray CRawClient::ReadAll(int timeoutMs)
{
    // The result is not needed: after a time-out the caller gets whatever has arrived so far.
    WaitClosed(timeoutMs);
    return m_raw;
}
