#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A decoded picture: Y plane (width x height), then Cb and Cr (width/2 x height/2), rows packed.
struct VideoPicture
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> yuv;

    const uint8_t* Y() const { return yuv.data(); }
    const uint8_t* Cb() const { return yuv.data() + static_cast<size_t>(width) * height; }
    const uint8_t* Cr() const { return Cb() + static_cast<size_t>(width / 2) * (height / 2); }
};
