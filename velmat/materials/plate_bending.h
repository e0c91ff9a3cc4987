// Bending law of thin plates: the rigidity of an isotropic plate and the symmetric 3 x 3
// matrix relating curvatures (kx, ky, kxy) to moments, as a packed upper triangle
// (D11, D12, D22, D13, D23, D33), either isotropic or given constant by constant.
#pragma once

#include <cstdint>

namespace velmat {
namespace plate_bending {

// Selector of bending constants given directly; any other value reads E, nu and h.
constexpr std::int32_t given_constants = 3;

// Property values the law reads for a selector: the six constants, or E, nu, h.
inline int bending_values(std::int32_t selector) {
  return selector == given_constants ? 6 : 3;
}

// E h^3 / (12 (1 - nu^2)).
inline double rigidity(double E, double nu, double h) {
  return E * h * h * h / (12 * (1 - nu * nu));
}

// The packed bending matrix times `scale`: Db (1, nu, 1, 0, 0, (1 - nu)/2) from E, nu, h at
// props[0..2]; with the selector of given constants the six values of props, unscaled.
void bending_matrix(std::int32_t selector, const double* props, double scale, double D[6]);

} // namespace plate_bending
} // namespace velmat
