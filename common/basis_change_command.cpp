// Reads the arguments of a basis change call into plain arrays and runs the shared routine.
#include "common/basis_change_command.h"

#include "common/basis_change.h"
#include "common/convert.h"
#include "common/error.h"
#include "common/host_buffer.h"

namespace mexkit {

// Turns the inputs of a basis change call into plain pointers and sizes, then has basis_change
// write the result straight into a new host matrix. All checks come before the result is created,
// so a rejected call leaves plhs[0] untouched. The type is settled before the offset list is
// measured, because it decides how many offset columns will be read.
void basis_change_command(const Call& call) {
  const mxArray* x = call.input(2, "X");
  const mxArray* k = call.input(3, "K");
  if (mxGetM(x) != 3 || mxGetN(x) != 3 || mxGetNumberOfDimensions(x) != 2)
    fail("First argument X must be 3 by 3 in c = xkx(X,K)");
  if (!mxIsDouble(x) || mxIsSparse(x))
    fail("%s: X must be a full double 3-by-3 matrix; it is %s%s", call.command,
         mxIsSparse(x) ? "sparse " : "", mxGetClassName(x));
  if (mxIsSparse(k)) fail("k must be full");
  if (!mxIsDouble(k) || mxGetNumberOfDimensions(k) != 2)
    fail("%s: K must be a two-dimensional double matrix; it is %s", call.command,
         mxGetClassName(k));
  const std::int64_t m = static_cast<std::int64_t>(mxGetM(k));
  const std::int64_t n = static_cast<std::int64_t>(mxGetN(k));

  // An offset list with no rows counts as absent, so an empty matrix can hold its place when only
  // the type in input 5 matters.
  const mxArray* o = call.nrhs >= 4 && mxGetM(call.prhs[3]) >= 1 ? call.prhs[3] : nullptr;
  if (o && mxGetM(o) != 3) fail("offset must be 3xN");
  std::int64_t type = 0;
  if (call.nrhs == 5) type = first_integer(call.prhs[4], "the basis change type (input 5)");
  const double* offset = nullptr;
  if (o) {
    if (!mxIsDouble(o) || mxIsSparse(o) || mxIsComplex(o))
      fail("%s: the offset list must be a full real double matrix", call.command);
    const std::int64_t nodes = static_cast<std::int64_t>(mxGetNumberOfElements(o)) / 3;
    // For a 12-by-6 K, type 0 needs max(6/3/2, 12/3/2) = 2 columns, while type 1 needs only 1.
    const std::int64_t needed = offset_nodes_needed(type, m, n);
    if (nodes < needed)
      fail("%s: the offset list has %lld columns; a %lld-by-%lld matrix has %lld six-DOF nodes",
           call.command, static_cast<long long>(nodes), static_cast<long long>(m),
           static_cast<long long>(n), static_cast<long long>(needed));
    offset = mxGetPr(o);
  }
  if (mxIsComplex(x)) fail("Matrix of basis change must not be complex.");

  const bool complex = mxIsComplex(k);
  // Only the two-sided change needs an intermediate product; one-sided changes write directly into
  // c.
  HostBuffer<double> work(type == left_side || type == right_side
                              ? 0
                              : static_cast<std::size_t>(m) * static_cast<std::size_t>(n));
  mxArray* c = mxCreateDoubleMatrix(static_cast<mwSize>(m), static_cast<mwSize>(n),
                                    complex ? mxCOMPLEX : mxREAL);
  call.plhs[0] = c;
  const double* basis = mxGetPr(x);
  // Both passes can share work because the two-sided change clears it first.
  if (complex) basis_change(basis, mxGetPi(k), mxGetPi(c), offset, type, m, n, work.data());
  basis_change(basis, mxGetPr(k), mxGetPr(c), offset, type, m, n, work.data());
}

} // namespace mexkit
