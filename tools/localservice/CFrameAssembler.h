#pragma once

#include <QByteArray>
#include <cstdint>

// One whole message of the 12-byte-header framing shared by the CSS and PR links:
// three big-endian words (type, second word, body length) and the body.
struct CFrame
{
    uint32_t type = 0;
    uint32_t word1 = 0;
    QByteArray body;
};

// Cuts a byte stream into frames, whatever the segmentation. Knows nothing of sockets:
// the owner appends what it read and takes frames out until NeedMore.
// A header announcing a body above the cap yields Oversized before any of that body is
// buffered, and the assembler stays in that state: the owner ends the link.
class CFrameAssembler
{
public:
    enum class Result
    {
        NeedMore,
        Frame,
        Oversized
    };

    static constexpr int kHeaderSize = 12;

    explicit CFrameAssembler(uint32_t maxBody) : m_maxBody(maxBody) {}

    void Append(const char* data, qsizetype size);
    void Append(const QByteArray& bytes) { Append(bytes.constData(), bytes.size()); }
    Result Next(CFrame& out);

    // Bytes received but not yet handed out as a frame.
    qsizetype Pending() const { return m_buffer.size() - m_pos; }
    // The length announced by the header that tripped the cap (valid after Oversized).
    uint32_t OversizedLength() const { return m_oversizedLength; }

private:
    void Compact();

    QByteArray m_buffer;
    qsizetype m_pos = 0;
    uint32_t m_maxBody;
    uint32_t m_oversizedLength = 0;
    bool m_broken = false;
};
