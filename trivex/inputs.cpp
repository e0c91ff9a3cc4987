// Argument checks shared by trivex's handlers.
#include "trivex/inputs.h"

#include "common/error.h"
#include "trivex/sparse_list.h"

namespace trivex {
namespace {

std::int64_t storage_bytes(const mxArray* a) {
  // A sparse array is measured by its allocated entries (nzmax), not by the nonzeros in use.
  if (mxIsSparse(a))
    return static_cast<std::int64_t>(mxGetNzmax(a)) * static_cast<std::int64_t>(sizeof(double));
  return static_cast<std::int64_t>(mxGetNumberOfElements(a)) *
         static_cast<std::int64_t>(mxGetElementSize(a));
}

} // namespace

mexkit::View<double> real_doubles(const mxArray* a, const char* what) {
  // Only a full double array is tested for complex values here; other kinds go straight on to
  // double_data.
  if (mxIsDouble(a) && !mxIsSparse(a) && mxIsComplex(a))
    mexkit::fail("%s must be a full real double array; it is complex", what);
  return mexkit::double_data(a, what);
}

bool share_storage(const mxArray* a, const mxArray* b) {
  const auto pa = reinterpret_cast<std::uintptr_t>(mxGetData(a));
  const auto pb = reinterpret_cast<std::uintptr_t>(mxGetData(b));
  const auto na = static_cast<std::uintptr_t>(storage_bytes(a));
  const auto nb = static_cast<std::uintptr_t>(storage_bytes(b));
  if (!pa || !pb || na == 0 || nb == 0) return false;
  // The ranges are half-open: 24 bytes at address 100 overlap a block at 116, while a block at 124
  // only touches them and gives false.
  return pa < pb + nb && pb < pa + na;
}

std::int64_t list_order(const mxArray* a, const char* what, const char* command) {
  const double first = mexkit::first_double(a, what);
  // Adding 0.1 before truncation absorbs round-off just below an integer: 2.95 becomes 3.05 and
  // gives 3, while 2.5 gives 2.
  const std::int64_t n = mexkit::truncate_integer(first + 0.1, what);
  if (n < 0 || n > largest_list_order)
    mexkit::fail("%s: N is %g; it must lie between 0 and %lld, so that every linear index of "
                 "an N-by-N matrix is exact",
                 command, first, static_cast<long long>(largest_list_order));
  return n;
}

} // namespace trivex
