// Sparse view and sparse output: the one place where a sparse matrix's arrays are taken.
#include "common/sparse.h"

#include "common/error.h"

#include <algorithm>

namespace mexkit {
namespace {

SparseView view_of(mxArray* a) {
  return {mxGetIr(a),
          mxGetJc(a),
          mxGetPr(a),
          static_cast<std::int64_t>(mxGetM(a)),
          static_cast<std::int64_t>(mxGetN(a)),
          static_cast<std::int64_t>(mxGetNzmax(a))};
}

} // namespace

SparseView sparse_data(const mxArray* a, const char* what) {
  if (!mxIsSparse(a) || !mxIsDouble(a)) fail("%s must be a sparse double matrix", what);
  // The host hands out writable data of its inputs; commands that add in place write pr.
  return view_of(const_cast<mxArray*>(a));
}

SparseView sparse_pattern(const mxArray* a, const char* what) {
  if (!mxIsSparse(a)) fail("%s must be sparse", what);
  SparseView v = view_of(const_cast<mxArray*>(a));
  v.pr = nullptr;
  return v;
}

SparseView create_sparse(mxArray** slot, std::int64_t m, std::int64_t n, std::int64_t capacity) {
  *slot = mxCreateSparse(static_cast<mwSize>(m), static_cast<mwSize>(n),
                         static_cast<mwSize>(std::max<std::int64_t>(capacity, 1)), mxREAL);
  return view_of(*slot);
}

} // namespace mexkit
