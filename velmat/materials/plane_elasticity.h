// Elasticity of the plane elements: the 3-by-3 matrix for the strains (exx, eyy, gxy) from the
// plane-stress law, the plane-strain law or six given constants.
#pragma once

#include <cstdint>

namespace velmat {
namespace elasticity {

constexpr std::int32_t plane_stress_law = 1;
constexpr std::int32_t plane_strain_law = 2;

// Number of property values the plane stiffness and stress routines read for a law selector:
// E and Poisson's ratio for the two isotropic laws, otherwise D11, D12, D22, D13, D23, D33.
inline int plane_elastic_values(std::int32_t law) {
  return law == plane_stress_law || law == plane_strain_law ? 2 : 6;
}

// The plane elasticity matrix in packed upper-triangle order D11, D12, D22, D13, D23, D33.
void plane_elasticity_matrix(std::int32_t law, const double* elastic, double D[6]);

} // namespace elasticity
} // namespace velmat
