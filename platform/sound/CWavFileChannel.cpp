/*
 * Makes a WAV file behave like a sound device with a clock. The constructor opens the file and the
 * destructor completes and closes it; in between, Read or Write moves m_position along the
 * device's time line and lets the pacer hold the caller back. A player starts with a header for
 * zero bytes, which is overwritten at the end from the count of samples that reached the file.
 */
#include "platform/sound/CWavFileChannel.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

constexpr int kHeaderSize = 44;

std::uint32_t Le32(const std::uint8_t* p)
{
    // The top byte is made unsigned before the shift, since a value of 128 or more would reach the
    // sign bit of an int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24);
}

std::uint16_t Le16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

void PutLe32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void PutLe16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

std::array<std::uint8_t, kHeaderSize> MakeHeader(std::uint32_t dataBytes)
{
    std::array<std::uint8_t, kHeaderSize> h{};
    std::memcpy(h.data(), "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 header bytes plus the data, so
    // 960 data bytes give 996.
    PutLe32(h.data() + 4, 36 + dataBytes);
    std::memcpy(h.data() + 8, "WAVEfmt ", 8);
    PutLe32(h.data() + 16, 16);
    PutLe16(h.data() + 20, 1); // PCM
    PutLe16(h.data() + 22, 1); // mono
    PutLe32(h.data() + 24, CSoundChannel::kSampleRate);
    PutLe32(h.data() + 28, CSoundChannel::kSampleRate * CSoundChannel::kBytesPerSample);
    PutLe16(h.data() + 32, CSoundChannel::kBytesPerSample);
    PutLe16(h.data() + 34, 16);
    std::memcpy(h.data() + 36, "data", 4);
    PutLe32(h.data() + 40, dataBytes);
    return h;
}

} // namespace

CWavFileChannel::CWavFileChannel(const std::string& name, Direction direction, const std::string& path,
                                 bool paced)
    : CSoundChannel(name, direction), m_pacer(paced)
{
    // An empty path counts as open with m_file left null, which is why the reading and writing
    // code tests m_file separately.
    if (path.empty())
        m_open = true;
    else
        m_open = direction == Direction::Recorder ? OpenInput(path) : OpenOutput(path);
    // An open player plays from now on, silence until it is given sound.
    if (direction == Direction::Player)
        m_pacer.ElapsedSamples();
}

CWavFileChannel::~CWavFileChannel()
{
    // The header must be rewritten while the file is still open, so this comes before fclose.
    if (GetDirection() == Direction::Player)
        FinishOutput();
    if (m_file)
        std::fclose(m_file);
}

// Walks the RIFF chunks up to "data", accepting only the one format the device speaks.
bool CWavFileChannel::OpenInput(const std::string& path)
{
    // The failing returns below leave m_file set; the destructor closes it.
    m_file = std::fopen(path.c_str(), "rb");
    if (!m_file)
        return false;
    std::uint8_t riff[12];
    if (std::fread(riff, 1, 12, m_file) != 12 || std::memcmp(riff, "RIFF", 4) ||
        std::memcmp(riff + 8, "WAVE", 4))
        return false;
    bool formatOk = false;
    std::uint8_t chunk[8];
    while (std::fread(chunk, 1, 8, m_file) == 8) {
        const std::uint32_t size = Le32(chunk + 4);
        // Stops with the file at the first PCM byte, where Read carries on. A data chunk that
        // comes before a matching fmt chunk is refused, as formatOk is still false.
        if (!std::memcmp(chunk, "data", 4)) {
            m_dataLeft = size;
            return formatOk;
        }
        // At least 16 bytes are needed for the fields read below, and the upper bound limits the
        // allocation. A fmt chunk outside this range is skipped like an unknown one.
        if (!std::memcmp(chunk, "fmt ", 4) && size >= 16 && size < 1024) {
            std::vector<std::uint8_t> fmt(size);
            if (std::fread(fmt.data(), 1, size, m_file) != size)
                return false;
            formatOk = Le16(&fmt[0]) == 1 && Le16(&fmt[2]) == 1 && Le32(&fmt[4]) == kSampleRate &&
                       Le16(&fmt[14]) == 16;
            // RIFF chunks are padded to an even length and the size leaves the pad byte out: a
            // chunk of 17 bytes takes up 18.
            if (size % 2 && std::fseek(m_file, 1, SEEK_CUR))
                return false;
            continue;
        }
        if (std::fseek(m_file, size + (size % 2), SEEK_CUR))
            return false;
    }
    return false;
}

