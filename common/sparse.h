// Sparse double matrices in compressed columns: the checked view of an input and the matching
// creation of an output, both handing kernels plain row indices, column starts and values.
#pragma once

#include "common/host.h"

#include <cstdint>

namespace mexkit {

// Row indices (ir), column starts (jc, columns + 1 entries) and values (pr) with their counts.
// The host keeps jc[columns] <= nzmax; entries jc[columns] .. nzmax - 1 of ir and pr are spare.
struct SparseView {
  mwIndex* ir;
  mwIndex* jc;
  double* pr;
  std::int64_t rows;
  std::int64_t columns;
  std::int64_t nzmax;
  std::int64_t stored() const { return static_cast<std::int64_t>(jc[columns]); }
};

// A real sparse double matrix; any other class or a full array is rejected, naming `what`.
SparseView sparse_data(const mxArray* a, const char* what);

// The pattern of a sparse matrix of any class (ir and jc; pr is not to be read), for commands
// that read only where entries are; a full array is rejected, naming `what`.
SparseView sparse_pattern(const mxArray* a, const char* what);

// Creates an empty m-by-n sparse double matrix with room for `capacity` entries (at least one)
// into *slot and returns its view: the caller writes jc, then the rows and values.
SparseView create_sparse(mxArray** slot, std::int64_t m, std::int64_t n, std::int64_t capacity);

} // namespace mexkit
