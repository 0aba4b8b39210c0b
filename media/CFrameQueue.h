#pragma once

#include "media/CRTPFrame.h"

#include <cstdint>
#include <memory>
#include <vector>

// The timestamp-ordered packet queue with its free list that the jitter buffer and each queue of
// the conference mixer use: entries made up front, linked oldest to newest. Not locked: the
// owner holds its lock around every call.
class CFrameQueue
{
public:
    static constexpr int kPayloadCapacity = 2048;

    struct Entry
    {
        CRTPFrame frame{kPayloadCapacity};
        Entry* next = nullptr; // newer
        Entry* prev = nullptr; // older
    };

    // Makes count entries, all free.
    explicit CFrameQueue(int count);

    // Adds free entries until the queue owns count.
    void Grow(int count);
    int GetPoolSize() const { return static_cast<int>(m_entries.size()); }

    // A free entry, else the oldest queued one (then counted as an overrun).
    Entry* Take();
    void Free(Entry* entry);
    // Moves every queued entry to the free list.
    void FreeAll();

    // Placement by timestamp, in serial-number order (see RtpTime.h): alone into an empty queue,
    // after the newest when later, before the oldest when not later; otherwise after the first
    // older entry that is not later, walking back from the newest (beforeNewest == false), or
    // directly before the newest (beforeNewest == true).
    void Insert(Entry* entry, bool beforeNewest);
    Entry* PopOldest();

    bool IsEmpty() const { return m_oldest == nullptr; }
    const Entry* Oldest() const { return m_oldest; }
    const Entry* Newest() const { return m_newest; }
    int GetDepth() const { return m_depth; }
    int GetOverruns() const { return m_overruns; }
    void ResetOverruns() { m_overruns = 0; }
    void CountOverrun() { ++m_overruns; }

private:
    void LinkAfter(Entry* entry, Entry* older);

    std::vector<std::unique_ptr<Entry>> m_entries;
    Entry* m_oldest = nullptr;
    Entry* m_newest = nullptr;
    Entry* m_free = nullptr;
    int m_depth = 0;
    int m_overruns = 0;
};
