// The element assembly kernel. Positions in K are found column by column: for a column whose
// rows strictly increase (checked on the way) one merge pass against the element's sorted
// global rows finds them all; any other column is scanned once per row, first match winning,
// which is what the merge gives when rows cannot repeat. The additions then run in the fixed
// loop order (element column outer, element row inner), so results do not depend on the path.
#include "velmat/assembly/asm_element.h"

#include "common/error.h"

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

inline bool skipped(std::int32_t r, std::int32_t c, bool lower) {
  return r < 0 || c < 0 || (lower && r < c);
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

void column_positions(const mwIndex* ir, const mwIndex* jc, Position c, const std::int32_t* dof,
                      std::int32_t n, const std::int32_t* order, std::int32_t k,
                      Position* position) {
  if (merge_column(ir, jc, c, dof, order, k, position)) return;
  for (std::int32_t j = 0; j < n; ++j) position[j] = dof[j] < 0 ? -1 : find_row(ir, jc, c, dof[j]);
}

[[noreturn]] void no_place() {
  throw mexkit::Error("Non-existent matrix item!", mexkit::category::missing_entry);
}

// A contribution of a value list with no place in K: recorded, or the call fails. Kept out of
// line: the assembly loop stays as tight as when nothing is missing.
__attribute__((noinline, cold)) void missing_value(const MissingSink& missing,
                                                   std::int32_t map_entry, std::int32_t r,
                                                   std::int32_t c, double v) {
  if (v == 0.0) return;
  if (missing.record) {
    missing.record(missing.context, r, c, v);
    return;
  }
  if (missing.refused) missing.refused(missing.context, map_entry, r, c, v);
  no_place();
}

} // namespace

void asm_element(const mwIndex* k_ir, const mwIndex* k_jc, double* k_pr, std::int32_t n,
                 bool packed, bool lower, const std::int32_t* dof, const std::int32_t* map,
                 const mwIndex* e_ir, const mwIndex* e_jc, const double* values,
                 const MissingSink& missing) {
  const bool sparse_element = e_ir != nullptr;
  if (sparse_element && packed)
    throw mexkit::Error("Symmetric sparse storage of element matrix not supported!");

  std::int32_t order_store[merge_limit];
  Position position_store[merge_limit];
  const bool merge = n <= merge_limit;
  const std::int32_t k = merge ? sort_rows_by_dof(dof, n, order_store) : 0;
  const std::int32_t* order = merge ? order_store : nullptr;

  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t c = dof[i];
    if (c < 0) continue;
    Position* position = position_store;
    if (merge) column_positions(k_ir, k_jc, c, dof, n, order, k, position);
    for (std::int32_t j = 0; j < n; ++j) {
      const std::int32_t r = dof[j];
      if (skipped(r, c, lower)) continue;
      const Position p = merge ? position[j] : find_row(k_ir, k_jc, c, r);
      if (!sparse_element) {
        const std::int32_t entry = map[j + static_cast<std::int64_t>(i) * n];
        const double v = values[entry - 1];
        if (p >= 0)
          k_pr[p] += v;
        else
          missing_value(missing, entry, r, c, v);
        continue;
      }
      if (p < 0 && !missing.record) no_place();
      const Position e = find_row(e_ir, e_jc, i, j);
      if (e < 0) continue;
      if (p >= 0)
        k_pr[p] += values[e];
      else
        missing.record(missing.context, r, c, values[e]);
    }
  }
}

std::int32_t sorted_element_rows(const std::int32_t* dof, std::int32_t n, std::int32_t* order) {
  return sort_rows_by_dof(dof, n, order);
}

void element_column_positions(const mwIndex* k_ir, const mwIndex* k_jc, std::int32_t n, bool lower,
                              const std::int32_t* dof, const std::int32_t* order,
                              std::int32_t sorted, std::int32_t i, std::int64_t* position) {
  const std::int32_t c = dof[i];
  column_positions(k_ir, k_jc, c, dof, n, order, sorted, position);
  for (std::int32_t j = 0; j < n; ++j)
    if (skipped(dof[j], c, lower)) position[j] = position_skipped;
}

void missing_entry(const MissingSink& missing, std::int32_t map_entry, std::int32_t row,
                   std::int32_t column, double value) {
  missing_value(missing, map_entry, row, column, value);
}

void check_dof_list(const std::int32_t* dof, std::int32_t n, std::int64_t columns) {
  for (std::int32_t j = 0; j < n; ++j)
    if (dof[j] < -1 || dof[j] >= columns)
      mexkit::fail("dof %d of the element is %d; it must be -1 or a column of K (0 .. %lld)", j,
                   dof[j], static_cast<long long>(columns - 1));
}

void check_position_map(const std::int32_t* map, std::int64_t map_size, std::int32_t n, bool lower,
                        const std::int32_t* dof, std::int64_t value_count) {
  const std::int64_t needed = static_cast<std::int64_t>(n) * n;
  if (map_size < needed)
    mexkit::fail("the position map has %lld entries; an element of %d rows needs %lld",
                 static_cast<long long>(map_size), n, static_cast<long long>(needed));
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = 0; j < n; ++j) {
      if (skipped(dof[j], dof[i], lower)) continue;
      const std::int32_t entry = map[j + static_cast<std::int64_t>(i) * n];
      if (entry < 1 || entry > value_count)
        mexkit::fail("position map entry (%d,%d) is %d; it must lie in 1 .. %lld (the number of "
                     "element values)",
                     j + 1, i + 1, entry, static_cast<long long>(value_count));
    }
}

} // namespace velmat
