#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

// Cuts the byte stream of a peer text link into whole frames: a 12-byte header of three big-endian
// u32 words (type, 0, body length) and the body it announces. Bytes are kept until their frame is
// whole, however the stream was cut into segments. A header that announces a body above the cap
// fails the assembler before anything is allocated for that body: the link must then be ended.
class CTextFrameAssembler
{
public:
    static constexpr std::size_t kHeaderSize = 12;

    struct Frame
    {
        std::uint32_t type = 0;
        std::uint32_t bodyLength = 0;
        // The whole frame as received, header included, so a relay can pass it on unchanged.
        std::vector<std::uint8_t> bytes;
    };

    explicit CTextFrameAssembler(std::uint32_t maxBodyLength) : m_maxBodyLength(maxBodyLength) {}

    // Takes received bytes: false once a header has announced a body above the cap; nothing more is
    // taken after that.
    bool Append(const std::uint8_t* data, std::size_t size);
    // The oldest whole frame not yet taken.
    std::optional<Frame> Take();

    bool HasFailed() const { return m_bFailed; }
    bool HasFrame() const { return !m_frames.empty(); }
    // Bytes of the frame still incomplete.
    std::size_t Partial() const { return m_partial.size(); }

private:
    bool CutFrames();

    const std::uint32_t m_maxBodyLength;
    std::vector<std::uint8_t> m_partial;
    std::deque<Frame> m_frames;
    bool m_bFailed = false;
};
