// The plane-stress and plane-strain matrices of an isotropic material, or given constants.
#include "velmat/materials/plane_elasticity.h"

#include <algorithm>

namespace velmat {
namespace elasticity {

void plane_elasticity_matrix(std::int32_t law, const double* elastic, double D[6]) {
  if (law != plane_stress_law && law != plane_strain_law) {
    std::copy(elastic, elastic + 6, D);
    return;
  }
  const double E = elastic[0], nu = elastic[1];
  double normal, coupling, shear;
  if (law == plane_stress_law) {
    normal = E / (1 - nu * nu);
    coupling = nu * normal;
    shear = (1 - nu) * normal / 2;
  } else {
    normal = E * (1 - nu) / ((1 + nu) * (1 - 2 * nu));
    coupling = normal * nu / (1 - nu);
    shear = (1 - 2 * nu) * normal / (2 * (1 - nu));
  }
  D[0] = D[2] = normal;
  D[1] = coupling;
  D[3] = D[4] = 0;
  D[5] = shear;
}

} // namespace elasticity
} // namespace velmat
