// Packed bending matrix of a thin plate, isotropic or given.
#include "velmat/materials/plate_bending.h"

#include <algorithm>

namespace velmat {
namespace plate_bending {

void bending_matrix(std::int32_t selector, const double* props, double scale, double D[6]) {
  if (selector == given_constants) {
    std::copy(props, props + 6, D);
    return;
  }
  const double nu = props[1];
  const double d = rigidity(props[0], nu, props[2]) * scale;
  D[0] = D[2] = d;
  D[1] = nu * d;
  D[3] = D[4] = 0;
  D[5] = (1 - nu) / 2 * d;
}

} // namespace plate_bending
} // namespace velmat
