// The block basis change: one pass for the right side into a work array, one pass for the left
// side into the result; each touches every entry a fixed number of times and never forms B.
#include "common/basis_change.h"

#include <algorithm>

namespace mexkit {
namespace {

// Six-DOF groups among `count` rows or columns: node p owns triples 2p and 2p+1.
std::int64_t six_groups(std::int64_t count) {
  return count / 3 / 2;
}

// w = k·B over the full column triples of the m-by-n k, plus the offset terms of each node's
// six columns: rotation column += d × translation column.
void change_right(const double x[9], const double* k, double* w, const double* offset,
                  std::int64_t m, std::int64_t n) {
  const std::int64_t triples = n / 3;
  for (std::int64_t t = 0; t < triples; ++t) {
    for (int c = 0; c < 3; ++c) {
      double* out = w + (3 * t + c) * m;
      const double* in0 = k + (3 * t) * m;
      const double* in1 = in0 + m;
      const double* in2 = in1 + m;
      const double x0 = x[3 * c], x1 = x[3 * c + 1], x2 = x[3 * c + 2];
      for (std::int64_t i = 0; i < m; ++i) out[i] = in0[i] * x0 + in1[i] * x1 + in2[i] * x2;
    }
    if (offset && t % 2 == 1) {
      const double* d = offset + 3 * ((t - 1) / 2);
      double* c0 = w + (3 * t - 3) * m;
      double *c1 = c0 + m, *c2 = c1 + m, *c3 = c2 + m, *c4 = c3 + m, *c5 = c4 + m;
      for (std::int64_t i = 0; i < m; ++i) {
        c3[i] += -d[2] * c1[i] + d[1] * c2[i];
        c4[i] += d[2] * c0[i] - d[0] * c2[i];
        c5[i] += -d[1] * c0[i] + d[0] * c1[i];
      }
    }
  }
}

// r = Bᵀ·w over the full row triples of the m-by-n w, plus the offset terms of each node's six
// rows: rotation row += d × translation row.
void change_left(const double x[9], const double* w, double* r, const double* offset,
                 std::int64_t m, std::int64_t n) {
  const std::int64_t triples = m / 3;
  for (std::int64_t j = 0; j < n; ++j) {
    const double* in = w + j * m;
    double* out = r + j * m;
    for (std::int64_t t = 0; t < triples; ++t) {
      const double* v = in + 3 * t;
      for (int c = 0; c < 3; ++c)
        out[3 * t + c] = x[3 * c] * v[0] + x[3 * c + 1] * v[1] + x[3 * c + 2] * v[2];
      if (offset && t % 2 == 1) {
        const double* d = offset + 3 * ((t - 1) / 2);
        double* g = out + 3 * t - 3;
        g[3] += -d[2] * g[1] + d[1] * g[2];
        g[4] += d[2] * g[0] - d[0] * g[2];
        g[5] += -d[1] * g[0] + d[0] * g[1];
      }
    }
  }
}

} // namespace

std::int64_t offset_nodes_needed(std::int64_t type, std::int64_t m, std::int64_t n) {
  const std::int64_t columns = type == left_side ? 0 : six_groups(n);
  const std::int64_t rows = type == right_side ? 0 : six_groups(m);
  return std::max(columns, rows);
}

void basis_change(const double x[9], const double* k, double* r, const double* offset,
                  std::int64_t type, std::int64_t m, std::int64_t n, double* work) {
  if (m <= 0 || n <= 0) return;
  const std::size_t entries = static_cast<std::size_t>(m) * static_cast<std::size_t>(n);
  if (type == left_side) {
    change_left(x, k, r, offset, m, n);
    return;
  }
  if (type == right_side) {
    change_right(x, k, r, offset, m, n);
    return;
  }
  std::fill(work, work + entries, 0.0);
  change_right(x, k, work, offset, m, n);
  change_left(x, work, r, offset, m, n);
}

} // namespace mexkit
