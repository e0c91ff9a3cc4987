// Elasticity laws shared by the element families and the integration engine: how a law selector
// reads its property values and the elasticity constants it gives.
#pragma once

#include <cstdint>

namespace velmat {
namespace elasticity {

// Law selector of the isotropic 3D law (E and Poisson's ratio); any other value gives the nine
// constants directly.
constexpr std::int32_t isotropic_law = 2;

// Number of property values the 3D stiffness and stress routines read for a law selector.
inline int elastic_values(std::int32_t law) {
  return law == isotropic_law ? 2 : 9;
}

// The nine-value 3D elasticity vector D1..D9 (C11, C12, C22, C13, C23, C33 and the shear moduli
// of gamma_xy, gamma_yz, gamma_zx) from E and nu (isotropic law) or copied from `elastic`.
void elasticity_vector(std::int32_t law, const double* elastic, double D[9]);

} // namespace elasticity
} // namespace velmat
