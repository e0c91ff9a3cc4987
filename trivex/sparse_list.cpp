// List assembly kernels: taking element entries, range selection, sort, merge and the fill of
// compressed columns. The sort and the merge work in the list itself.
#include "trivex/sparse_list.h"

#include "common/error.h"
#include "trivex/key_sort.h"

#include <algorithm>
#include <cmath>

namespace trivex {
namespace {

// Calls f(r, c, value) for each taken entry of `e` in visiting order.
template <class F> void for_each_taken(const ElementMatrix& e, const std::int32_t* ind, F f) {
  for (std::int64_t c = 0; c < e.n; ++c) {
    if (ind[c] < 0) continue;
    if (e.ir) {
      for (mwIndex p = e.jc[c]; p < e.jc[c + 1]; ++p) {
        const std::int64_t r = static_cast<std::int64_t>(e.ir[p]);
        if (ind[r] >= 0 && e.values[p] != 0) f(r, c, e.values[p]);
      }
    } else {
      const double* column = e.values + c * e.n;
      for (std::int64_t r = 0; r < e.n; ++r)
        if (ind[r] >= 0 && column[r] != 0) f(r, c, column[r]);
    }
  }
}

// Row and column of 0-based linear indices visited in sorted order (ascending or descending):
// the division runs only when the column changes.
class Position {
public:
  explicit Position(std::int64_t order) : order_(order) {}
  void set(std::int64_t q) {
    if (q < base_ || q - base_ >= order_) {
      column_ = q / order_;
      base_ = column_ * order_;
    }
    row_ = q - base_;
  }
  std::int64_t row() const { return row_; }
  std::int64_t column() const { return column_; }

private:
  std::int64_t order_;
  std::int64_t base_ = 0, column_ = 0, row_ = 0;
};

std::int64_t linear(double k) {
  return static_cast<std::int64_t>(k) - 1;
}

} // namespace

std::int64_t count_taken(const ElementMatrix& e, const std::int32_t* ind) {
  std::int64_t count = 0;
  for_each_taken(e, ind, [&](std::int64_t, std::int64_t, double) { ++count; });
  return count;
}

std::int64_t append_taken(const ElementMatrix& e, const std::int32_t* ind, std::int64_t order,
                          double* ki, double* ke, std::int64_t nw) {
  const double n = static_cast<double>(order);
  for_each_taken(e, ind, [&](std::int64_t r, std::int64_t c, double value) {
    ki[nw] = (static_cast<double>(ind[r]) + 1) + static_cast<double>(ind[c]) * n;
    ke[nw] = value;
    ++nw;
  });
  return nw;
}

void check_ranges(Range* rows, std::int64_t count, std::int64_t nw, const char* command) {
  // Rows with a NaN start (never in use) go last: a plain `<` would not order them, and the
  // sort needs a strict weak order.
  std::sort(rows, rows + count, [](const Range& a, const Range& b) {
    return a.start < b.start || (!std::isnan(a.start) && std::isnan(b.start));
  });
  double previous_end = -1; // 0-based end of the last range in use
  std::int64_t previous_row = -1;
  for (std::int64_t k = 0; k < count; ++k) {
    const Range& r = rows[k];
    if (!(r.start <= r.end)) continue;
    const double s = std::floor(r.start - 0.99), e = std::floor(r.end - 0.99);
    if (s < 0) throw mexkit::Error("indices must be positive");
    if (e >= static_cast<double>(nw)) throw mexkit::Error("mind > size(ke)");
    if (s <= previous_end)
      mexkit::fail("%s: ranges [%g %g] and [%g %g] of the range table share list positions; "
                   "ranges must not overlap",
                   command, rows[previous_row].start, rows[previous_row].end, r.start, r.end);
    previous_end = e;
    previous_row = k;
  }
}

std::int64_t apply_ranges(const Range* rows, std::int64_t count, double* ki, double* ke,
                          std::int64_t nw) {
  std::int64_t w = 0;
  for (std::int64_t k = 0; k < count; ++k) {
    const Range& r = rows[k];
    if (!(r.start <= r.end) || r.coefficient == 0) continue;
    const std::int64_t s = static_cast<std::int64_t>(r.start - 0.99);
    const std::int64_t e = static_cast<std::int64_t>(r.end - 0.99);
    if (r.coefficient == 1) {
      if (w > e) continue;
      if (w == s) {
        w = std::max(w, e + 1);
        continue;
      }
      for (std::int64_t p = s; p <= e; ++p, ++w) {
        ki[w] = ki[p];
        ke[w] = ke[p];
      }
    } else {
      for (std::int64_t p = s; p <= e; ++p, ++w) {
        ki[w] = ki[p];
        ke[w] = ke[p] * r.coefficient;
      }
    }
  }
  return std::min(w, nw);
}

void check_linear_indices(const double* ki, std::int64_t from, std::int64_t to, std::int64_t order,
                          bool upper, const char* command) {
  const double largest = static_cast<double>(order) * static_cast<double>(order);
  for (std::int64_t k = from; k < to; ++k) {
    const double v = ki[k];
    if (v > largest) throw mexkit::Error("index exceeds matrix dimension (ki>N^2)");
    if (v != std::floor(v))
      mexkit::fail("%s: ki entry %lld is %g; linear indices are whole numbers", command,
                   static_cast<long long>(k + 1), v);
    if (v < 1)
      mexkit::fail("%s: ki entry %lld is %g; linear indices start at 1 (a list that mind has "
                   "already used is marked -1 and must be refilled)",
                   command, static_cast<long long>(k + 1), v);
    if (upper) {
      const std::int64_t q = linear(v), c = q / order, r = q - c * order;
      if (r > c)
        mexkit::fail("%s: ki entry %lld (row %lld, column %lld, from 1) lies below the diagonal; "
                     "the list must hold the upper triangle",
                     command, static_cast<long long>(k + 1), static_cast<long long>(r + 1),
                     static_cast<long long>(c + 1));
    }
  }
}

std::int64_t sort_and_merge(double* ki, double* ke, std::int64_t nw, std::int64_t order,
                            bool mirror, mwIndex* counts) {
  if (nw <= 0) return 0;
  CarryValues carry{ke};
  sort_keys(ki, static_cast<std::size_t>(nw), carry);
  Position at(order);
  std::int64_t kept = 0;
  // Entry `k` of the sorted list is closed: kept (written at `kept`, never beyond k) when its
  // summed value is not exactly 0.
  auto close = [&](std::int64_t q, double sum) {
    if (sum == 0) return;
    at.set(q);
    ++counts[at.column()];
    if (mirror && at.row() != at.column()) ++counts[at.row()];
    ki[kept] = static_cast<double>(q + 1);
    ke[kept] = sum;
    ++kept;
  };
  std::int64_t q = linear(ki[0]);
  double sum = ke[0];
  for (std::int64_t k = 1; k < nw; ++k) {
    const std::int64_t next = linear(ki[k]);
    if (next == q) {
      sum += ke[k];
      continue;
    }
    close(q, sum);
    q = next;
    sum = ke[k];
  }
  close(q, sum);
  return kept;
}

void fill_columns(double* ki, const double* ke, std::int64_t kept, std::int64_t order,
                  const mwIndex* counts, mwIndex* jc, mwIndex* ir, double* pr) {
  jc[0] = 0;
  for (std::int64_t c = 0; c < order; ++c) jc[c + 1] = jc[c] + counts[c];
  Position at(order);
  for (std::int64_t k = 0; k < kept; ++k) {
    at.set(linear(ki[k]));
    ir[k] = static_cast<mwIndex>(at.row());
    pr[k] = ke[k];
    ki[k] = static_cast<double>(at.row()) + 0.1;
  }
}

void fill_symmetric(double* ki, const double* ke, std::int64_t kept, std::int64_t order,
                    const mwIndex* counts, mwIndex* jc, mwIndex* ir, double* pr) {
  // jc[c + 1] first holds the end of column c and serves as its next free slot from the end;
  // once every entry is placed it holds the start of column c.
  jc[0] = 0;
  for (std::int64_t c = 0; c < order; ++c) jc[c + 1] = jc[c] + counts[c];
  const mwIndex total = jc[order];
  Position at(order);
  for (std::int64_t k = kept - 1; k >= 0; --k) {
    at.set(linear(ki[k]));
    const std::int64_t r = at.row(), c = at.column();
    mwIndex p = --jc[c + 1];
    ir[p] = static_cast<mwIndex>(r);
    pr[p] = ke[k];
    if (r != c) {
      p = --jc[r + 1];
      ir[p] = static_cast<mwIndex>(c);
      pr[p] = ke[k];
    }
    ki[k] = static_cast<double>(r) + 0.1;
  }
  for (std::int64_t c = 0; c < order; ++c) jc[c] = jc[c + 1];
  jc[order] = total;
}

} // namespace trivex
