#pragma once

#include <QObject>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

class CSoundChannel;

// The microphone level of the wizard's recording page: a thread records 30 ms blocks (240 samples at
// 8000 Hz) and hands the first sample of each block, as an unsigned 8-bit value, to the GUI thread.
//
// Thread contract: Start and Stop run on the GUI thread. Stop asks the thread to end, which it sees
// after the block it is recording, and joins it; blocks of a stopped or earlier capture that are
// still queued are dropped, so a report never outlives its capture.
class CLevelCapture : public QObject
{
    Q_OBJECT
public:
    static constexpr int kBlockSamples = 240;

    enum class StartResult
    {
        Started,
        NoDevice, // the system has no recording device
        Unusable, // the device did not open
    };

    explicit CLevelCapture(QObject* parent = nullptr);
    ~CLevelCapture() override;

    // Opens the named recorder ("" the default one) and starts recording; a running capture is stopped
    // first. hasDevices: whether the system lists any recording device.
    StartResult Start(const std::string& device, bool hasDevices);
    void Stop();
    bool IsRunning() const { return m_thread.joinable(); }

    // The unsigned 8-bit value of a 16-bit sample, as an 8-bit recording would give it.
    static int EightBitOf(std::int16_t sample) { return (sample >> 8) + 128; }
    // The progress bar's percent of a sample b (0..255): |b - 128| * 100 / 128.
    static int ProgressOf(int b);
    // The level meter's value of a sample: |b - 128|, 0 up to 3, doubled below 64.
    static int MeterLevelOf(int b);

signals:
    // One block recorded: its first sample, 0..255 (128 silence).
    void BufferComplete(int sample);

private:
    void Run(std::unique_ptr<CSoundChannel> channel, unsigned generation);

    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    unsigned m_generation = 0; // GUI thread: the capture that reports count
};
