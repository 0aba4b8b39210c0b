#pragma once

#include "platform/sound/CFramePacer.h"
#include "platform/sound/CSoundChannel.h"

#include <cstdint>
#include <cstdio>
#include <string>

// A WAV file as a sound device. A recorder reads 8000 Hz 16-bit mono PCM from its file and gives
// silence after the end; a player writes what it plays into its file, with the silence a real
// device would have played while it was left without data, from the moment it was opened. The file's header
// is completed when the channel is destroyed. Paced channels keep to the device clock; unpaced ones never
// wait.
class CWavFileChannel : public CSoundChannel
{
public:
    // Opens path for the direction (an empty path records silence or discards what is played).
    // IsOpen tells whether that worked.
    CWavFileChannel(const std::string& name, Direction direction, const std::string& path, bool paced);
    ~CWavFileChannel() override;

    bool IsOpen() const { return m_open; }

    bool SetBuffers(int size, int count) override;
    bool Read(void* buffer, int bytes) override;
    bool Write(const void* buffer, int bytes) override;

private:
    bool OpenInput(const std::string& path);
    bool OpenOutput(const std::string& path);
    void WriteSamples(const void* data, std::int64_t samples);
    void FinishOutput();

    CFramePacer m_pacer;
    std::FILE* m_file = nullptr;
    bool m_open = false;
    std::int64_t m_dataLeft = 0; // recorder: PCM bytes left in the data chunk
    std::int64_t m_position = 0; // samples recorded or accepted
    std::int64_t m_bufferSamples = 2 * 240;
    std::int64_t m_samplesWritten = 0; // player: samples in the file
};
