#include "tools/localservice/CListener.h"

#include <QTcpSocket>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

bool OutOfDescriptors(int error)
{
    return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
}

int OpenReserve()
{
    return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

} // namespace

CListener::CListener(QObject* parent) : QObject(parent)
{
    m_resume.setSingleShot(true);
    m_resume.setInterval(kPauseMs);
    connect(&m_resume, &QTimer::timeout, this, [this] {
        if (m_notifier)
            m_notifier->setEnabled(true);
    });
}

CListener::~CListener()
{
    m_notifier.reset();
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_reserve >= 0)
        ::close(m_reserve);
}

bool CListener::Listen(const QHostAddress& host, uint16_t port)
{
    bool v4 = false;
    const quint32 address = host.toIPv4Address(&v4);
    if (!v4) {
        m_error = QStringLiteral("only IPv4 addresses are served");
        return false;
    }
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_fd < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const int on = 1;
    ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    sa.sin_addr.s_addr = htonl(address);
    socklen_t length = sizeof sa;
    if (::bind(m_fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0 ||
        ::listen(m_fd, SOMAXCONN) != 0 ||
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&sa), &length) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    m_port = ntohs(sa.sin_port);
    m_reserve = OpenReserve();
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &CListener::OnReadable);
    return true;
}

void CListener::OnReadable()
{
    // A bounded batch per wake-up: a flood in the backlog must not keep the connections already
    // taken from being read (the notifier fires again while more wait).
    for (int batch = 0; batch < kBatch; ++batch) {
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (OutOfDescriptors(errno) && !ShedOne())
                Pause();
            return; // EAGAIN: nothing more waits
        }
        auto socket = std::make_unique<QTcpSocket>();
        if (!socket->setSocketDescriptor(fd)) {
            ::close(fd);
            continue;
        }
        emit Accepted(socket.release());
    }
}

// Takes the waiting connection with the reserve descriptor and closes it, so that the client
// learns at once and the backlog does not keep the listening socket readable.
bool CListener::ShedOne()
{
    if (m_reserve < 0)
        m_reserve = OpenReserve();
    if (m_reserve < 0)
        return false;
    ::close(m_reserve);
    m_reserve = -1;
    const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        ++m_refused;
        if (m_refused == 1 || m_refused % 1000 == 0)
            qWarning("listener %u: out of descriptors, %d connections turned away", m_port, m_refused);
    }
    m_reserve = OpenReserve();
    return fd >= 0;
}

void CListener::Pause()
{
    m_notifier->setEnabled(false);
    m_resume.start();
}
