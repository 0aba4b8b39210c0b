#pragma once

#include "platform/camera/CCameraDevice.h"

#include <chrono>

// A synthetic camera: colour bars with a square that moves across them, one step per picture.
class CTestPatternCamera : public CCameraDevice
{
public:
    explicit CTestPatternCamera(int picturesPerSecond = 15);

    bool ReadFrame(std::uint8_t* rgb, std::chrono::milliseconds timeout) override;

    // The picture with the given number, in the device's layout.
    static void Render(int index, std::uint8_t* rgb);

private:
    std::chrono::steady_clock::duration m_period;
    std::chrono::steady_clock::time_point m_next;
    int m_index = 0;
};
