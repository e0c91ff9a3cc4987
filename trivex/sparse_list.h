// Kernels of the list assembly commands: appending an element matrix to an index/value list
// ("insertinkie"), selecting and scaling ranges of a list, and sorting and merging a list into
// compressed columns ("mind", "mindsym"). Lists are two arrays of doubles: ki, the 1-based
// column-major linear indices of an N-by-N matrix, and ke, the values.
#pragma once

#include "common/host.h"

#include <cstdint>

namespace trivex {

// The largest order N whose linear indices N^2 are exact in doubles (N^2 <= 2^53).
constexpr std::int64_t largest_list_order = 94906265;

// An element matrix of order n, full (column-major values) or sparse (ir, jc set).
struct ElementMatrix {
  std::int64_t n;
  const double* values;
  const mwIndex* ir = nullptr;
  const mwIndex* jc = nullptr;
};

// Entries taken from `e`: ind(r) >= 0, ind(c) >= 0 and a value that is not 0.
std::int64_t count_taken(const ElementMatrix& e, const std::int32_t* ind);

// Writes the taken entries of `e` to ki[nw..], ke[nw..] in visiting order (column by column,
// each column top to bottom), with ki = ind(r) + 1 + ind(c)·order. Returns the new count.
std::int64_t append_taken(const ElementMatrix& e, const std::int32_t* ind, std::int64_t order,
                          double* ki, double* ke, std::int64_t nw);

// One row of a range table: start and end positions (from 1) and a coefficient.
struct Range {
  double start, end, coefficient;
};

// Sorts the rows by start and checks the rows in use (start <= end) against a list of nw
// pairs: start at least 1, end at most nw, no two ranges sharing a pair. `command` names the
// caller in messages.
void check_ranges(Range* rows, std::int64_t count, std::int64_t nw, const char* command);

// Calls f(first, last) on each span of 0-based positions that the checked ranges keep.
template <class F> void for_each_kept_span(const Range* rows, std::int64_t count, F f);

// Applies the checked ranges to the list: kept pairs move to the front, scaled by their
// coefficient (coefficient 0 drops a range; pairs covered by no range are dropped). Returns
// the new pair count.
std::int64_t apply_ranges(const Range* rows, std::int64_t count, double* ki, double* ke,
                          std::int64_t nw);

// Fails unless ki[from, to) are whole numbers from 1 to order^2 and, for an upper list, each
// index has row <= column.
void check_linear_indices(const double* ki, std::int64_t from, std::int64_t to, std::int64_t order,
                          bool upper, const char* command);

// Sorts the list by ki (values carried) and merges equal indices in place: the first returned
// count pairs hold each distinct index once with its summed value, entries summing to exactly 0
// left out. counts[c] (order entries, zero on entry) receives the kept entries of column c and,
// when `mirror` is set, also those of row c off the diagonal.
std::int64_t sort_and_merge(double* ki, double* ke, std::int64_t nw, std::int64_t order,
                            bool mirror, mwIndex* counts);

// Writes the merged list into compressed columns: jc from the counts (order + 1 entries), rows
// and values in list order. Each ki becomes row + 0.1, the row of its entry.
void fill_columns(double* ki, const double* ke, std::int64_t kept, std::int64_t order,
                  const mwIndex* counts, mwIndex* jc, mwIndex* ir, double* pr);

// As fill_columns for a merged upper list with mirrored counts: every entry (r, c) also goes to
// column r as row c, so that the result holds the whole symmetric matrix with sorted rows.
void fill_symmetric(double* ki, const double* ke, std::int64_t kept, std::int64_t order,
                    const mwIndex* counts, mwIndex* jc, mwIndex* ir, double* pr);

template <class F> void for_each_kept_span(const Range* rows, std::int64_t count, F f) {
  for (std::int64_t k = 0; k < count; ++k) {
    const Range& r = rows[k];
    if (!(r.start <= r.end) || r.coefficient == 0) continue;
    f(static_cast<std::int64_t>(r.start - 0.99), static_cast<std::int64_t>(r.end - 0.99));
  }
}

} // namespace trivex
