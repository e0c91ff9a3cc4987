// Sparse structure kernels: each a single pass over compressed columns.
#include "trivex/sparse_structure.h"

namespace trivex {

// Only the first stored row of a column is read, so rows must ascend for it to be the topmost.
// Column 4 starting at row 1 gives 4; a first row below the diagonal gives 0 or less.
void profile_heights(const mwIndex* jc, const mwIndex* ir, std::int64_t columns, double* out) {
  for (std::int64_t i = 0; i < columns; ++i)
    out[i] = jc[i] == jc[i + 1] ? 0.0
                                : static_cast<double>(i - static_cast<std::int64_t>(ir[jc[i]]) + 1);
}

void renumbered_keys(const mwIndex* jc, const mwIndex* ir, std::int64_t n_old,
                     const std::int64_t* map, std::int64_t n_new, std::uint64_t* keys) {
  const std::uint64_t n = static_cast<std::uint64_t>(n_new);
  // Kept keys reach at most n² - 1, so dropped entries sort behind them all and spind can cut the
  // list at the first one.
  const std::uint64_t dropped = n * n;
  for (std::int64_t c = 0; c < n_old; ++c) {
    const std::int64_t cn = map[c];
    for (mwIndex p = jc[c]; p < jc[c + 1]; ++p) {
      const std::int64_t rn = map[ir[p]];
      keys[p] = cn < 0 || rn < 0
                    ? dropped
                    : static_cast<std::uint64_t>(rn) + static_cast<std::uint64_t>(cn) * n;
    }
  }
}

// Needs ascending keys below n². It reads nothing but the keys, so spind may overwrite the jc and
// ir they came from.
void columns_from_keys(const std::uint64_t* keys, std::int64_t kept, std::int64_t n, mwIndex* jc,
                       mwIndex* ir) {
  const std::uint64_t order = static_cast<std::uint64_t>(n);
  std::int64_t column = 0;
  jc[0] = 0;
  for (std::int64_t p = 0; p < kept; ++p) {
    // With n = 3, key 5 is column 1, row 2. Columns passed over on the way start at p too, which
    // makes them empty.
    const std::int64_t c = static_cast<std::int64_t>(keys[p] / order);
    while (column < c) jc[++column] = static_cast<mwIndex>(p);
    ir[p] = static_cast<mwIndex>(keys[p] - static_cast<std::uint64_t>(c) * order);
  }
  while (column < n) jc[++column] = static_cast<mwIndex>(kept);
}

void bordered_pattern(const mwIndex* jc, const mwIndex* ir, std::int64_t m, std::int64_t extra,
                      mwIndex* out_jc, mwIndex* out_ir) {
  const std::int64_t size = m + extra;
  mwIndex at = 0;
  out_jc[0] = 0;
  for (std::int64_t c = 0; c < m; ++c) {
    for (mwIndex p = jc[c]; p < jc[c + 1]; ++p) out_ir[at++] = ir[p];
    // These rows exceed every row of A, so ascending columns stay ascending.
    for (std::int64_t r = m; r < size; ++r) out_ir[at++] = static_cast<mwIndex>(r);
    out_jc[c + 1] = at;
  }
  for (std::int64_t c = m; c < size; ++c) {
    for (std::int64_t r = 0; r < size; ++r) out_ir[at++] = static_cast<mwIndex>(r);
    out_jc[c + 1] = at;
  }
}

} // namespace trivex
