// Kernels of the sparse structure commands over compressed columns: profile heights,
// symmetric renumbering and extraction, and the pattern bordered by full rows and columns.
#pragma once

#include "common/host.h"

#include <cstdint>

namespace trivex {

// Height of each column's profile: column i whose first stored row is r has i - r + 1; an empty
// column has 0.
void profile_heights(const mwIndex* jc, const mwIndex* ir, std::int64_t columns, double* out);

// Sort key of each stored entry of the n_old-by-n_old matrix (jc, ir) renumbered by `map` (new
// position of each old row and column, -1 when dropped): r' + c'·n_new, or n_new² for an entry
// that is dropped.
void renumbered_keys(const mwIndex* jc, const mwIndex* ir, std::int64_t n_old,
                     const std::int64_t* map, std::int64_t n_new, std::uint64_t* keys);

// Compressed columns of an n-by-n matrix from the first `kept` sorted keys: jc (n + 1 entries)
// and ir (kept entries).
void columns_from_keys(const std::uint64_t* keys, std::int64_t kept, std::int64_t n, mwIndex* jc,
                       mwIndex* ir);

// Pattern of the m-by-m matrix (jc, ir) bordered by `extra` full rows and columns: column c < m
// holds its rows then rows m .. m+extra-1; the border columns hold every row. jc has
// m + extra + 1 entries.
void bordered_pattern(const mwIndex* jc, const mwIndex* ir, std::int64_t m, std::int64_t extra,
                      mwIndex* out_jc, mwIndex* out_ir);

} // namespace trivex
