/*
 * Passes bytes from the caller to a writing thread in blocks that circulate: filled in m_filling,
 * queued, written, then kept in m_spare for reuse. m_mutex guards the queue, the spares and the
 * flags but is released during the disk write, when m_bWriting stands for the block that is in
 * none of these places. Queued blocks do not carry their descriptor, which is why Flush or Discard
 * must come before SetFile.
 */
#include "conversations/CFileTransferWriter.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include <unistd.h>

// The thread may run before the constructor's body does. m_thread is declared last, so the mutex,
// the queue and the flags it uses already exist.
CFileTransferWriter::CFileTransferWriter(FailureHandler onFailure)
    : m_onFailure(std::move(onFailure)), m_thread([this] { Run(); })
{
    m_filling.reserve(kBlockSize);
}

CFileTransferWriter::~CFileTransferWriter()
{
    {
        std::lock_guard lock(m_mutex);
        m_bStop = true;
        m_queue.clear();
    }
    m_wake.notify_all();
    m_thread.join();
}

void CFileTransferWriter::SetFile(int fd)
{
    std::lock_guard lock(m_mutex);
    m_fd = fd;
}

bool CFileTransferWriter::Append(std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        // A block is queued as soon as it is full. From an empty m_filling, 600 KiB gives two
        // queued blocks of 256 KiB and leaves 88 KiB waiting for the next Append or Flush.
        const std::size_t step = std::min(bytes.size(), kBlockSize - m_filling.size());
        m_filling.insert(m_filling.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(step));
        bytes = bytes.subspan(step);
        if (m_filling.size() < kBlockSize)
            break;
        std::unique_lock lock(m_mutex);
        // The disk is slower than the connection: the socket's thread waits here, and TCP holds
        // the sender back meanwhile.
        m_idle.wait(lock, [this] { return m_queue.size() < kQueuedBlocks || m_bFailed; });
        if (m_bFailed)
            return false;
        QueueFilling(lock);
    }
    return !Failed();
}

// Returns with the lock released, so Flush has to take it again before it waits.
void CFileTransferWriter::QueueFilling(std::unique_lock<std::mutex>& lock)
{
    Block next;
    if (!m_spare.empty()) {
        next = std::move(m_spare.back());
        m_spare.pop_back();
    }
    next.clear();
    next.reserve(kBlockSize);
    m_queue.push_back(std::exchange(m_filling, std::move(next)));
    lock.unlock();
    m_wake.notify_one();
}

bool CFileTransferWriter::Flush()
{
    std::unique_lock lock(m_mutex);
    if (!m_filling.empty() && !m_bFailed) {
        QueueFilling(lock);
        lock.lock();
    }
    // An empty queue alone is not enough: the last block leaves it before it is written.
    m_idle.wait(lock, [this] { return (m_queue.empty() && !m_bWriting) || m_bFailed; });
    m_filling.clear();
    return !m_bFailed;
}

void CFileTransferWriter::Discard()
{
    m_filling.clear();
    std::unique_lock lock(m_mutex);
    for (Block& block : m_queue)
        m_spare.push_back(std::move(block));
    m_queue.clear();
    m_idle.wait(lock, [this] { return !m_bWriting; });
}

bool CFileTransferWriter::Failed() const
{
    std::lock_guard lock(m_mutex);
    return m_bFailed;
}

void CFileTransferWriter::Run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return !m_queue.empty() || m_bStop; });
        if (m_bStop)
            return;
        Block block = std::move(m_queue.front());
        m_queue.pop_front();
        // Copied under the lock, as the write runs without it.
        const int fd = m_fd;
        m_bWriting = true;
        lock.unlock();
        int error = 0;
        // Nothing is queued after a failure, so this block is the first to fail.
        const bool failedNow = !WriteAll(fd, block, error);
        lock.lock();
        m_bWriting = false;
        if (failedNow) {
            m_bFailed = true;
            m_queue.clear();
        }
        m_spare.push_back(std::move(block));
        lock.unlock();
        // Waiters are woken before the failure callback runs, so Append or Flush may return false
        // before the owner has been told the error.
        m_idle.notify_all();
        if (failedNow)
            m_onFailure(error);
        lock.lock();
    }
}

bool CFileTransferWriter::WriteAll(int fd, const Block& block, int& error) const
{
    // write may take only part of a block; the next call goes on from there.
    std::size_t written = 0;
    while (written < block.size()) {
        const ssize_t n = ::write(fd, block.data() + written, block.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A full disk makes no progress: writing stops instead of repeating.
            error = n < 0 ? errno : ENOSPC;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}
