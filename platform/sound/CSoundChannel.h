#pragma once

#include <memory>
#include <string>
#include <vector>

// One open sound device for one direction at 8000 samples per second, 16-bit, mono.
// Read and Write block until the whole buffer has been recorded or accepted for playing, which
// paces the caller at the device's rate.
//
// Device names:
//   "null"                 records silence and discards what is played, in real time
//                          ("null-unpaced": without waiting);
//   "wav:IN|OUT"           records the WAV file IN (then silence) and writes what is played to the
//                          WAV file OUT, in real time; either path may be empty;
//   "wav-unpaced:IN|OUT"   the same without waiting for the clock (benchmarks, quick tests);
//   "" or "default"        the system's default device for the direction;
//   any other name         the PortAudio device of that name (see GetDeviceNames).
class CSoundChannel
{
public:
    enum class Direction
    {
        Recorder,
        Player
    };

    static constexpr int kSampleRate = 8000;
    static constexpr int kBytesPerSample = 2;

    virtual ~CSoundChannel() = default;
    CSoundChannel(const CSoundChannel&) = delete;
    CSoundChannel& operator=(const CSoundChannel&) = delete;

    // Opens the named device, or null when it cannot be opened.
    static std::unique_ptr<CSoundChannel> Open(const std::string& name, Direction direction);
    // The names of the system's devices that serve the direction (PortAudio's list).
    static std::vector<std::string> GetDeviceNames(Direction direction);
    // The name of the system's default device for the direction, or "" when there is none.
    static std::string GetDefaultDevice(Direction direction);

    // Sets the device's buffering to count buffers of size bytes; false when refused.
    virtual bool SetBuffers(int size, int count) = 0;
    // Records exactly bytes bytes (a whole number of samples); false on failure or on a player.
    virtual bool Read(void* buffer, int bytes) = 0;
    // Plays exactly bytes bytes; false on failure or on a recorder.
    virtual bool Write(const void* buffer, int bytes) = 0;

    Direction GetDirection() const { return m_direction; }
    const std::string& GetName() const { return m_name; }

protected:
    CSoundChannel(std::string name, Direction direction) : m_name(std::move(name)), m_direction(direction) {}

private:
    std::string m_name;
    Direction m_direction;
};
