#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

// The looping sample of the wizard's volume test, played on one device by a thread of its own.
//
// Thread contract: Start and Stop run on the GUI thread. Start stops a running test first; Stop asks
// the thread to end, and the thread sees that within one 30 ms block of sound, after which Stop joins
// it. So at most one player exists at any time and nothing it uses is freed under it. When the device
// cannot be opened the thread ends by itself and Ended() follows on the GUI thread.
class CVolumeTestSound : public QObject
{
    Q_OBJECT
public:
    // The sample as the device plays it: 8000 Hz, 16-bit, mono.
    static constexpr int kSampleRate = 8000;
    // The samples written at a time, so that a stop is seen at once.
    static constexpr int kBlockSamples = 240;

    explicit CVolumeTestSound(QObject* parent = nullptr);
    ~CVolumeTestSound() override;

    // Reads a PCM WAV file of 8000 Hz, 16-bit, mono; false for any other file or format.
    static bool LoadWav(const QString& path, std::vector<std::int16_t>& samples);

    // Plays samples on the named player device over and over; false (and nothing runs) when there is
    // nothing to play.
    bool Start(const std::string& device, std::vector<std::int16_t> samples);
    void Stop();
    bool IsRunning() const { return m_thread.joinable() && !m_ended.load(); }

signals:
    // The thread ended by itself: the device did not open or stopped taking sound.
    void Ended();

private:
    void Run(std::string device, std::vector<std::int16_t> samples, unsigned generation);

    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_ended{false};
    unsigned m_generation = 0; // GUI thread: which run an Ended report belongs to
};
