// "princstress" returns the eigenvalues of a 3-by-3 matrix in ascending order; "xkx_trans" runs
// the basis change shared with trivex.
#include "velmat/gateway/stress_commands.h"

#include "common/basis_change_command.h"
#include "common/convert.h"
#include "common/error.h"
#include "velmat/materials/principal_values.h"

namespace velmat {

using mexkit::Call;
using mexkit::fail;

// s = princstress(A)
void princstress(const Call& call) {
  const mxArray* a = call.input(2, "the 3-by-3 matrix");
  if (mxIsSparse(a)) fail("Full matrix needed.");
  if (mxGetM(a) != 3 || mxGetN(a) != 3 || mxGetNumberOfDimensions(a) != 2) fail("Only 3x3 matrix");
  if (!mxIsDouble(a) || mxIsComplex(a))
    fail("princstress: the matrix must be real double; it is %s%s",
         mxIsComplex(a) ? "complex " : "", mxGetClassName(a));
  double values[3];
  switch (principal_values(mxGetPr(a), values)) {
  case PrincipalValues::complex:
    fail("Complex eigenvalue exist");
  case PrincipalValues::failed:
    fail("Problem to compute eigenvalues");
  case PrincipalValues::real:
    break;
  }
  call.plhs[0] = mexkit::create_matrix(3, 1, values);
}

// c = xkx_trans(X, K [, offset [, type]])
void xkx_trans(const Call& call) {
  if (call.nlhs != 1) fail("One output required.");
  mexkit::basis_change_command(call);
}

} // namespace velmat
