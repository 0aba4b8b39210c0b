#include "tools/localservice/CConnectionGate.h"

#include <QTcpSocket>

#include <algorithm>
#include <sys/ioctl.h>

CConnectionGate::Limits CConnectionGate::Limits::ForDescriptorLimit(long descriptors)
{
    Limits limits;
    if (descriptors > 0) {
        limits.total = static_cast<int>(std::clamp<long>(descriptors / 4, 2, limits.total));
        limits.perPort = static_cast<int>(std::clamp<long>(descriptors / 8, 1, limits.perPort));
    }
    return limits;
}

CConnectionGate::~CConnectionGate()
{
    for (const Entry& e : m_order)
        QObject::disconnect(e.watch);
}

bool CConnectionGate::HasPendingInput(const QTcpSocket& socket)
{
    if (socket.bytesAvailable() > 0)
        return true;
    int queued = 0;
    return socket.socketDescriptor() >= 0 &&
           ::ioctl(static_cast<int>(socket.socketDescriptor()), FIONREAD, &queued) == 0 && queued > 0;
}

void CConnectionGate::Admit(int port, QObject* connection, std::function<void()> end,
                            std::function<bool()> spoke)
{
    if (!connection || m_index.count(connection))
        return;
    if (Pending(port) >= m_limits.perPort)
        EndOldest(&port);
    if (Pending() >= m_limits.total)
        EndOldest(nullptr);
    m_order.push_back({port, connection, std::move(end), std::move(spoke), {}});
    const auto it = std::prev(m_order.end());
    m_index[connection] = it;
    ++m_perPort[port];
    it->watch =
        QObject::connect(connection, &QObject::destroyed, [this, connection] { Release(connection); });
}

void CConnectionGate::Release(QObject* connection)
{
    const auto found = m_index.find(connection);
    if (found != m_index.end())
        Forget(found->second);
}

int CConnectionGate::Pending(int port) const
{
    const auto it = m_perPort.find(port);
    return it == m_perPort.end() ? 0 : it->second;
}

void CConnectionGate::EndOldest(const int* port)
{
    const auto candidate = [port](const Entry& e) { return !port || e.port == *port; };
    auto it = std::find_if(m_order.begin(), m_order.end(),
                           [&](const Entry& e) { return candidate(e) && !(e.spoke && e.spoke()); });
    if (it == m_order.end())
        it = std::find_if(m_order.begin(), m_order.end(), candidate);
    if (it == m_order.end())
        return;
    // Forgotten first: ending it may come back here through its destruction.
    const std::function<void()> end = std::move(it->end);
    Forget(it);
    ++m_evicted;
    if (m_evicted == 1 || m_evicted % 1000 == 0)
        qWarning("gate: %d connections that did not log in ended to make room", m_evicted);
    if (end)
        end();
}

void CConnectionGate::Forget(std::list<Entry>::iterator it)
{
    QObject::disconnect(it->watch);
    m_index.erase(it->connection);
    if (--m_perPort[it->port] == 0)
        m_perPort.erase(it->port);
    m_order.erase(it);
}
