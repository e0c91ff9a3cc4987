// Block basis change of a matrix given by triples of rows and columns, with the offset terms of
// six-DOF nodes: the routine behind trivex "xkx" and velmat "xkx_trans".
#pragma once

#include <cstdint>

namespace mexkit {

// Which sides of K the basis change applies to.
enum BasisSide : std::int64_t { both_sides = 0, right_side = 1, left_side = 2 };

// With B block-diagonal holding the 3-by-3 basis X (column-major, X[i + 3j] = entry i of basis
// vector j) on its diagonal blocks, writes into r (m-by-n, zero on entry)
//   type 1: K·B,  type 2: Bᵀ·K,  any other type: Bᵀ·K·B,
// each side followed by the offset terms: after the change of each six-row (six-column) group
// owned by node p, the rotation part gains d × the translation part, d = offset[3p .. 3p+2].
// Rows and columns beyond the last full triple stay zero (type 2 copies K's columns whole).
// `offset` may be null; otherwise it holds `offset_nodes` columns, at least
// offset_nodes_needed(type, m, n). `work` holds m·n doubles.
void basis_change(const double x[9], const double* k, double* r, const double* offset,
                  std::int64_t type, std::int64_t m, std::int64_t n, double* work);

// The number of offset columns the basis change reads for a matrix of m rows and n columns.
std::int64_t offset_nodes_needed(std::int64_t type, std::int64_t m, std::int64_t n);

} // namespace mexkit