bool CWavFileChannel::OpenOutput(const std::string& path)
{
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file)
        return false;
    // Reserves the 44 bytes so that samples can follow at once; FinishOutput later overwrites them
    // in place.
    const auto header = MakeHeader(0);
    return std::fwrite(header.data(), 1, header.size(), m_file) == header.size();
}

void CWavFileChannel::FinishOutput()
{
    if (!m_file)
        return;
    const auto header = MakeHeader(static_cast<std::uint32_t>(m_samplesWritten * kBytesPerSample));
    std::fseek(m_file, 0, SEEK_SET);
    std::fwrite(header.data(), 1, header.size(), m_file);
    std::fflush(m_file);
}

bool CWavFileChannel::SetBuffers(int size, int count)
{
    if (size <= 0 || count <= 0)
        return false;
    // Only Write uses this, as the lead a caller may have over the clock. Four buffers of 480
    // bytes are 1920 bytes, or 960 samples: 120 ms.
    m_bufferSamples = std::int64_t{size} * count / kBytesPerSample;
    return true;
}

bool CWavFileChannel::Read(void* buffer, int bytes)
{
    if (GetDirection() != Direction::Recorder || !m_open || !buffer || bytes < 0 || bytes % kBytesPerSample)
        return false;
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::size_t got = 0;
    if (m_file && m_dataLeft > 0) {
        // Asked for 320 bytes with 100 left, this reads 100 and the memset below adds 220 zero
        // bytes, which are silence in signed PCM.
        const auto want = static_cast<std::size_t>(std::min<std::int64_t>(bytes, m_dataLeft));
        got = std::fread(out, 1, want, m_file);
        // A short read ends the input for good, so later calls give silence without touching the
        // file.
        m_dataLeft = got == want ? m_dataLeft - static_cast<std::int64_t>(got) : 0;
    }
    std::memset(out + got, 0, bytes - got);
    m_position += bytes / kBytesPerSample;
    m_pacer.WaitUntil(m_position);
    return true;
}

void CWavFileChannel::WriteSamples(const void* data, std::int64_t samples)
{
    if (m_file && samples > 0 &&
        std::fwrite(data, kBytesPerSample, static_cast<std::size_t>(samples), m_file) == std::size_t(samples))
        m_samplesWritten += samples;
}

bool CWavFileChannel::Write(const void* buffer, int bytes)
{
    if (GetDirection() != Direction::Player || !m_open || !buffer || bytes < 0 || bytes % kBytesPerSample)
        return false;
    if (m_pacer.IsPaced()) {
        // Left without data, the device played silence; the file keeps the time line heard.
        const std::int64_t now = m_pacer.ElapsedSamples();
        // With 1000 samples elapsed and 800 accepted, 200 samples of silence go in first and the
        // new sound starts at 1000. A caller that is ahead of the clock adds no gap.
        if (now > m_position) {
            const std::vector<std::int16_t> silence(static_cast<std::size_t>(now - m_position), 0);
            WriteSamples(silence.data(), now - m_position);
            m_position = now;
        }
    }
    WriteSamples(buffer, bytes / kBytesPerSample);
    m_position += bytes / kBytesPerSample;
    // Returns once no more than the buffered amount is still to be played: at position 960 with
    // 480 buffered, it waits for sample 480.
    m_pacer.WaitUntil(m_position - m_bufferSamples);
    return true;
}
