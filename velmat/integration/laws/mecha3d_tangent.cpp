// The point tangent shared by the geometrically nonlinear law and the direct tangent command:
// the fourth-order tensor A, then one rank-one update of a node block per direction quadruple.
#include "velmat/integration/laws/mecha3d_tangent.h"

#include "common/blas.h"
#include "velmat/integration/laws/law_input.h"

#include <cstdint>

namespace velmat {
namespace laws {

void mecha3d_tangent(double* K, const double* F, const double* D, const double* S,
                     const double* weights, const double* jdet, const double* ndn, int nodes,
                     int ld, int points, int ip) {
  double A[81];
  for (int s = 0; s < 3; ++s)
    for (int r = 0; r < 3; ++r)
      for (int q = 0; q < 3; ++q)
        for (int p = 0; p < 3; ++p) {
          double v = p == r ? S[q + 3 * s] : 0;
          for (int n = 0; n < 3; ++n)
            for (int m = 0; m < 3; ++m)
              v += F[p + 3 * m] * D[voigt[m][q] + 6 * voigt[n][s]] * F[r + 3 * n];
          A[p + 3 * q + 9 * r + 27 * s] = v;
        }
  const std::int64_t column = nodes;
  const int one = 1;
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b)
      for (int c = 0; c < 3; ++c)
        for (int d = 0; d < 3; ++d) {
          const double coef = weights[ip] * A[a + 3 * b + 9 * c + 27 * d] * jdet[ip];
          const double* x = ndn + ((1 + b) * static_cast<std::int64_t>(points) + ip) * column;
          const double* y = ndn + ((1 + d) * static_cast<std::int64_t>(points) + ip) * column;
          double* block = K + a * column + c * column * ld;
          dger_(&nodes, &nodes, &coef, x, &one, y, &one, block, &ld);
        }
}

} // namespace laws
} // namespace velmat
