// The axisymmetric elasticity vector: isotropic, or the transversely isotropic form of five
// constants p1..p5.
#include "velmat/materials/axisymmetric_elasticity.h"

namespace velmat {
namespace elasticity {

void axisymmetric_elasticity_vector(std::int32_t law, const double* p, double D[10]) {
  // Normal strains do not couple with grz in either branch, so these are cleared before the law is
  // examined.
  D[6] = D[7] = D[8] = 0;
  if (law <= last_isotropic_axisymmetric_law) {
    const double E = p[0], nu = p[1];
    // Unbounded as nu approaches 0.5. For E = 1 and nu = 0.25 it is 1.6, giving 1.2 on the
    // diagonal and 0.4 off it.
    const double scale = E / ((1 + nu) * (1 - 2 * nu));
    D[0] = D[2] = D[5] = scale * (1 - nu);
    D[1] = D[3] = D[4] = scale * nu;
    D[9] = E / (2 * (1 + nu));
    return;
  }
  const double p1 = p[0], p2 = p[1], p3 = p[2], p4 = p[3], p5 = p[4];
  // Common denominator of the six normal terms. Setting p1 = p3 = p5 = E and p2 = p4 = nu
  // reproduces the isotropic values.
  const double H = p1 * p3 - p2 * p2 * p3 * p5 - p1 * p1 * p4 * p4 - 2 * p1 * p2 * p4 * p4 * p5 -
                   p1 * p4 * p4 * p5;
  D[0] = (p1 - p2 * p2 * p5) * p3 * p3 / H;
  D[1] = p1 * p3 * p4 * (p1 + p2 * p5) / H;
  D[2] = p1 * p1 * (p3 - p4 * p4 * p5) / H;
  D[3] = (1 + p2) * p1 * p3 * p4 * p5 / H;
  D[4] = p1 * p5 * (p1 * p4 * p4 + p2 * p3) / H;
  D[5] = p1 * p5 * (p3 - p1 * p4 * p4) / H;
  D[9] = p3 / (2 * (1 + p4));
}

} // namespace elasticity
} // namespace velmat
