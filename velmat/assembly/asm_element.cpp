// The element assembly kernel. Positions in K are found column by column: for a column whose
// rows strictly increase (checked on the way) one merge pass against the element's sorted
// global rows finds them all; any other column is scanned once per row, first match winning,
// which is what the merge gives when rows cannot repeat. Every position is found before the
// first addition, so that a call refused for an entry outside the pattern leaves K as it was;
// the additions then run in the fixed loop order (element column outer, element row inner), so
// results do not depend on the path. A column that stores the same rows as the column before it
// (the DOFs of one node usually do) takes that column's positions, shifted, without a search.
#include "velmat/assembly/asm_element.h"

#include "common/error.h"

#include <cstring>

namespace velmat {
namespace {

// Element size up to which the work arrays of the merge live on the stack; larger elements
// scan each column once per row.
constexpr std::int32_t merge_limit = 128;

// Positions are signed so that -1 can mark an absent entry whatever the host's index type (it
// is unsigned on some hosts).
using Position = std::int64_t;

// First position of row r in column c, or -1. No order of the rows is assumed.
inline Position find_row(const mwIndex* ir, const mwIndex* jc, Position c, Position r) {
  for (mwIndex p = jc[c]; p < jc[c + 1]; ++p)
    if (static_cast<Position>(ir[p]) == r) return static_cast<Position>(p);
  return -1;
}

// Element rows with an assembled dof, sorted by global row (insertion sort: n is small).
std::int32_t sort_rows_by_dof(const std::int32_t* dof, std::int32_t n, std::int32_t* order) {
  std::int32_t k = 0;
  for (std::int32_t j = 0; j < n; ++j) {
    if (dof[j] < 0) continue;
    std::int32_t t = k++;
    for (; t > 0 && dof[order[t - 1]] > dof[j]; --t) order[t] = order[t - 1];
    order[t] = j;
  }
  return k;
}

// Positions in column c of the rows dof[order[0..k)], in one pass. Returns false, leaving
// `position` incomplete, when the rows of the column do not strictly increase.
bool merge_column(const mwIndex* ir, const mwIndex* jc, Position c, const std::int32_t* dof,
                  const std::int32_t* order, std::int32_t k, Position* position) {
  std::int32_t t = 0;
  Position previous = -1;
  for (mwIndex p = jc[c]; p < jc[c + 1]; ++p) {
    const Position row = static_cast<Position>(ir[p]);
    if (row <= previous) return false;
    previous = row;
    for (; t < k && dof[order[t]] < row; ++t) position[order[t]] = -1;
    for (; t < k && dof[order[t]] == row; ++t) position[order[t]] = static_cast<Position>(p);
  }
  for (; t < k; ++t) position[order[t]] = -1;
  return true;
}

// Column c stores the rows of column c - 1, in the same order.
inline bool repeats_previous(const mwIndex* ir, const mwIndex* jc, Position previous, Position c) {
  if (previous < 0 || c != previous + 1) return false;
  const mwIndex length = jc[c] - jc[previous];
  return jc[c + 1] - jc[c] == length &&
         std::memcmp(ir + jc[previous], ir + jc[c], length * sizeof(mwIndex)) == 0;
}

// Positions in column c of the rows dof[0 .. n) (-1 for a row without a DOF or not stored).
// `position` holds those of column `previous` (or previous is -1): when c stores the same rows,
// every position moves by the same shift (the first match of a row lies at the same place in
// both).
void column_positions(const mwIndex* ir, const mwIndex* jc, Position previous, Position c,
                      const std::int32_t* dof, std::int32_t n, const std::int32_t* order,
                      std::int32_t k, Position* position) {
  if (repeats_previous(ir, jc, previous, c)) {
    const Position shift = static_cast<Position>(jc[c]) - static_cast<Position>(jc[previous]);
    for (std::int32_t j = 0; j < n; ++j)
      if (position[j] >= 0) position[j] += shift;
    return;
  }
  if (merge_column(ir, jc, c, dof, order, k, position)) {
    if (k < n) // the merge leaves the rows without a DOF alone
      for (std::int32_t j = 0; j < n; ++j)
        if (dof[j] < 0) position[j] = -1;
    return;
  }
  for (std::int32_t j = 0; j < n; ++j) position[j] = dof[j] < 0 ? -1 : find_row(ir, jc, c, dof[j]);
}

// Element size up to which the additions found by the first pass are kept for the second
// (64 KB on the stack); a larger element looks every position up again.
constexpr std::int32_t kept_limit = 64;

// Calls visit(i, j, r, c, p) for every pair the element assembles, in the loop order, with r
// and c its global row and column and p its position in K (-1: not stored).
template <class Visit>
void for_each_pair(const mwIndex* k_ir, const mwIndex* k_jc, std::int32_t n, bool lower,
                   const std::int32_t* dof, Visit visit) {
  std::int32_t order[merge_limit];
  Position column[merge_limit];
  const bool merge = n <= merge_limit;
  const std::int32_t k = merge ? sort_rows_by_dof(dof, n, order) : 0;
  Position previous = -1;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t c = dof[i];
    if (c < 0) continue;
    if (merge) column_positions(k_ir, k_jc, previous, c, dof, n, order, k, column);
    previous = c;
    for (std::int32_t j = 0; j < n; ++j) {
      const std::int32_t r = dof[j];
      if (skipped_pair(r, c, lower)) continue;
      visit(i, j, r, c, merge ? column[j] : find_row(k_ir, k_jc, c, r));
    }
  }
}

// One value to add at a position of K.
struct Addition {
  Position position;
  double value;
};

// The element's values: a list read through the 1-based position map, or a sparse matrix.
struct ElementValues {
  const std::int32_t* map;
  const mwIndex* e_ir;
  const mwIndex* e_jc;
  const double* values;
  std::int32_t n;

