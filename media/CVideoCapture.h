#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CCameraDevice;
class CMediaNotify;
class CVideoWindow;

// The camera on a thread of its own: it opens the capture device, reports UMVideoCaptureReady,
// shows the preview in the capture parent and keeps the latest picture for the transmit thread,
// which takes one per GetFrame at the session's send rate.
class CVideoCapture
{
public:
    static constexpr int kPreviewMs = 66; // 15 pictures per second
    static constexpr std::chrono::milliseconds kFrameWait{1000};

    // device: a camera device name (CCameraDevice), or "" for the first usable capture device.
    CVideoCapture(int sessionType, CMediaNotify* notify, CVideoWindow* captureParent, int x, int y,
                  int sendRate, std::string device);
    ~CVideoCapture();
    CVideoCapture(const CVideoCapture&) = delete;
    CVideoCapture& operator=(const CVideoCapture&) = delete;

    // Starts the capture thread and waits until it has looked for a device: 1.
    int Start();
    // Ends and joins the capture thread.
    void Stop();
    // Waits (bounded) for a new picture, then the send pause, and copies the picture: 1, or 0 without
    // a device, without a picture in time, or once interrupted.
    int GetFrame(std::vector<std::uint8_t>& out);
    // Ends every wait in GetFrame at once; used before the transmit thread is joined.
    void Interrupt();
    bool IsConnected() const { return m_connected; }
    void SetCapturePos(int x, int y);
    const std::string& GetDescription() const { return m_description; }

    // The pause after each picture: 1000 / send rate - 66 ms (send rate 0: 2000 - 66).
    static int PauseMs(int sendRate);

private:
    void Run();
    std::unique_ptr<CCameraDevice> OpenDevice();
    void ShowPreview(const std::vector<std::uint8_t>& frame);

    const int m_sessionType;
    CMediaNotify* const m_notify;
    CVideoWindow* const m_captureParent;
    const int m_sendRate;
    const std::string m_device;
    std::atomic<int> m_x;
    std::atomic<int> m_y;
    std::string m_description;
    std::atomic<bool> m_connected{false};

    std::thread m_thread;
    std::mutex m_lock; // guards everything below
    std::condition_variable m_changed;
    bool m_started = false;
    bool m_stop = false;
    bool m_interrupted = false;
    bool m_frameReady = false;
    std::vector<std::uint8_t> m_frame;
};
