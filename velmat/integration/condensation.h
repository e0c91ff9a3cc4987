// Static condensation: the element-matrix form used inside the matrix integration (rank-one
// BLAS updates on a permuted copy) and the dense form of the "condense" command (elimination in
// place, with the matching reduction of a second matrix).
#pragma once

#include <cstdint>

namespace velmat {
namespace integration {

// Condenses the last `nc` of the `order` DOFs of the element matrix K (leading dimension
// `order`) after the permutation `ind` (0-based, `order` entries): work(c, r) = K(ind[c],
// ind[r]), then for p = order-1 down to order-nc the Schur complement work -= work(:, p)
// work(:, p)^T / work(p, p) on the leading p-by-p block (BLAS dger). The condensed matrix of
// order nr = order - nc is written compactly into the first nr^2 entries of K (leading dimension
// nr); the other entries of K keep their values. `work` is order-by-order.
void condense_element(double* K, std::int64_t order, std::int64_t nc, const std::int32_t* ind,
                      double* work);

// Eliminates DOFs n-1 down to nr of the dense symmetric n-by-n K in place, last first: K(i, i)
// becomes 1/K(i, i), the column above it the elimination factors q_j = -K(j, i)/K(i, i), and
// the leading block the reduced matrix (column i read for both sides). When M is not null it
// receives the matching static-condensation transform T^T M T (x_i = sum q_j x_j):
// M(r, c) += M(i, i) q_r q_c + M(i, r) q_c + q_r M(i, c), M read through row i and its diagonal.
void condense_dense(double* K, double* M, std::int64_t n, std::int64_t nr);

} // namespace integration
} // namespace velmat
