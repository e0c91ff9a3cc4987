// The two condensation kernels.
#include "velmat/integration/condensation.h"

#include "common/blas.h"

namespace velmat {
namespace integration {

// K = [4 2; 2 2] with nc = 1 and ind = {0, 1} gives alpha = -1/2, and K[0] becomes 4 - 2*2/2 = 2.
void condense_element(double* K, std::int64_t order, std::int64_t nc, const std::int32_t* ind,
                      double* work) {
  for (std::int64_t c = 0; c < order; ++c)
    for (std::int64_t r = 0; r < order; ++r) work[c + r * order] = K[ind[c] + ind[r] * order];
  const int ld = static_cast<int>(order), one = 1;
  for (std::int64_t k = 0; k < nc; ++k) {
    const std::int64_t p = order - 1 - k;
    const int m = static_cast<int>(p);
    const double* column = work + p * order;
    const double alpha = -1.0 / column[p];
    // The update writes only rows and columns below p, so column p can serve as both vectors
    // without being overwritten.
    if (m > 0) dger_(&m, &m, &alpha, column, &one, column, &one, work, &ld);
  }
  const std::int64_t nr = order - nc;
  for (std::int64_t col = 0; col < nr; ++col)
    for (std::int64_t row = 0; row < nr; ++row) K[col * nr + row] = work[col + row * order];
}

void condense_dense(double* K, double* M, std::int64_t n, std::int64_t nr) {
  for (std::int64_t i = n - 1; i >= nr; --i) {
    double* ki = K + i * n; // column i
    const double d = 1.0 / ki[i];
    ki[i] = d;
    if (i == 0) continue;
    for (std::int64_t j = 0; j < i; ++j) ki[j] = -d * ki[j];
    // ki[i] already holds the inverse, so the pivot is recovered from d; p * q_r * q_c equals K(r,
    // i) K(c, i) / K(i, i).
    const double p = 1.0 / d;
    const double mii = M ? M[i + i * n] : 0;
    for (std::int64_t c = 0; c < i; ++c) {
      const double qc = ki[c];
      double* kc = K + c * n;
      for (std::int64_t r = 0; r < i; ++r) kc[r] -= p * ki[r] * qc;
      if (!M) continue;
      double* mc = M + c * n;
      const double mic = M[i + c * n];
      // Row i of M lies outside the rows written here, so mic and M(i, r) keep their values from
      // before this step.
      for (std::int64_t r = 0; r < i; ++r)
        mc[r] += mii * ki[r] * qc + M[i + r * n] * qc + ki[r] * mic;
    }
  }
}

} // namespace integration
} // namespace velmat
