#include "media/CFrameQueue.h"

#include "media/RtpTime.h"

CFrameQueue::CFrameQueue(int count)
{
    Grow(count);
}

void CFrameQueue::Grow(int count)
{
    while (GetPoolSize() < count) {
        m_entries.push_back(std::make_unique<Entry>());
        Free(m_entries.back().get());
    }
}

CFrameQueue::Entry* CFrameQueue::Take()
{
    if (m_free) {
        Entry* e = m_free;
        m_free = e->next;
        e->next = e->prev = nullptr;
        return e;
    }
    // With nothing free, the oldest queued packet is given up. Null means no entry is queued
    // either.
    Entry* e = PopOldest();
    if (e)
        ++m_overruns;
    return e;
}

void CFrameQueue::Free(Entry* entry)
{
    if (!entry)
        return;
    entry->prev = nullptr;
    entry->next = m_free;
    m_free = entry;
}

void CFrameQueue::FreeAll()
{
    while (Entry* e = PopOldest())
        Free(e);
}

CFrameQueue::Entry* CFrameQueue::PopOldest()
{
    Entry* e = m_oldest;
    if (!e)
        return nullptr;
    m_oldest = e->next;
    if (m_oldest)
        m_oldest->prev = nullptr;
    else
        m_newest = nullptr;
    e->next = e->prev = nullptr;
    --m_depth;
    return e;
}

void CFrameQueue::LinkAfter(Entry* entry, Entry* older)
{
    entry->prev = older;
    entry->next = older ? older->next : m_oldest;
    if (entry->next)
        entry->next->prev = entry;
    else
        m_newest = entry;
    if (older)
        older->next = entry;
    else
        m_oldest = entry;
    ++m_depth;
}

void CFrameQueue::Insert(Entry* entry, bool beforeNewest)
{
    const std::uint32_t t = entry->frame.GetTimestamp();
    if (!m_oldest)
        LinkAfter(entry, nullptr);
    else if (RtpTimeAfter(t, m_newest->frame.GetTimestamp()))
        LinkAfter(entry, m_newest);
    else if (!RtpTimeAfter(t, m_oldest->frame.GetTimestamp()))
        LinkAfter(entry, nullptr);
    else if (beforeNewest)
        LinkAfter(entry, m_newest->prev);
    else {
        Entry* at = m_newest->prev;
        while (at && RtpTimeAfter(at->frame.GetTimestamp(), t))
            at = at->prev;
        LinkAfter(entry, at);
    }
}