  bool sparse() const { return e_ir != nullptr; }
  std::int32_t map_entry(std::int32_t i, std::int32_t j) const {
    return map[j + static_cast<std::int64_t>(i) * n];
  }
  // Value of element entry (row j, column i); false when a sparse element matrix stores none.
  bool value(std::int32_t i, std::int32_t j, double& v) const {
    if (!sparse()) {
      v = values[map_entry(i, j) - 1];
      return true;
    }
    const Position e = find_row(e_ir, e_jc, i, j);
    if (e >= 0) v = values[e];
    return e >= 0;
  }
};

// Without a recorder a contribution with no place in K refuses the call: a non-zero listed
// value (after the sink has been told its map entry, place and value), or any pair of a sparse
// element matrix. Kept out of line: the assembly loop stays as tight as when nothing is missing.
__attribute__((noinline, cold)) void refuse_missing(const MissingSink& missing,
                                                    const ElementValues& element, std::int32_t i,
                                                    std::int32_t j, std::int32_t r,
                                                    std::int32_t c) {
  if (!element.sparse()) {
    double v = 0;
    element.value(i, j, v);
    if (v == 0.0) return;
    if (missing.refused) missing.refused(missing.context, element.map_entry(i, j), r, c, v);
  }
  throw mexkit::Error("Non-existent matrix item!", mexkit::category::missing_entry);
}

} // namespace

