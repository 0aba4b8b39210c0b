#pragma once

// The 8 x 8 two-dimensional DCT of H.261 (orthonormal, DC = 8 x mean), in place, row-major.
namespace H261Dct {

void Forward(float block[64]);

} // namespace H261Dct
