// Elasticity of the axisymmetric solids: the ten-value vector for the strains
// (ezz, err, ett, grz), isotropic or from five constants.
#pragma once

#include <cstdint>

namespace velmat {
namespace elasticity {

// Law selectors up to this value are isotropic (E, nu); larger ones read five constants.
constexpr std::int32_t last_isotropic_axisymmetric_law = 2;

inline int axisymmetric_elastic_values(std::int32_t law) {
  return law <= last_isotropic_axisymmetric_law ? 2 : 5;
}

// D1..D10 in packed upper-triangle order for (ezz, err, ett, grz): D(zz,zz), D(zz,rr),
// D(rr,rr), D(zz,tt), D(rr,tt), D(tt,tt), the couplings of zz, rr, tt with grz, D(rz,rz).
void axisymmetric_elasticity_vector(std::int32_t law, const double* p, double D[10]);

} // namespace elasticity
} // namespace velmat
