#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

// Writes a received file on a thread of its own, so the socket's thread goes on receiving (and
// acknowledging) while the disk takes the previous blocks. Bytes are gathered into blocks of
// kBlockSize; up to kQueuedBlocks full blocks wait for the thread before Append waits for room.
//
// Append, Flush, Discard and SetFile are called by one thread at a time (the owner serialises them).
// A write that fails or makes no progress (a full disk) stops all later writes; the failure is
// reported once, on the writing thread, through the callback given to the constructor, which must not
// call back into the writer. The destructor drops what is not yet written and joins the thread.
class CFileTransferWriter
{
public:
    static constexpr std::size_t kBlockSize = 256 * 1024;
    static constexpr std::size_t kQueuedBlocks = 4;

    using FailureHandler = std::function<void(int error)>;
    explicit CFileTransferWriter(FailureHandler onFailure);
    ~CFileTransferWriter();

    CFileTransferWriter(const CFileTransferWriter&) = delete;
    CFileTransferWriter& operator=(const CFileTransferWriter&) = delete;

    // Later bytes go to fd (not owned); only when nothing is pending (after Flush or Discard).
    void SetFile(int fd);
    // Queues a copy of the bytes: false once a write has failed.
    bool Append(std::span<const std::uint8_t> bytes);
    // Waits until every appended byte is written: false when a write failed.
    bool Flush();
    // Drops what is not yet written and waits for a write in progress, so the file can be closed.
    void Discard();
    bool Failed() const;

private:
    using Block = std::vector<std::uint8_t>;

    void Run();
    // Queues the filling block; the lock is held.
    void QueueFilling(std::unique_lock<std::mutex>& lock);
    bool WriteAll(int fd, const Block& block, int& error) const;

    const FailureHandler m_onFailure;
    Block m_filling; // the caller's: bytes not yet handed to the thread

    mutable std::mutex m_mutex;
    std::condition_variable m_wake; // the thread: a block was queued, or the stop
    std::condition_variable m_idle; // the caller: a block was written
    std::deque<Block> m_queue;      // guarded by m_mutex, like the members below
    std::vector<Block> m_spare;     // written blocks, kept for their capacity
    int m_fd = -1;
    bool m_bWriting = false; // the thread writes a block taken from the queue
    bool m_bFailed = false;
    bool m_bStop = false;
    std::thread m_thread;
};
