#include "media/H261Dct.h"

#include <cmath>

namespace H261Dct {
namespace {

struct Basis
{
    float c[8][8];  // [frequency][position]
    float ct[8][8]; // [position][frequency]
    Basis()
    {
        const double pi = std::acos(-1.0);
        for (int u = 0; u < 8; ++u)
            for (int x = 0; x < 8; ++x) {
                c[u][x] = static_cast<float>((u == 0 ? std::sqrt(0.125) : 0.5) *
                                             std::cos((2 * x + 1) * u * pi / 16));
                ct[x][u] = c[u][x];
            }
    }
};

const Basis& Table()
{
    static const Basis basis;
    return basis;
}

} // namespace

// Each output is summed in the same order as the plain matrix product (position by position from
// zero), but the eight outputs of a row or column are summed side by side, which vectorises.
void Forward(float block[64])
{
    const auto& c = Table().c;
    const auto& ct = Table().ct;
    float rows[64];
    for (int y = 0; y < 8; ++y) {
        float sum[8] = {};
        for (int x = 0; x < 8; ++x)
            for (int u = 0; u < 8; ++u)
                sum[u] += ct[x][u] * block[y * 8 + x];
        for (int u = 0; u < 8; ++u)
            rows[y * 8 + u] = sum[u];
    }
    for (int v = 0; v < 8; ++v) {
        float sum[8] = {};
        for (int y = 0; y < 8; ++y)
            for (int u = 0; u < 8; ++u)
                sum[u] += c[v][y] * rows[y * 8 + u];
        for (int u = 0; u < 8; ++u)
            block[v * 8 + u] = sum[u];
    }
}

} // namespace H261Dct
