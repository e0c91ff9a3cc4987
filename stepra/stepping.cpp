// Kernels of stepra; see stepping.h.
#include "stepra/stepping.h"

namespace stepra {

Hunt hunt(const double* X, std::int64_t m, std::int64_t i, double x) {
  if (x != x) return {HuntStatus::nan_query, 0};
  if (i < 0) i = 0;
  // Each step reads the pair (i, i+1), or the last pair when i is the last row. With every pair
  // read in order the hunt moves one way only, so it settles within m steps.
  for (;;) {
    const std::int64_t k = i < m - 1 ? i : m - 2;
    if (!(X[k] <= X[k + 1])) return {HuntStatus::unordered, k};
    if (i >= m - 1) {
      i = m - 1;
      if (X[m - 2] <= x) return {HuntStatus::found, i};
      i = m - 2;
      continue;
    }
    if (x > X[i + 1]) {
      ++i;
      continue;
    }
    if (i >= 1) {
      if (X[i] <= x) return {HuntStatus::found, i};
      --i;
      continue;
    }
    if (x <= X[1]) return {HuntStatus::found, 0};
    i = 1;
  }
}

Interpolation interpolate(const double* table, std::int64_t m, std::int64_t n, const double* xi,
                          std::int64_t count, SearchState& state, double* out) {
  SearchState s = state;
  const double* X = table;
  for (std::int64_t p = 0; p < count; ++p) {
    const double x = xi[p];
    const Hunt h = hunt(X, m, s.index, x);
    if (h.status != HuntStatus::found) return {h, p};
    std::int64_t i = h.index;
    s.index = i;
    s.abscissa = x;
    if (!out) continue;
    if (n == 1) out[p] = static_cast<double>(i + 1);
    if (i == m - 1) i = m - 2;
    const double c = (x - X[i]) / (X[i + 1] - X[i]);
    s.coefficient = c;
    for (std::int64_t k = 0; k + 1 < n; ++k)
      out[p + k * count] = (1 - c) * table[i + (k + 1) * m] + c * table[i + 1 + (k + 1) * m];
  }
  state = s;
  return {{HuntStatus::found, s.index}, count};
}

void newmark_record(const NewmarkStep& step, const double* data, std::int64_t t_count,
                    const std::int32_t* out_ind, std::int64_t k, double* cur, double* def) {
  // A position that is negative, not a number or past the end restarts the scan.
  const double resume = cur[0];
  std::int64_t j = 0;
  if (resume >= 0 && resume < static_cast<double>(t_count + 1))
    j = static_cast<std::int64_t>(resume);
  if (j < t_count && data[j] > step.t1) j = 0;
  for (; j < t_count; ++j) {
    const double tau = data[j];
    if (tau > step.t1) break;
    if (!(step.t0 <= tau && tau <= step.t1)) continue;
    cur[0] = static_cast<double>(j + 1);
    cur[1] = tau;
    const double dt = tau - step.t0;
    for (std::int64_t r = 0; r < k; ++r) {
      const std::int64_t d = out_ind[r] - 1;
      def[r + j * k] =
          step.u[d] +
          dt * (step.v[d] + dt * ((0.5 - step.beta) * step.a[d] + step.beta * step.a_new[d]));
    }
  }
}

} // namespace stepra
