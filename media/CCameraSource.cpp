#include "media/CCameraSource.h"

namespace {

constexpr int kChromaWidth = CCameraSource::kWidth / 2;
constexpr std::size_t kLumaBytes = CCameraSource::kWidth * CCameraSource::kHeight;
constexpr std::size_t kChromaBytes = kLumaBytes / 4;

} // namespace

CCameraSource::CCameraSource(int sessionType, CMediaNotify* notify, CVideoWindow* captureParent, int x, int y,
                             int sendRate, std::string device)
    : m_captured(kYuvBytes), m_yuv(kYuvBytes),
      m_capture(sessionType, notify, captureParent, x, y, sendRate, std::move(device))
{}

int CCameraSource::Grab(CVideoFrame& frame)
{
    SetSize(kWidth, kHeight);
    if (!m_capture.GetFrame(m_captured))
        return 0;
    ConvertRGB(m_captured.data(), m_yuv.data());
    frame.width = kWidth;
    frame.height = kHeight;
    frame.data = m_yuv.data();
    frame.size = kLumaBytes + 2 * kChromaBytes;
    return 1;
}

void CCameraSource::ConvertRGB(const std::uint8_t* bgr, std::uint8_t* yuv)
{
    std::uint8_t* cbPlane = yuv + kLumaBytes;
    std::uint8_t* crPlane = cbPlane + kChromaBytes;
    // Input rows run bottom-up and are written from the bottom of the output upwards, so each chroma
    // sample ends up with the upper row's right-hand pixel of its 2 x 2 block: only that pixel's
    // chroma is computed.
    for (int row = 0; row < kHeight; ++row) {
        const std::uint8_t* in = bgr + static_cast<std::size_t>(row) * kWidth * 3;
        const int y = kHeight - 1 - row;
        std::uint8_t* luma = yuv + static_cast<std::size_t>(y) * kWidth;
        for (int x = 0; x < kWidth; ++x, in += 3)
            luma[x] = static_cast<std::uint8_t>((11 * in[0] + 59 * in[1] + 30 * in[2]) / 100);
        if (y % 2)
            continue;
        in = bgr + static_cast<std::size_t>(row) * kWidth * 3 + 3;
        const std::size_t c = static_cast<std::size_t>(y / 2) * kChromaWidth;
        for (int x = 0; x < kChromaWidth; ++x, in += 6) {
            const int b = in[0];
            const int g = in[1];
            const int r = in[2];
            cbPlane[c + x] = static_cast<std::uint8_t>((50 * b - 17 * r - 33 * g + 12800) / 100);
            crPlane[c + x] = static_cast<std::uint8_t>((50 * r - 8 * b - 42 * g + 12800) / 100);
        }
    }
}