void asm_element(const mwIndex* k_ir, const mwIndex* k_jc, double* k_pr, std::int32_t n,
                 bool packed, bool lower, const std::int32_t* dof, const std::int32_t* map,
                 const mwIndex* e_ir, const mwIndex* e_jc, const double* values,
                 const MissingSink& missing) {
  const ElementValues element{map, e_ir, e_jc, values, n};
  if (element.sparse() && packed)
    throw mexkit::Error("Symmetric sparse storage of element matrix not supported!");

  // Without a recorder a missing entry refuses the call, so every position is found before the
  // first addition; with one nothing refuses, and positions are found as the additions go.
  const bool strict = !missing.record;
  if (strict && n <= kept_limit) {
    Addition additions[kept_limit * kept_limit];
    std::int64_t count = 0;
    for_each_pair(k_ir, k_jc, n, lower, dof,
                  [&](std::int32_t i, std::int32_t j, std::int32_t r, std::int32_t c, Position p) {
                    if (p < 0) return refuse_missing(missing, element, i, j, r, c);
                    double v = 0;
                    if (element.value(i, j, v)) additions[count++] = {p, v};
                  });
    for (std::int64_t t = 0; t < count; ++t) k_pr[additions[t].position] += additions[t].value;
    return;
  }
  if (strict)
    for_each_pair(k_ir, k_jc, n, lower, dof,
                  [&](std::int32_t i, std::int32_t j, std::int32_t r, std::int32_t c, Position p) {
                    if (p < 0) refuse_missing(missing, element, i, j, r, c);
                  });
  for_each_pair(k_ir, k_jc, n, lower, dof,
                [&](std::int32_t i, std::int32_t j, std::int32_t r, std::int32_t c, Position p) {
                  double v = 0;
                  if (!element.value(i, j, v)) return;
                  if (p >= 0)
                    k_pr[p] += v;
                  else if (element.sparse() || v != 0.0)
                    missing.record(missing.context, r, c, v);
                });
}

std::int32_t sorted_element_rows(const std::int32_t* dof, std::int32_t n, std::int32_t* order) {
  return sort_rows_by_dof(dof, n, order);
}

void element_column_positions(const mwIndex* k_ir, const mwIndex* k_jc, std::int32_t n,
                              const std::int32_t* dof, const std::int32_t* order,
                              std::int32_t sorted, std::int64_t previous, std::int32_t i,
                              std::int64_t* position) {
  column_positions(k_ir, k_jc, previous, dof[i], dof, n, order, sorted, position);
}

void missing_entry(const MissingSink& missing, std::int32_t map_entry, std::int32_t row,
                   std::int32_t column, double value) {
  if (value == 0.0) return;
  if (missing.record) {
    missing.record(missing.context, row, column, value);
    return;
  }
  if (missing.refused) missing.refused(missing.context, map_entry, row, column, value);
  throw mexkit::Error("Non-existent matrix item!", mexkit::category::missing_entry);
}

void check_dof_list(const std::int32_t* dof, std::int32_t n, std::int64_t rows,
                    std::int64_t columns) {
  // Every assembled dof is the row and the column of its diagonal pair.
  const std::int64_t order = rows < columns ? rows : columns;
  for (std::int32_t j = 0; j < n; ++j)
    if (dof[j] < -1 || dof[j] >= order)
      mexkit::fail("dof %d of the element is %d; it must be -1 or a row and a column of K (0 .. "
                   "%lld; K is %lld by %lld)",
                   j, dof[j], static_cast<long long>(order - 1), static_cast<long long>(rows),
                   static_cast<long long>(columns));
}

void check_position_map(const std::int32_t* map, std::int64_t map_size, std::int32_t n, bool lower,
                        const std::int32_t* dof, std::int64_t value_count) {
  const std::int64_t needed = static_cast<std::int64_t>(n) * n;
  if (map_size < needed)
    mexkit::fail("the position map has %lld entries; an element of %d rows needs %lld",
                 static_cast<long long>(map_size), n, static_cast<long long>(needed));
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = 0; j < n; ++j) {
      if (skipped_pair(dof[j], dof[i], lower)) continue;
      const std::int32_t entry = map[j + static_cast<std::int64_t>(i) * n];
      if (entry < 1 || entry > value_count)
        mexkit::fail("position map entry (%d,%d) is %d; it must lie in 1 .. %lld (the number of "
                     "element values)",
                     j + 1, i + 1, entry, static_cast<long long>(value_count));
    }
}

} // namespace velmat
