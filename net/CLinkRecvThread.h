#pragma once

#include "platform/sys/CWorkThread.h"

#include <QObject>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

class CBlockingSocket;
class CByteStream;

// The receive loop that both server connections share: read a 12-byte header, then the body it
// announces, and hand each whole message on, in the order read. A subclass decodes its own header
// and posts through its own signals.
//
// The loop ends at the first failed read and reports the loss once: 0 when the peer closed the
// link, else the socket error (errno). A body announced longer than the cap ends the link as lost
// with EMSGSIZE, before anything is allocated for it; a body is collected as its bytes arrive, so a
// length under the cap is never allocated ahead of its data either.
//
// The loop queues what it read under a lock and wakes the thread object's own (GUI) thread, which
// hands each item on in order through the subclass's signals; so the bodies cross threads through
// a lock, and every receiver runs on the GUI thread.
//
// The owner stops it with RequestStop, wakes the socket (CBlockingSocket::CancelBlocking) and joins
// it (Wait) before the socket is closed; a read that fails after RequestStop is not reported.
class CLinkRecvThread : public QObject, public CWorkThread
{
    Q_OBJECT

public:
    static constexpr std::uint32_t kHeaderSize = 12;

    // The socket is not owned and must outlive the thread.
    CLinkRecvThread(CBlockingSocket* socket, std::uint32_t maxBodyLength);
    ~CLinkRecvThread() override;

    void RequestStop() { m_stop.store(true); }
    bool IsStopRequested() const { return m_stop.load(); }

protected:
    void Run() override;
    // Stop, wake and join: every subclass destructor calls it, so Run never reaches a destroyed
    // subclass.
    void StopAndJoin();

    // The type and body length of a received header (three u32 big-endian words).
    struct Header
    {
        std::uint32_t type = 0;
        std::uint32_t word1 = 0;
        std::uint32_t length = 0;
    };
    virtual Header DecodeHeader(const std::array<std::uint8_t, kHeaderSize>& bytes) const;
    // Called on the GUI thread, once per message and once for the loss, in the order read.
    virtual void EmitReceive(std::uint32_t type, std::shared_ptr<CByteStream> body) = 0;
    virtual void EmitSocketClose(int error) = 0;
    // Names the link in log lines.
    virtual const char* LinkName() const = 0;

signals:
    // One per queued item; delivered to DeliverPosted on the GUI thread.
    void Posted();

private:
    struct Item
    {
        bool loss = false;
        std::uint32_t type = 0;
        std::shared_ptr<CByteStream> body;
        int error = 0;
    };

    bool ReadFull(void* buffer, std::size_t n);
    bool ReadBody(std::uint32_t length, CByteStream& body);
    void ReportLoss(int error);
    void Post(Item item);
    void DeliverPosted();

    CBlockingSocket* m_socket;
    const std::uint32_t m_maxBodyLength;
    std::atomic<bool> m_stop{false};
    std::mutex m_queueMutex;
    std::deque<Item> m_queue;
};
