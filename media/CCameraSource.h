#pragma once

#include "media/CVideoCapture.h"
#include "media/CVideoSource.h"

#include <cstdint>
#include <string>
#include <vector>

class CMediaNotify;
class CVideoWindow;

// The frame source of the video encoder: it runs the camera and turns its 24-bit pictures into the
// YUV 4:2:0 planes the H.261 encoder takes.
class CCameraSource : public CVideoSource
{
public:
    static constexpr int kWidth = 176;
    static constexpr int kHeight = 144;
    static constexpr std::size_t kYuvBytes = 76032;

    CCameraSource(int sessionType, CMediaNotify* notify, CVideoWindow* captureParent, int x, int y,
                  int sendRate, std::string device = {});

    int Start() override { return m_capture.Start(); }
    void Stop() override { m_capture.Stop(); }
    int Grab(CVideoFrame& frame) override;
    bool IsConnected() const { return m_capture.IsConnected(); }
    void Interrupt() { m_capture.Interrupt(); }
    void SetCapturePos(int x, int y) { m_capture.SetCapturePos(x, y); }

    // A 176 x 144 bottom-up picture of blue, green, red bytes into top-down Y, Cb and Cr planes.
    static void ConvertRGB(const std::uint8_t* bgr, std::uint8_t* yuv);

private:
    std::vector<std::uint8_t> m_captured;
    std::vector<std::uint8_t> m_yuv;
    CVideoCapture m_capture;
};
