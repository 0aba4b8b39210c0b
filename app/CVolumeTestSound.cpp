#include "app/CVolumeTestSound.h"

#include "platform/sound/CSoundChannel.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace {

std::uint32_t Le32(const char* p)
{
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

std::uint16_t Le16(const char* p)
{
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

} // namespace

CVolumeTestSound::CVolumeTestSound(QObject* parent) : QObject(parent)
{}

CVolumeTestSound::~CVolumeTestSound()
{
    Stop();
}

bool CVolumeTestSound::LoadWav(const QString& path, std::vector<std::int16_t>& samples)
{
    samples.clear();
    QFile file(path);
    // The sample is a few seconds long; a larger file is not the test sound.
    constexpr qint64 kMaxBytes = 4 * 1024 * 1024;
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > kMaxBytes)
        return false;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return false;
    bool formatOk = false;
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const qint64 size = Le32(bytes.constData() + at + 4);
        const qsizetype body = at + 8;
        const qint64 available = std::min<qint64>(size, bytes.size() - body);
        if (id == "fmt " && available >= 16) {
            const char* f = bytes.constData() + body;
            formatOk = Le16(f) == 1 && Le16(f + 2) == 1 && Le32(f + 4) == kSampleRate && Le16(f + 14) == 16;
        } else if (id == "data" && formatOk) {
            samples.resize(static_cast<std::size_t>(available / 2));
            std::memcpy(samples.data(), bytes.constData() + body, samples.size() * 2);
            return !samples.empty();
        }
        at = body + static_cast<qsizetype>(size + (size & 1));
    }
    return false;
}

bool CVolumeTestSound::Start(const std::string& device, std::vector<std::int16_t> samples)
{
    Stop();
    if (samples.empty())
        return false;
    m_stop = false;
    m_ended = false;
    ++m_generation;
    m_thread = std::thread(&CVolumeTestSound::Run, this, device, std::move(samples), m_generation);
    return true;
}

void CVolumeTestSound::Stop()
{
    if (!m_thread.joinable())
        return;
    m_stop = true;
    m_thread.join();
    ++m_generation; // an Ended report still queued belongs to the run just stopped
}

void CVolumeTestSound::Run(std::string device, std::vector<std::int16_t> samples, unsigned generation)
{
    auto channel = CSoundChannel::Open(device, CSoundChannel::Direction::Player);
    std::size_t at = 0;
    while (channel && !m_stop) {
        const std::size_t count = std::min<std::size_t>(kBlockSamples, samples.size() - at);
        if (!channel->Write(samples.data() + at, static_cast<int>(count * sizeof(std::int16_t))))
            break;
        at = (at + count) % samples.size();
    }
    channel.reset();
    m_ended = true;
    if (m_stop)
        return;
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (generation == m_generation)
                emit Ended();
        },
        Qt::QueuedConnection);
}
