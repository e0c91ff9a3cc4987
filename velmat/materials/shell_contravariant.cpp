// C^{ijkl} = G (g^ik g^jl + g^il g^jk) + G lambda g^ij g^kl in the surface, lambda = 2 nu/(1-nu)
// (plane stress), and 4 G g^ab / h^2 across the thickness.
#include "velmat/materials/shell_contravariant.h"

#include "velmat/elements/packed_btdb.h"

#include <algorithm>

namespace velmat {
namespace shell_law {

void contravariant_law(double E, double nu, double g11, double g12, double g22, double h,
                       double C[15]) {
  using elements::packed_index;
  const double G = E / (2 * (1 + nu));
  const double lambda = 2 * nu / (1 - nu);
  std::fill(C, C + 15, 0.0);
  C[packed_index(0, 0)] = G * (lambda + 2) * g11 * g11;
  C[packed_index(0, 1)] = G * (2 * g12 * g12 + lambda * g11 * g22);
  C[packed_index(1, 1)] = G * (lambda + 2) * g22 * g22;
  C[packed_index(0, 2)] = G * (lambda + 2) * g11 * g12;
  C[packed_index(1, 2)] = G * (lambda + 2) * g22 * g12;
  C[packed_index(2, 2)] = G * (g11 * g22 + (lambda + 1) * g12 * g12);
  const double shear = 4 * G / (h * h);
  C[packed_index(3, 3)] = shear * g11;
  C[packed_index(3, 4)] = shear * g12;
  C[packed_index(4, 4)] = shear * g22;
}

} // namespace shell_law
} // namespace velmat
