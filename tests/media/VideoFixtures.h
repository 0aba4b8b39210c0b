#pragma once

#include "media/H261PayloadHeader.h"
#include "media/VideoPicture.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace VideoFixtures {

constexpr int kWidth = 176;
constexpr int kHeight = 144;
constexpr size_t kLuma = kWidth * kHeight;
constexpr size_t kPicture = kLuma * 3 / 2;

// A QCIF picture: soft gradients with a bright square that moves 4 pixels right per frame.
inline std::vector<uint8_t> MovingPattern(int frame)
{
    std::vector<uint8_t> yuv(kPicture);
    const int left = (frame * 4) % (kWidth - 32);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            int v = 40 + x / 2 + y / 3;
            if (x >= left && x < left + 32 && y >= 56 && y < 88)
                v = 220 - (x - left) - (y - 56);
            yuv[y * kWidth + x] = static_cast<uint8_t>(v);
        }
    for (int y = 0; y < kHeight / 2; ++y)
        for (int x = 0; x < kWidth / 2; ++x) {
            yuv[kLuma + y * (kWidth / 2) + x] = static_cast<uint8_t>(90 + x / 2);
            yuv[kLuma + kLuma / 4 + y * (kWidth / 2) + x] = static_cast<uint8_t>(160 - y / 2);
        }
    return yuv;
}

// Fine detail everywhere, so that a picture needs many packets.
inline std::vector<uint8_t> BusyPattern(int seed)
{
    std::vector<uint8_t> yuv(kPicture);
    uint32_t s = 12345u + static_cast<uint32_t>(seed);
    for (auto& b : yuv) {
        s = s * 1103515245u + 12345u;
        b = static_cast<uint8_t>(16 + (s >> 16) % 224);
    }
    return yuv;
}

inline double Psnr(const uint8_t* a, const uint8_t* b, size_t n)
{
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
        const double d = static_cast<double>(a[i]) - b[i];
        sum += d * d;
    }
    if (sum == 0)
        return 99.0;
    return 10.0 * std::log10(255.0 * 255.0 * static_cast<double>(n) / sum);
}

// Luma PSNR of one 16 x 16 macroblock of two QCIF pictures.
inline double MacroblockPsnr(const uint8_t* a, const uint8_t* b, int mbx, int mby)
{
    double sum = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const size_t i = static_cast<size_t>(mby * 16 + y) * kWidth + mbx * 16 + x;
            const double d = static_cast<double>(a[i]) - b[i];
            sum += d * d;
        }
    if (sum == 0)
        return 99.0;
    return 10.0 * std::log10(255.0 * 255.0 * 256.0 / sum);
}

// Joins RFC 2032 payloads into one bitstream the plain way: drop SBIT leading and EBIT trailing bits
// and concatenate, as any receiver of the format does.
inline std::vector<uint8_t> Reassemble(const std::vector<std::vector<uint8_t>>& packets)
{
    std::vector<uint8_t> out;
    size_t bits = 0;
    for (const auto& p : packets) {
        const H261PayloadHeader h = H261PayloadHeader::Unpack(p.data());
        const size_t end = p.size() * 8 - static_cast<size_t>(h.ebit);
        for (size_t pos = 32 + static_cast<size_t>(h.sbit); pos < end; ++pos, ++bits) {
            if (bits % 8 == 0)
                out.push_back(0);
            if ((p[pos / 8] >> (7 - pos % 8)) & 1)
                out.back() |= static_cast<uint8_t>(0x80 >> (bits % 8));
        }
    }
    return out;
}

} // namespace VideoFixtures
