// The 3D elasticity vector of the isotropic law and of given constants.
#include "velmat/materials/elasticity.h"

#include <algorithm>

namespace velmat {
namespace elasticity {

void elasticity_vector(std::int32_t law, const double* elastic, double D[9]) {
  if (law != isotropic_law) {
    std::copy(elastic, elastic + 9, D);
    return;
  }
  const double E = elastic[0], nu = elastic[1];
  const double mu = E / (2 * (1 + nu));
  const double lambda = E * nu / ((1 + nu) * (1 - 2 * nu));
  D[0] = D[2] = D[5] = lambda + 2 * mu;
  D[1] = D[3] = D[4] = lambda;
  D[6] = D[7] = D[8] = mu;
}

} // namespace elasticity
} // namespace velmat
