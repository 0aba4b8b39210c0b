#pragma once

#include "tools/localservice/CFrameAssembler.h"

#include <QByteArray>
#include <cstdint>
#include <deque>
#include <optional>

// A blocking loopback TCP client that speaks the 12-byte-header framing.
class CRawClient
{
public:
    CRawClient() : m_frames(64 * 1024 * 1024) {}
    ~CRawClient();
    CRawClient(const CRawClient&) = delete;
    CRawClient& operator=(const CRawClient&) = delete;

    bool Connect(uint16_t port);
    bool Send(const QByteArray& bytes);
    void Close();
    // The next frame, or nothing after the time-out or a close.
    std::optional<CFrame> Receive(int timeoutMs = 5000);
    // The next frame of this type; frames of other types are kept for later calls.
    std::optional<CFrame> ReceiveType(uint32_t type, int timeoutMs = 5000);
    // True when the other side closes (or resets) the link within the time-out.
    bool WaitClosed(int timeoutMs = 5000);
    // Raw bytes until the other side closes (for HTTP).
    QByteArray ReadAll(int timeoutMs = 5000);
    // Frames that arrived and were skipped by ReceiveType.
    const std::deque<CFrame>& Kept() const { return m_kept; }
    void DropKept() { m_kept.clear(); }
    int Fd() const { return m_fd; }

private:
    bool ReadSome(int timeoutMs);

    int m_fd = -1;
    bool m_closed = false;
    QByteArray m_raw;
    CFrameAssembler m_frames;
    std::deque<CFrame> m_kept;
};
