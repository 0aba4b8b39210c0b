#pragma once

#include <QObject>

class QTcpSocket;

#include <functional>
#include <list>
#include <map>
#include <unordered_map>

// Connections that have not logged in, over all ports of the service. Each port and the service as
// a whole hold at most a fixed number: a new connection beyond that ends the oldest such one (of
// its port when the port is full, else of all) that has not sent a byte, else the oldest, so that
// idle connections that never log in cannot use up the descriptors and shut out a client that does.
class CConnectionGate
{
public:
    struct Limits
    {
        int perPort = 128;
        int total = 256;
        // The default caps, lowered to a quarter of the descriptors (an eighth per port) when the
        // process may open fewer than 1,024, so that connections that log in always find one.
        static Limits ForDescriptorLimit(long descriptors);
    };

    CConnectionGate() : CConnectionGate(Limits{}) {}
    explicit CConnectionGate(Limits limits) : m_limits(limits) {}
    ~CConnectionGate();
    CConnectionGate(const CConnectionGate&) = delete;
    CConnectionGate& operator=(const CConnectionGate&) = delete;

    // Counts the connection until it is released or destroyed; end() closes it when it must make
    // room (it may destroy the connection later, not at once); spoke() tells whether it has sent
    // anything yet.
    void Admit(int port, QObject* connection, std::function<void()> end, std::function<bool()> spoke);
    // Whether the peer has sent bytes that the socket holds or the kernel has queued for it.
    static bool HasPendingInput(const QTcpSocket& socket);
    // The connection has logged in: it no longer counts.
    void Release(QObject* connection);

    int Pending() const { return static_cast<int>(m_order.size()); }
    int Pending(int port) const;
    // Connections ended to make room since the start.
    int Evicted() const { return m_evicted; }

private:
    struct Entry
    {
        int port;
        QObject* connection;
        std::function<void()> end;
        std::function<bool()> spoke;
        QMetaObject::Connection watch;
    };
    void EndOldest(const int* port);
    void Forget(std::list<Entry>::iterator it);

    Limits m_limits;
    std::list<Entry> m_order; // oldest first
    std::unordered_map<QObject*, std::list<Entry>::iterator> m_index;
    std::map<int, int> m_perPort;
    int m_evicted = 0;
};
