#include "platform/camera/CTestPatternCamera.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace {

// Eight bars, as red, green, blue.
constexpr std::uint8_t kBars[8][3] = {{235, 235, 235}, {235, 235, 16}, {16, 235, 235}, {16, 235, 16},
                                      {235, 16, 235},  {235, 16, 16},  {16, 16, 235},  {60, 60, 60}};
constexpr int kSquare = 32;

} // namespace

CTestPatternCamera::CTestPatternCamera(int picturesPerSecond)
    : CCameraDevice(kTestPattern),
      m_period(picturesPerSecond > 0
                   ? std::chrono::steady_clock::duration(std::chrono::seconds(1)) / picturesPerSecond
                   : std::chrono::steady_clock::duration::zero()),
      m_next(std::chrono::steady_clock::now())
{}

bool CTestPatternCamera::ReadFrame(std::uint8_t* rgb, std::chrono::milliseconds timeout)
{
    const auto now = std::chrono::steady_clock::now();
    // The picture is not due within the timeout, so neither the schedule nor the picture number
    // moves.
    if (m_next > now + timeout) {
        std::this_thread::sleep_for(timeout);
        return false;
    }
    if (m_next > now)
        std::this_thread::sleep_until(m_next);
    // After a stall the schedule lies at most one period in the past, so a late reader does not
    // get one quick picture for every period missed.
    m_next = std::max(m_next + m_period, std::chrono::steady_clock::now() - m_period);
    Render(m_index++, rgb);
    return true;
}

void CTestPatternCamera::Render(int index, std::uint8_t* rgb)
{
    // The bars and the ramp never change: they are drawn once and copied, and only the moving
    // square is drawn per picture.
    static const std::vector<std::uint8_t> background = [] {
        std::vector<std::uint8_t> picture(kFrameBytes);
        for (int y = 0; y < kHeight; ++y) {
            std::uint8_t* row = picture.data() + static_cast<size_t>(kHeight - 1 - y) * kWidth * 3;
            for (int x = 0; x < kWidth; ++x) {
                const std::uint8_t* bar = kBars[x * 8 / kWidth];
                // A grey ramp along the bottom.
                const int grey = 16 + x * 219 / (kWidth - 1);
                const bool ramp = y >= 120;
                row[x * 3] = static_cast<std::uint8_t>(ramp ? grey : bar[2]);
                row[x * 3 + 1] = static_cast<std::uint8_t>(ramp ? grey : bar[1]);
                row[x * 3 + 2] = static_cast<std::uint8_t>(ramp ? grey : bar[0]);
            }
        }
        return picture;
    }();
    std::copy(background.begin(), background.end(), rgb);
    const int left = (index * 4) % (kWidth - kSquare);
    const int top = 40 + (index * 2) % (kHeight - kSquare - 40);
    // A negative index moves the square partly out of the picture: only its inside is drawn.
    const int x0 = std::max(left, 0);
    const int x1 = std::min(left + kSquare, kWidth);
    for (int y = std::max(top, 0); y < std::min(top + kSquare, kHeight); ++y) {
        // Rows are stored bottom-up.
        std::uint8_t* p = rgb + (static_cast<size_t>(kHeight - 1 - y) * kWidth + x0) * 3;
        for (int x = x0; x < x1; ++x, p += 3) {
            p[0] = static_cast<std::uint8_t>(40 + (y - top) * 4);
            p[1] = static_cast<std::uint8_t>(60 + (x - left) * 4);
            p[2] = 200;
        }
    }
}
