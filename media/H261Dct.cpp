/*
 * Computes the two-dimensional transform as two one-dimensional passes, rows and then columns,
 * with a cosine table built on first use.
 */
#include "media/H261Dct.h"

#include <cmath>

namespace H261Dct {
namespace {

struct Basis
{
    float c[8][8];
    Basis()
    {
        const double pi = std::acos(-1.0);
        // The factors sqrt(1/8) and 1/2 make the table orthonormal: a flat block of 128 gives a DC
        // of 1024.
        for (int u = 0; u < 8; ++u)
            for (int x = 0; x < 8; ++x)
                c[u][x] = static_cast<float>((u == 0 ? std::sqrt(0.125) : 0.5) *
                                             std::cos((2 * x + 1) * u * pi / 16));
    }
};

const Basis& Table()
{
    static const Basis basis;
    return basis;
}

} // namespace

void Forward(float block[64])
{
    const auto& c = Table().c;
    float rows[64];
    for (int y = 0; y < 8; ++y)
        for (int u = 0; u < 8; ++u) {
            float sum = 0;
            for (int x = 0; x < 8; ++x)
                sum += c[u][x] * block[y * 8 + x];
            rows[y * 8 + u] = sum;
        }
    // The column pass reads only rows, so block can be overwritten.
    for (int u = 0; u < 8; ++u)
        for (int v = 0; v < 8; ++v) {
            float sum = 0;
            for (int y = 0; y < 8; ++y)
                sum += c[v][y] * rows[y * 8 + u];
            block[v * 8 + u] = sum;
        }
}

} // namespace H261Dct
