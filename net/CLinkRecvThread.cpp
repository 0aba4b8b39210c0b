/*
 * Reads a framed byte stream on a worker thread and hands whole messages to the object's own
 * thread. Run takes a header, checks the announced length, collects the body and queues it;
 * DeliverPosted takes one item off the queue per Posted signal. A loss travels through the same
 * queue, so it arrives after the messages read before it. The stop flag both ends the loop and
 * silences the loss report.
 */
#include "net/CLinkRecvThread.h"

#include "common/WriteLog.h"
#include "platform/sys/CBlockingSocket.h"
#include "net/CByteStream.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

namespace {

std::uint32_t BigEndianAt(const std::uint8_t* p)
{
    // The shifted bytes are widened to unsigned first, because a leading byte of 0x80 or more
    // would not fit a signed int after the shift. Bytes 00 00 01 02 give 258.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

constexpr std::size_t kChunk = 64 * 1024;

} // namespace

CLinkRecvThread::CLinkRecvThread(CBlockingSocket* socket, std::uint32_t maxBodyLength)
    : m_socket(socket), m_maxBodyLength(maxBodyLength)
{
    connect(this, &CLinkRecvThread::Posted, this, &CLinkRecvThread::DeliverPosted, Qt::QueuedConnection);
}

CLinkRecvThread::~CLinkRecvThread()
{
    StopAndJoin();
}

void CLinkRecvThread::StopAndJoin()
{
    // The flag goes up before the socket is woken, so the read that then fails finds it set and
    // ReportLoss stays silent.
    RequestStop();
    if (m_socket)
        m_socket->CancelBlocking();
    static_cast<void>(Wait(UINT32_MAX)); // unbounded: it returns once the thread has ended
}

CLinkRecvThread::Header
CLinkRecvThread::DecodeHeader(const std::array<std::uint8_t, kHeaderSize>& bytes) const
{
    return {BigEndianAt(&bytes[0]), BigEndianAt(&bytes[4]), BigEndianAt(&bytes[8])};
}

void CLinkRecvThread::Run()
{
    while (!m_stop.load()) {
        std::array<std::uint8_t, kHeaderSize> headerBytes{};
        if (!ReadFull(headerBytes.data(), headerBytes.size()))
            return;
        const Header header = DecodeHeader(headerBytes);
        if (header.length > m_maxBodyLength) {
            WriteLog(this, "%s : body of %u bytes announced for type %u, over the limit of %u: link dropped",
                     LinkName(), header.length, header.type, m_maxBodyLength);
            ReportLoss(EMSGSIZE);
            return;
        }
        auto body = std::make_shared<CByteStream>();
        if (!ReadBody(header.length, *body))
            return;
        Post({false, header.type, std::move(body), 0});
    }
}

bool CLinkRecvThread::ReadBody(std::uint32_t length, CByteStream& body)
{
    // One buffer of at most 64 KiB serves the whole body: 150000 bytes are read as 65536, 65536
    // and 18928. A length of 0 skips the loop and gives an empty body, which is still delivered.
    std::vector<std::uint8_t> chunk(std::min<std::size_t>(length, kChunk));
    std::size_t left = length;
    while (left > 0) {
        const std::size_t n = std::min(left, chunk.size());
        if (!ReadFull(chunk.data(), n))
            return false;
        body.WriteBytes(chunk.data(), n);
        left -= n;
    }
    return true;
}

bool CLinkRecvThread::ReadFull(void* buffer, std::size_t n)
{
    auto* p = static_cast<std::uint8_t*>(buffer);
    std::size_t got = 0;
    while (got < n) {
        const int r = m_socket->Recv(p + got, static_cast<int>(n - got));
        if (r > 0) {
            got += static_cast<std::size_t>(r);
            continue;
        }
        ReportLoss(r == 0 ? 0 : errno);
        return false;
    }
    return true;
}

void CLinkRecvThread::ReportLoss(int error)
{
    // A read woken by the owner's Disconnect is not a lost link.
    if (m_stop.exchange(true))
        return;
    Post({true, 0, nullptr, error});
}

void CLinkRecvThread::Post(Item item)
{
    {
        std::lock_guard lock(m_queueMutex);
        m_queue.push_back(std::move(item));
    }
    emit Posted();
}

void CLinkRecvThread::DeliverPosted()
{
    Item item;
    {
        // The lock is released before the handler runs: a handler may join the receive thread,
        // which could be waiting in Post for this same lock.
        std::lock_guard lock(m_queueMutex);
        if (m_queue.empty())
            return;
        item = std::move(m_queue.front());
        m_queue.pop_front();
    }
    if (item.loss)
        EmitSocketClose(item.error);
    else
        EmitReceive(item.type, std::move(item.body));
}
