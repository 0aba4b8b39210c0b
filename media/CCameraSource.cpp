#include "media/CCameraSource.h"

namespace {

constexpr int kChromaWidth = CCameraSource::kWidth / 2;
// 176 x 144 gives 25344 luma bytes, and each chroma plane has a quarter of that, 6336.
constexpr std::size_t kLumaBytes = CCameraSource::kWidth * CCameraSource::kHeight;
constexpr std::size_t kChromaBytes = kLumaBytes / 4;

// n / 100 for n up to 43698, by a multiply that vectorises (the sums here stay below 25600).
inline std::uint8_t Div100(std::uint16_t n)
{
    return static_cast<std::uint8_t>((std::uint32_t{n} * 5243u) >> 19);
}

} // namespace

CCameraSource::CCameraSource(int sessionType, CMediaNotify* notify, CVideoWindow* captureParent, int x, int y,
                             int sendRate, std::string device)
    : m_captured(kYuvBytes), m_yuv(kYuvBytes),
      m_capture(sessionType, notify, captureParent, x, y, sendRate, std::move(device))
{}

int CCameraSource::Grab(CVideoFrame& frame)
{
    SetSize(kWidth, kHeight);
    // Without a picture the frame is left untouched and 0 is returned.
    if (!m_capture.GetFrame(m_captured))
        return 0;
    ConvertRGB(m_captured.data(), m_yuv.data());
    frame.width = kWidth;
    frame.height = kHeight;
    frame.data = m_yuv.data();
    // 25344 + 2 * 6336 = 38016 bytes, half of the buffer, which is sized for a 24-bit picture.
    frame.size = kLumaBytes + 2 * kChromaBytes;
    return 1;
}

namespace {

// The conversion's body, compiled into one function for AVX2 and one for the base instruction set.
[[gnu::always_inline]] inline void ConvertPlanesBody(const std::uint8_t* bgr, std::uint8_t* yuv)
{
    constexpr int kWidth = CCameraSource::kWidth;
    constexpr int kHeight = CCameraSource::kHeight;
    std::uint8_t* cbPlane = yuv + kLumaBytes;
    std::uint8_t* crPlane = cbPlane + kChromaBytes;
    // Input rows run bottom-up and are written from the bottom of the output upwards, so each chroma
    // sample ends up with the upper row's right-hand pixel of its 2 x 2 block: only that pixel's
    // chroma is computed. Each row is first split into planes, so that the arithmetic runs over
    // plain arrays of 16-bit lanes.
    std::uint16_t b[kWidth];
    std::uint16_t g[kWidth];
    std::uint16_t r[kWidth];
    for (int row = 0; row < kHeight; ++row) {
        const std::uint8_t* in = bgr + static_cast<std::size_t>(row) * kWidth * 3;
        for (int x = 0; x < kWidth; ++x) {
            b[x] = in[3 * x];
            g[x] = in[3 * x + 1];
            r[x] = in[3 * x + 2];
        }
        const int y = kHeight - 1 - row;
        std::uint8_t* luma = yuv + static_cast<std::size_t>(y) * kWidth;
        for (int x = 0; x < kWidth; ++x)
            luma[x] = Div100(static_cast<std::uint16_t>(11 * b[x] + 59 * g[x] + 30 * r[x]));
        if (y % 2)
            continue;
        const std::size_t c = static_cast<std::size_t>(y / 2) * kChromaWidth;
        for (int x = 0; x < kChromaWidth; ++x) {
            const int blue = b[2 * x + 1];
            const int green = g[2 * x + 1];
            const int red = r[2 * x + 1];
            // Both sums stay within 50 ... 25550.
            cbPlane[c + x] = Div100(static_cast<std::uint16_t>(50 * blue - 17 * red - 33 * green + 12800));
            crPlane[c + x] = Div100(static_cast<std::uint16_t>(50 * red - 8 * blue - 42 * green + 12800));
        }
    }
}

__attribute__((target("avx2"))) void ConvertPlanesAvx2(const std::uint8_t* bgr, std::uint8_t* yuv)
{
    ConvertPlanesBody(bgr, yuv);
}

void ConvertPlanesBase(const std::uint8_t* bgr, std::uint8_t* yuv)
{
    ConvertPlanesBody(bgr, yuv);
}

} // namespace

void CCameraSource::ConvertRGB(const std::uint8_t* bgr, std::uint8_t* yuv)
{
    // Chosen at the first call rather than by the loader, whose choice would run before a sanitizer's
    // runtime is ready.
    static const auto convert = __builtin_cpu_supports("avx2") ? ConvertPlanesAvx2 : ConvertPlanesBase;
    convert(bgr, yuv);
}
