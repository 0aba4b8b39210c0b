#include "app/CLevelCapture.h"

#include "platform/sound/CSoundChannel.h"

#include <array>
#include <cstdlib>

CLevelCapture::CLevelCapture(QObject* parent) : QObject(parent)
{}

CLevelCapture::~CLevelCapture()
{
    Stop();
}

int CLevelCapture::ProgressOf(int b)
{
    return std::abs(b - 128) * 100 / 128;
}

int CLevelCapture::MeterLevelOf(int b)
{
    const int c = std::abs(b - 128);
    if (c <= 3)
        return 0;
    return c < 64 ? c * 2 : c;
}

CLevelCapture::StartResult CLevelCapture::Start(const std::string& device, bool hasDevices)
{
    Stop();
    if (!hasDevices)
        return StartResult::NoDevice;
    auto channel = CSoundChannel::Open(device, CSoundChannel::Direction::Recorder);
    if (!channel)
        return StartResult::Unusable;
    m_stop = false;
    m_thread = std::thread(&CLevelCapture::Run, this, std::move(channel), m_generation);
    return StartResult::Started;
}

void CLevelCapture::Stop()
{
    if (!m_thread.joinable())
        return;
    m_stop = true;
    m_thread.join();
    ++m_generation;
}

void CLevelCapture::Run(std::unique_ptr<CSoundChannel> channel, unsigned generation)
{
    std::array<std::int16_t, kBlockSamples> block{};
    while (!m_stop && channel->Read(block.data(), static_cast<int>(block.size() * sizeof(std::int16_t)))) {
        const int sample = EightBitOf(block[0]);
        QMetaObject::invokeMethod(
            this,
            [this, generation, sample] {
                if (generation == m_generation)
                    emit BufferComplete(sample);
            },
            Qt::QueuedConnection);
    }
}
