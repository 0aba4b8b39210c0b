/*
 * Draws numbered test pictures and hands them out at a fixed rate. ReadFrame keeps the time at
 * which the next picture is due, waits for it, moves it on by one period and has Render draw the
 * next number. Render depends on nothing but that number.
 */
#include "platform/camera/CTestPatternCamera.h"

#include <algorithm>
#include <thread>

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
    // left runs from 0 to 140 and top from 40 to 110; both start again after 36 pictures, and the
    // square stays inside the picture.
    const int left = (index * 4) % (kWidth - kSquare);
    const int top = 40 + (index * 2) % (kHeight - kSquare - 40);
    for (int y = 0; y < kHeight; ++y) {
        // Rows are stored bottom-up.
        std::uint8_t* row = rgb + static_cast<size_t>(kHeight - 1 - y) * kWidth * 3;
        for (int x = 0; x < kWidth; ++x) {
            // Each bar is 176 / 8 = 22 pixels wide: x = 21 is still bar 0, x = 22 is bar 1.
            const std::uint8_t* bar = kBars[x * 8 / kWidth];
            int r = bar[0];
            int g = bar[1];
            int b = bar[2];
            if (y >= 120) {
                // A grey ramp along the bottom.
                r = g = b = 16 + x * 219 / (kWidth - 1);
            }
            if (x >= left && x < left + kSquare && y >= top && y < top + kSquare) {
                r = 200;
                g = 60 + (x - left) * 4;
                b = 40 + (y - top) * 4;
            }
            row[x * 3] = static_cast<std::uint8_t>(b);
            row[x * 3 + 1] = static_cast<std::uint8_t>(g);
            row[x * 3 + 2] = static_cast<std::uint8_t>(r);
        }
    }
}
