#include "platform/sound/CPortAudioChannel.h"

#include <portaudio.h>

#include <algorithm>

namespace {

// PortAudio counts its own initialisations; each user pairs one with a terminate.
class PaScope
{
public:
    PaScope() : m_ok(Pa_Initialize() == paNoError) {}
    ~PaScope()
    {
        if (m_ok)
            Pa_Terminate();
    }
    // A copy would terminate the library twice for one initialisation.
    PaScope(const PaScope&) = delete;
    PaScope& operator=(const PaScope&) = delete;
    bool Ok() const { return m_ok; }

private:
    bool m_ok;
};

bool Serves(const PaDeviceInfo* info, CSoundChannel::Direction direction)
{
    if (!info)
        return false;
    return direction == CSoundChannel::Direction::Recorder ? info->maxInputChannels > 0
                                                           : info->maxOutputChannels > 0;
}

PaStreamParameters MakeParameters(int device, double latency)
{
    PaStreamParameters p{};
    p.device = device;
    p.channelCount = 1;
    p.sampleFormat = paInt16;
    p.suggestedLatency = latency;
    return p;
}

bool Accepts(int device, CSoundChannel::Direction direction)
{
    const PaStreamParameters p = MakeParameters(device, 0.24);
    const bool rec = direction == CSoundChannel::Direction::Recorder;
    // PortAudio takes a null pointer for the direction that is not used, so the device is asked
    // about recording or playing alone.
    return Pa_IsFormatSupported(rec ? &p : nullptr, rec ? nullptr : &p, CSoundChannel::kSampleRate) ==
           paFormatIsSupported;
}

int FindDevice(const std::string& name, CSoundChannel::Direction direction)
{
    if (name.empty() || name == "default") {
        const PaDeviceIndex d = direction == CSoundChannel::Direction::Recorder ? Pa_GetDefaultInputDevice()
                                                                                : Pa_GetDefaultOutputDevice();
        return d == paNoDevice ? -1 : d;
    }
    for (PaDeviceIndex i = 0; i < Pa_GetDeviceCount(); ++i) {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
        // Where several devices share a name, the lowest index that serves the direction wins.
        if (Serves(info, direction) && name == info->name)
            return i;
    }
    return -1;
}

} // namespace

CPortAudioChannel::CPortAudioChannel(const std::string& name, Direction direction)
    : CSoundChannel(name, direction)
{
    // Held until the destructor, because device indexes and streams are valid only while the
    // library is initialised.
    m_initialised = Pa_Initialize() == paNoError;
    if (!m_initialised)
        return;
    const int device = FindDevice(name, direction);
    // Otherwise m_device stays -1, which makes IsOpen false and StartStream fail.
    if (device >= 0 && Accepts(device, direction))
        m_device = device;
}

CPortAudioChannel::~CPortAudioChannel()
{
    // The stream has to be closed before this channel gives up its initialisation.
    if (m_stream) {
        Pa_StopStream(m_stream);
        Pa_CloseStream(m_stream);
    }
    if (m_initialised)
        Pa_Terminate();
}

bool CPortAudioChannel::SetBuffers(int size, int count)
{
    // The latency is fixed when the stream opens, so a later change is refused.
    if (size <= 0 || count <= 0 || m_stream)
        return false;
    // Bytes become seconds: 8 buffers of 480 bytes are 3840 bytes, 1920 samples, 0.24 s.
    m_latency = double(size) * count / kBytesPerSample / kSampleRate;
    return true;
}

bool CPortAudioChannel::StartStream()
{
    if (m_stream)
        return true;
    if (m_device < 0)
        return false;
    const bool rec = GetDirection() == Direction::Recorder;
    // Never below what the device says it needs to run without gaps.
    double latency = m_latency;
    if (const PaDeviceInfo* info = Pa_GetDeviceInfo(m_device))
        latency = std::max(latency, rec ? info->defaultLowInputLatency : info->defaultLowOutputLatency);
    const PaStreamParameters p = MakeParameters(m_device, latency);
    PaStream* stream = nullptr;
    if (Pa_OpenStream(&stream, rec ? &p : nullptr, rec ? nullptr : &p, kSampleRate, 240, paClipOff, nullptr,
                      nullptr) != paNoError)
        return false;
    if (Pa_StartStream(stream) != paNoError) {
        Pa_CloseStream(stream);
        return false;
    }
    m_stream = stream;
    return true;
}

bool CPortAudioChannel::Read(void* buffer, int bytes)
{
    if (GetDirection() != Direction::Recorder || !buffer || bytes % kBytesPerSample || !StartStream())
        return false;
    // An overflow lost older samples; the ones delivered are still whole.
    const PaError e = Pa_ReadStream(m_stream, buffer, bytes / kBytesPerSample);
    return e == paNoError || e == paInputOverflowed;
}

bool CPortAudioChannel::Write(const void* buffer, int bytes)
{
    if (GetDirection() != Direction::Player || !buffer || bytes % kBytesPerSample || !StartStream())
        return false;
    const PaError e = Pa_WriteStream(m_stream, buffer, bytes / kBytesPerSample);
    // An underflow reports a gap before this data, not a loss of it, so it counts as success.
    return e == paNoError || e == paOutputUnderflowed;
}

std::vector<std::string> CPortAudioChannel::ListDevices(Direction direction)
{
    std::vector<std::string> names;
    PaScope pa;
    if (!pa.Ok())
        return names;
    for (PaDeviceIndex i = 0; i < Pa_GetDeviceCount(); ++i) {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
        if (Serves(info, direction))
            names.emplace_back(info->name);
    }
    return names;
}

std::string CPortAudioChannel::DefaultDevice(Direction direction)
{
    PaScope pa;
    if (!pa.Ok())
        return {};
    const int d = FindDevice("", direction);
    const PaDeviceInfo* info = d >= 0 ? Pa_GetDeviceInfo(d) : nullptr;
    // The name belongs to PortAudio and is copied before pa terminates the library.
    return info ? std::string(info->name) : std::string();
}
