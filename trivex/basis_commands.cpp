// "xkx" runs the shared basis change; "basis" and "basiselt" build orthonormal triads.
#include "trivex/basis_commands.h"

#include "common/basis_change_command.h"
#include "common/convert.h"
#include "common/error.h"
#include "trivex/bases.h"
#include "trivex/inputs.h"

namespace trivex {

using mexkit::Call;
using mexkit::fail;

// c = xkx(X, K [, offset [, type]]): warns that velmat's "xkx_trans" is the call to use.
void xkx(const Call& call) {
  // The warning is issued before the checks, so a call that then fails has already warned.
  mexWarnMsgTxt("Use VELMAT call instead of TRIVEX");
  // The command name counts as an input, so X and K must both be given.
  if (call.nrhs < 3) fail("Three inputs required.");
  if (call.nlhs != 1) fail("One output required.");
  mexkit::basis_change_command(call);
}

namespace {

// The twelve values of the point argument, read in storage order.
const double* quadrilateral_points(const mxArray* p) {
  auto v = real_doubles(p, "basis: the points (input 2)");
  // A 4-by-2 array passes the shape test in basis but holds only 8 values, while the construction
  // reads p[0] to p[11]. Values past the twelfth are ignored.
  if (v.size < 12)
    fail("basis: the points have %lld values; four points take 12", static_cast<long long>(v.size));
  return v.data;
}

} // namespace

// basis(x, y) -> [e1 e2 e3]; basis(P) -> triad, local coordinates, centre. Other calls return
// nothing.
void basis(const Call& call) {
  if (call.nrhs == 3) {
    const mxArray* x = call.prhs[1];
    const mxArray* y = call.prhs[2];
    if (mxIsSparse(x)) fail("X must be full");
    if (mxIsSparse(y)) fail("Y must be full");
    // Both must be columns or both rows of three: a 3-by-1 x with a 1-by-3 y is refused.
    if (!((mxGetM(x) == 3 && mxGetM(y) == 3) || (mxGetN(x) == 3 && mxGetN(y) == 3)))
      fail("Input must be 3 by 1 vectors.");
    auto xv = real_doubles(x, "basis: x (input 2)");
    auto yv = real_doubles(y, "basis: y (input 3)");
    // A 3-by-0 array passes the shape test above without holding a value, so the sizes are checked
    // before two_vector_basis reads three from each.
    if (xv.size < 3 || yv.size < 3)
      fail("basis: x and y need three values each; they have %lld and %lld",
           static_cast<long long>(xv.size), static_cast<long long>(yv.size));
    two_vector_basis(xv.data, yv.data, mexkit::create_output(call.plhs, 3, 3).data);
    return;
  }
  if (call.nrhs != 2) return;
  const mxArray* p = call.prhs[1];
  if (mxGetM(p) != 4 && mxGetN(p) != 4) return;
  const double* points = quadrilateral_points(p);
  // quadrilateral_basis writes the triad and the centre without a null test, so the arrays exist
  // before the call even when fewer outputs are requested.
  mxArray* triad = mxCreateDoubleMatrix(3, 3, mxREAL);
  mxArray* local = mxCreateDoubleMatrix(4, 3, mxREAL);
  mxArray* centre = mxCreateDoubleMatrix(1, 3, mxREAL);
  quadrilateral_basis(points, mxGetPr(triad), mxGetPr(centre), mxGetPr(local));
  call.plhs[0] = triad;
  // The second and third output slots may be set only when nlhs covers them; an array that was not
  // requested is freed instead.
  if (call.nlhs >= 2)
    call.plhs[1] = local;
  else
    mxDestroyArray(local);
  if (call.nlhs >= 3)
    call.plhs[2] = centre;
  else
    mxDestroyArray(centre);
}

// b = basiselt(Node, Elt): the triad of each triangle or quadrilateral, one column of nine.
void basiselt(const Call& call) {
  if (call.nrhs != 3) fail("3 input arguments needed :  b=trivex('basiselt',Node,Elt)");
  const mxArray* node = call.prhs[1];
  const mxArray* elt = call.prhs[2];
  if (mxIsSparse(node)) fail("Node must be full");
  if (mxIsSparse(elt)) fail("Elt must be full");
  if (mxGetM(node) != 3) fail("Node must have 3 rows");
  if (!mxIsInt32(elt)) fail("Elt connectivity must be int32");
  const std::int64_t corners = static_cast<std::int64_t>(mxGetM(elt));
  if (corners != 3 && corners != 4) fail("trivex('basiselt',Node,Elt) : unrecognized element");
  auto xyz = real_doubles(node, "basiselt: Node (input 2)");
  auto conn = mexkit::int32_data(elt, "basiselt: Elt (input 3)");
  const std::int64_t nodes = static_cast<std::int64_t>(mxGetN(node));
  const std::int64_t elements = static_cast<std::int64_t>(mxGetN(elt));
  // Every index is checked before the output is created or a node is read, because the loop below
  // turns it into a pointer offset without a test. With 3 corners, k = 7 is reported as entry 8 of
  // element 3.
  for (std::int64_t k = 0; k < corners * elements; ++k)
    if (conn[k] < 1 || conn[k] > nodes)
      fail("basiselt: Elt entry %lld (element %lld) is node %d; Node has %lld nodes",
           static_cast<long long>(k + 1), static_cast<long long>(k / corners + 1), conn[k],
           static_cast<long long>(nodes));
  double* out = mexkit::create_output(call.plhs, 9, elements).data;
  for (std::int64_t e = 0; e < elements; ++e) {
    const std::int32_t* c = conn.data + e * corners;
    // Node numbers are 1-based and each node takes three doubles, so node 5 starts at xyz.data +
    // 12.
    auto at = [&](int i) { return xyz.data + 3 * static_cast<std::int64_t>(c[i] - 1); };
    if (corners == 3) {
      triangle_basis(at(0), at(1), at(2), out + 9 * e);
    } else {
      // The corners can lie anywhere in Node, while quadrilateral_basis takes twelve consecutive
      // values. It also needs room for the centre, which is dropped here.
      double p[12], centre[3];
      for (int i = 0; i < 4; ++i)
        for (int d = 0; d < 3; ++d) p[3 * i + d] = at(i)[d];
      quadrilateral_basis(p, out + 9 * e, centre, nullptr);
    }
  }
}

} // namespace trivex
