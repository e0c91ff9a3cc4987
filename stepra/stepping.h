// Time-step kernels over plain arrays: table interpolation with a resumable hunt, and Newmark
// interpolation of recorded displacements at output times inside a step.
#pragma once

#include <cstdint>

namespace stepra {

// Outcome of a hunt: the interval found, or the reason there is none.
enum class HuntStatus {
  found,     // index: the interval found
  unordered, // index: the first row of a pair of abscissas the hunt passed that is out of order
  nan_query, // the query abscissa is NaN
};

struct Hunt {
  HuntStatus status;
  std::int64_t index;
};

// Hunts the interval of `x` in the abscissas X[0..m-1] (m >= 2) starting from `i` (clamped into
// 0..m-1). Every pair X[k], X[k+1] the hunt reads must satisfy X[k] <= X[k+1] (a NaN fails it):
// pairs it does not pass are not examined, so a call costs the steps it moves and no more.
Hunt hunt(const double* X, std::int64_t m, std::int64_t i, double x);

struct SearchState {
  std::int64_t index; // index found for the last query, from 0
  double abscissa;    // last query abscissa
  double coefficient; // last interpolation coefficient
};

// Outcome of an interpolation: `query` is the failing query (from 0) when hunt.status is not
// found.
struct Interpolation {
  Hunt hunt;
  std::int64_t query;
};

// Interpolates the m-by-n table (column 0 the abscissas) at `count` queries, starting the hunt
// from `state`, which is left as after the last query. `out` (count-by-max(n-1,1), column-major)
// may be null, in which case only the index and abscissa of the state change. When a hunt fails
// `state` is left untouched and the failure returned.
Interpolation interpolate(const double* table, std::int64_t m, std::int64_t n, const double* xi,
                          std::int64_t count, SearchState& state, double* out);

struct NewmarkStep {
  const double* u;     // displacements at t0
  const double* v;     // velocities at t0
  const double* a;     // accelerations at t0
  const double* a_new; // accelerations at t1
  double beta, t0, t1;
};

// Records, for every output time data[j] inside [t0, t1] from the resumed position cur[0],
// the Newmark displacement of the 1-based dofs out_ind[0..k-1] into def(:, j) (k rows), and
// advances cur to (j + 1, data[j]). Indices are trusted: the caller checks them.
void newmark_record(const NewmarkStep& step, const double* data, std::int64_t t_count,
                    const std::int32_t* out_ind, std::int64_t k, double* cur, double* def);

} // namespace stepra
