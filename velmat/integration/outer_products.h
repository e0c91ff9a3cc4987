// Scaled outer products added into a block of a dense matrix: the kernel of "k<-k+a*x*y".
#pragma once

#include <cstdint>

namespace velmat {
namespace integration {

// Where the products read and write: an m x n block of A (leading dimension lda), x and y read
// with increments incx and incy (nonzero; BLAS conventions for negative ones).
struct OuterBlock {
  int m, n, lda, incx, incy;
};

// The coefficient array a (ra x ca, column-major). With at most one row, A += a(0) x y^T.
// Otherwise value k of a in storage order (k = 0 .. ra ca - 1) pairs x block k / ca (starting
// k / ca * m doubles into x) with y block k % ca (k % ca * n doubles into y); zero values are
// skipped and the others add a_k x_i y_j^T into the same block of A.
void add_outer_products(const OuterBlock& b, const double* a, std::int64_t ra, std::int64_t ca,
                        const double* x, const double* y, double* A);

// Number of x and y blocks that add_outer_products reads for the coefficients.
struct OuterExtent {
  std::int64_t x_blocks, y_blocks;
};
OuterExtent outer_products_extent(const double* a, std::int64_t ra, std::int64_t ca);

} // namespace integration
} // namespace velmat
