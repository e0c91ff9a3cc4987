// Outer products by BLAS dger, one per nonzero coefficient.
#include "velmat/integration/outer_products.h"

#include "common/blas.h"

#include <algorithm>

namespace velmat {
namespace integration {

void add_outer_products(const OuterBlock& b, const double* a, std::int64_t ra, std::int64_t ca,
                        const double* x, const double* y, double* A) {
  if (ra <= 1) {
    dger_(&b.m, &b.n, &a[0], x, &b.incx, y, &b.incy, A, &b.lda);
    return;
  }
  for (std::int64_t k = 0; k < ra * ca; ++k) {
    if (a[k] == 0) continue;
    const double* xi = x + (k / ca) * b.m;
    const double* yj = y + (k % ca) * b.n;
    dger_(&b.m, &b.n, &a[k], xi, &b.incx, yj, &b.incy, A, &b.lda);
  }
}

OuterExtent outer_products_extent(const double* a, std::int64_t ra, std::int64_t ca) {
  if (ra <= 1) return {1, 1};
  OuterExtent e{0, 0};
  for (std::int64_t k = 0; k < ra * ca; ++k)
    if (a[k] != 0) {
      e.x_blocks = std::max(e.x_blocks, k / ca + 1);
      e.y_blocks = std::max(e.y_blocks, k % ca + 1);
    }
  return e;
}

} // namespace integration
} // namespace velmat
