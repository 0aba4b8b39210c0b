#pragma once

#include "platform/sound/CSoundChannel.h"

#include <string>
#include <vector>

// A system sound device through PortAudio's blocking streams. The stream is opened at the first
// Read or Write, with the latency that SetBuffers asked for.
class CPortAudioChannel : public CSoundChannel
{
public:
    // Opens the device of that name (the default device for an empty name). IsOpen tells
    // whether the device exists and accepts 8 kHz 16-bit mono.
    CPortAudioChannel(const std::string& name, Direction direction);
    ~CPortAudioChannel() override;

    bool IsOpen() const { return m_device >= 0; }

    bool SetBuffers(int size, int count) override;
    bool Read(void* buffer, int bytes) override;
    bool Write(const void* buffer, int bytes) override;

    static std::vector<std::string> ListDevices(Direction direction);
    static std::string DefaultDevice(Direction direction);

private:
    bool StartStream();

    bool m_initialised = false;
    int m_device = -1;
    void* m_stream = nullptr; // PaStream
    double m_latency = 0.09;  // 3 buffers of 30 ms
};
