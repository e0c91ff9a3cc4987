// The integration commands: inputs read into plain views and checked, then the engine's
// kernels run, then the outputs are made. Every in-place argument is written only after every
// check has passed.
#include "velmat/gateway/integration_commands.h"

#include "common/convert.h"
#include "common/error.h"
#include "common/sparse.h"
#include "velmat/gateway/registry_sink.h"
#include "velmat/gateway/thread_commands.h"
#include "velmat/integration/condensation.h"
#include "velmat/integration/eltconst_reader.h"
#include "velmat/integration/matrix_integration.h"
#include "velmat/integration/shape_derivatives.h"

#include <cstdint>
#include <cstring>

namespace velmat {
namespace {

using mexkit::Call;
using mexkit::fail;
using namespace integration;

// ---- buildndn

void require_table(const Matrix& m, const char* name, const Matrix& Nr) {
  // Presence is tested before size, so a missing field is reported as absent rather than as a
  // 0-by-0 mismatch.
  if (!m.present()) fail("buildndn: EltConst.%s is required by this NDN mode and absent", name);
  // ShapeTables carries one Nw and one Nnode for all four tables, so a table of another shape
  // would be read past its end or with the wrong stride.
  if (m.rows != Nr.rows || m.cols != Nr.cols)
    fail("buildndn: EltConst.%s is %lld-by-%lld; it must have the size of Nr, %lld-by-%lld", name,
         static_cast<long long>(m.rows), static_cast<long long>(m.cols),
         static_cast<long long>(Nr.rows), static_cast<long long>(Nr.cols));
}

} // namespace

// buildndn(mode, EltConst, coords): NDN and jdet (bas and J in mode 23) of EltConst in place.
void buildndn(const Call& call) {
  // A number outside the int32 range is no mode (it must not wrap onto one).
  const std::int64_t mode_read =
      mexkit::first_integer(call.input(2, "NDN mode"), "buildndn: the NDN mode");
  const std::int32_t mode = mode_read >= INT32_MIN && mode_read <= INT32_MAX
                                ? static_cast<std::int32_t>(mode_read)
                                : std::int32_t{0};
  EltConst c = read_eltconst(call.input(3, "EltConst"), EltConstUse::shape_derivatives);
  const std::int64_t Nw = c.Nr.rows, Nnode = c.Nr.cols;
  // Nr is the reference for every size check. Plane and surface modes also need Ns, volume mode
  // needs Ns and Nt, and line mode works from Nr alone.
  const bool uses_s = mode == ndn_mode_volume || mode == ndn_mode_plane || mode == ndn_mode_surface;
  if (uses_s) require_table(c.Ns, "Ns", c.Nr);
  if (mode == ndn_mode_volume) require_table(c.Nt, "Nt", c.Nr);
  if (mode != ndn_mode_line) require_table(c.N, "N", c.Nr);
  const Matrix coords =
      read_matrix(call.input(4, "node coordinates"), "buildndn: the node coordinates");
  // Row i of the coordinates belongs to column i of the shape tables, so the two counts must match
  // exactly.
  if (coords.rows != Nnode)
    fail("buildndn: the node coordinates have %lld rows; the shape tables have %lld nodes",
         static_cast<long long>(coords.rows), static_cast<long long>(Nnode));
  // An unknown mode has no blocks and skips the column test, so it is reported further down as an
  // invalid mode and not as a coordinate problem.
  const std::int64_t columns = mode == ndn_mode_plane ? 2 : 3;
  if (ndn_blocks(mode) > 0 && coords.cols < columns)
    fail("buildndn: the node coordinates have %lld columns; NDN mode %d reads %lld",
         static_cast<long long>(coords.cols), mode, static_cast<long long>(columns));

  if (c.jdet.rows != Nw) throw mexkit::Error("Problem of row allocation in jdet");
  // With the row count already equal to Nw, this catches a jdet without columns: 4-by-0 passes the
  // row test for Nw = 4 but holds no values to write into.
  if (c.jdet.size() < Nw)
    fail("buildndn: EltConst.jdet is %lld-by-%lld; the %lld integration points need %lld entries",
         static_cast<long long>(c.jdet.rows), static_cast<long long>(c.jdet.cols),
         static_cast<long long>(Nw), static_cast<long long>(Nw));
  if (c.NDN.rows != c.N.cols) throw mexkit::Error("Problem of row allocation in NDN ");
  // The mode must be refused before the column test. With zero blocks that test would compare
  // against 0 * Nw and accept an NDN without columns.
  if (ndn_blocks(mode) == 0) throw mexkit::Error("Not a valid NDN mode");
  // NDN holds ndn_blocks(mode) columns per integration point: 4 blocks and 8 points, for example,
  // need exactly 32 columns.
  if (c.NDN.cols != ndn_blocks(mode) * Nw)
    throw mexkit::Error("Problem of column allocation in NDN");

  // Line mode writes jdet only; NDN has to pass the size checks above but is left unchanged.
  if (mode == ndn_mode_line) {
    jdet_line(c.Nr.data, coords.data, c.jdet.data, Nw, coords.rows, Nnode);
    return;
  }
  // bas and J are optional results. A field that lacks the expected rows or one column per
  // integration point is passed as null instead of raising an error.
  double* bas = c.bas.rows == 9 && c.bas.cols == Nw ? c.bas.data : nullptr;
  double* J = c.J.rows == 4 && c.J.cols == Nw ? c.J.data : nullptr;
  const ShapeTables tables{c.N.data, c.Nr.data, c.Ns.data, c.Nt.data, Nw, Nnode};
  element_derivatives(mode, NdnLayout::block, tables, coords.data, coords.rows, c.jdet.data,
                      c.NDN.data, bas, J);
}

namespace {

// ---- matrixintegration

constexpr int single_mode_inputs = 11; // command name to EltConst
constexpr int assembly_mode_inputs = 14;

// Fills the assembly part of g. The caller must have made sure of 14 inputs, because prhs[11] to
// prhs[13] are indexed directly. Input 13 is read as a structure in energy mode and as a sparse
// matrix otherwise.
void read_assembly_inputs(const Call& call, GroupArrays& g) {
  const mxArray* descriptor = call.prhs[13];
  if (!mxIsInt32(descriptor) || mxGetNumberOfElements(descriptor) < 3)
    fail("matrixintegrat: input 14 (the assembly descriptor) must be int32 with 3 entries: n, "
         "the packed flag (-1: energies), the lower flag");
  const std::int32_t* d = static_cast<const std::int32_t*>(mxGetData(descriptor));
  g.n = d[0];
  // A flag of -1 sets both energy and packed, since packed is only a nonzero test; code that tells
  // the modes apart has to look at energy first. For example, {24, 1, 0} gives n = 24, packed
  // storage, no energies and lower false.
  g.energy = d[1] == -1;
  g.packed = d[1] != 0;
  g.lower = d[2] != 0;
  g.dof_table = read_int32_matrix(call.prhs[1], "matrixintegrat: input 2 (the element DOF table)");
  // The DOF table has one column per element, so its width sets how many elements are processed.
  g.element_count = g.dof_table.cols;
  const mxArray* u = call.prhs[11];
  g.u = read_matrix(u, "matrixintegrat: input 12 (the DOF value matrix)");
  if (mxIsComplex(u)) g.u_imag = mxGetPi(u);
  const mxArray* target = call.prhs[12];
  if (g.energy) {
    if (!mxIsStruct(target) || mxGetNumberOfElements(target) == 0)
      fail("matrixintegrat: input 13 must be a structure with fields cEGI and Ener in energy mode");
    const mxArray* cegi = mxGetField(target, 0, "cEGI");
    const mxArray* ener = mxGetField(target, 0, "Ener");
    if (!cegi || !ener) fail("matrixintegrat: the energy structure needs fields cEGI and Ener");
    g.cegi = read_int32_matrix(cegi, "matrixintegrat: cEGI");
    g.ener = read_matrix(ener, "matrixintegrat: Ener");
    if (mxIsComplex(ener))
      fail("matrixintegrat: Ener is complex; it receives the energies in place and must be real");
    // Energy mode ends here, so K, missing and map keep their initial state and must not be relied
    // on when g.energy is set.
    return;
  }
  const mexkit::SparseView k =
      mexkit::sparse_data(target, "matrixintegrat: input 13 (the global matrix)");
  if (mxIsComplex(target))
    fail("matrixintegrat: input 13 (the global matrix) is complex; element matrices are added "
         "into it in place and it must be real");
  // K refers to the arrays of the caller's sparse matrix, so assembled values land there and not
  // in a returned output.
  g.K = {k.ir, k.jc, k.pr, k.rows, k.columns};
  g.missing = registry_sink();
  g.map = read_int32_matrix(call.prhs[8], "matrixintegrat: input 9 (the position map)");
}

mxArray* create_square(std::int64_t order) {
  return mxCreateDoubleMatrix(static_cast<mwSize>(order), static_cast<mwSize>(order), mxREAL);
}

} // namespace

// matrixintegrat(element or DOF table, NodePos, Node, point, integ, props, initial stresses,
// map, InfoAtNode, EltConst [, u [, K or energies, descriptor]]).
void matrix_integration(const Call& call) {
  if (call.nrhs < single_mode_inputs)
    fail("matrixintegrat: %d inputs; single mode needs 11 (command name to EltConst), assembly "
         "mode 14",
         call.nrhs);
  // Exactly 13 inputs is refused: it is too many for single mode and lacks the descriptor that
  // assembly mode needs.
  if (call.nrhs > 12 && call.nrhs < assembly_mode_inputs)
    fail("matrixintegrat: %d inputs; single mode takes at most 12, assembly mode 14 (the DOF "
         "values, the global matrix or energy structure and the assembly descriptor)",
         call.nrhs);
  if (!mxIsInt32(call.prhs[2])) throw mexkit::Error("NodePos must be int32");
  GroupArrays g;
  g.node_pos = read_int32_matrix(call.prhs[2], "NodePos");
  g.node = read_matrix(call.prhs[3], "matrixintegrat: input 4 (Node)");
  g.constants = read_eltconst(call.prhs[10], EltConstUse::matrix_integration);
  g.point = read_int32_matrix(call.prhs[4], "matrixintegrat: input 5 (point)");
  g.integ = read_int32_matrix(call.prhs[5], "matrixintegrat: input 6 (integ)");
  g.props = read_matrix(call.prhs[6], "matrixintegrat: input 7 (props)");
  // Initial stresses are optional: an input that is not a full double array is ignored, and
  // g.initial stays as constructed.
  if (mxIsDouble(call.prhs[7]) && !mxIsSparse(call.prhs[7]))
    g.initial = read_matrix(call.prhs[7], "matrixintegrat: input 8 (initial stresses)");
  g.info = read_matrix(call.prhs[9], "matrixintegrat: input 10 (InfoAtNode)");
  g.assembly = call.nrhs >= assembly_mode_inputs;
  if (g.assembly) {
    read_assembly_inputs(call, g);
    g.threads = thread_count();
  } else {
    const std::int64_t element =
        mexkit::first_integer(call.prhs[1], "matrixintegrat: input 2 (the element number)");
    // point has one column per element, so its width bounds the 1-based number. Element 5 becomes
    // first_element 4 with a count of 1.
    if (element < 1 || element > static_cast<std::int64_t>(mxGetN(call.prhs[4])))
      fail("matrixintegrat: element number %lld; point has %lld columns",
           static_cast<long long>(element), static_cast<long long>(mxGetN(call.prhs[4])));
    g.first_element = element - 1;
    g.element_count = 1;
  }

  const std::int64_t order = element_order(g);
  // A fifth point entry of 0 asks for two matrices at once, which only single mode returns.
  const bool both = !g.assembly && g.point.data[4] == 0;
  if (both && call.nlhs < 2) throw mexkit::Error("m and k should be returned for MatDes 0");
  // Planning comes before any output is created, so an error thrown here leaves the output slots
  // untouched.
  const GroupPlan plan = plan_group(g);

  call.plhs[0] = create_square(order);
  double* outputs[2] = {mxGetPr(call.plhs[0]), nullptr};
  if (both) {
    call.plhs[1] = create_square(order);
    outputs[1] = mxGetPr(call.plhs[1]);
  } else if (call.nlhs >= 2) {
    // A second output that was requested but has no matrix to carry is returned as 0-by-0, so the
    // caller's assignment still succeeds.
    call.plhs[1] = create_square(0);
  }
  run_group(g, plan, outputs);
}

// condense(k, K, M): static condensation of DOFs k .. N (1-based) of K, and of M, in place.
void condense(const Call& call) {
  // The count includes the command name, so M cannot be omitted; a call without one passes an
  // empty matrix.
  if (call.nrhs != 4) throw mexkit::Error("4 input arguments needed");
  // nr is the number of DOFs kept. With N = 6, k = 5 gives nr = 4 and removes DOFs 5 and 6; k = 7
  // keeps all six, and k = 1 keeps none and returns an empty matrix.
  const std::int64_t nr = mexkit::first_integer(call.prhs[1], "condense: input 2 (k)") - 1;
  const mxArray* k = call.prhs[2];
  const mxArray* m = call.prhs[3];
  const Matrix K = read_matrix(k, "condense: input 3 (K)");
  if (mxIsComplex(k)) fail("condense: input 3 (K) must be real");
  if (K.rows != K.cols)
    fail("condense: K is %lld-by-%lld; it must be square", static_cast<long long>(K.rows),
         static_cast<long long>(K.cols));
  const std::int64_t n = K.rows;
  if (nr < 0 || nr > n)
    fail("condense: k is %lld; the first DOF to remove must lie in 1 .. %lld (N+1 removes none)",
         static_cast<long long>(nr + 1), static_cast<long long>(n + 1));
  Matrix M;
  // Only the row count decides whether M is present, so a 0-by-3 M also counts as absent.
  const bool has_m = mxGetM(m) != 0;
  if (has_m) {
    M = read_matrix(m, "condense: input 4 (M)");
    if (mxIsComplex(m)) fail("condense: input 4 (M) must be real");
    if (M.rows != n || M.cols != n)
      fail("condense: M is %lld-by-%lld; it must be empty or %lld-by-%lld like K",
           static_cast<long long>(M.rows), static_cast<long long>(M.cols),
           static_cast<long long>(n), static_cast<long long>(n));
    // Host arrays can share storage after a plain assignment, and condensing both in place would
    // then overwrite one with the other. Empty matrices are exempt, as their data pointers may
    // both be null.
    if (n > 0 && M.data == K.data) fail("condense: K and M share their data; pass two matrices");
  }

  // This overwrites the caller's K and M, so every check has to stand above it. The reduced
  // matrices are then read from the leading nr-by-nr blocks.
  condense_dense(K.data, has_m ? M.data : nullptr, n, nr);
  call.plhs[0] = mxCreateDoubleMatrix(static_cast<mwSize>(nr), static_cast<mwSize>(nr), mxREAL);
  double* out = mxGetPr(call.plhs[0]);
  // Columns are n apart in K but nr apart in the output, hence one copy per column: with n = 6 and
  // nr = 4, column 1 moves from offset 6 to offset 4.
  for (std::int64_t c = 0; c < nr; ++c)
    std::memcpy(out + c * nr, K.data + c * n, static_cast<std::size_t>(nr) * sizeof(double));
  if (call.nlhs < 2) return;
  // Without M a requested second output is the empty reduced M: failing on the missing output
  // after K has been condensed in place would invite a second, wrong condensation.
  if (!has_m) {
    call.plhs[1] = mxCreateDoubleMatrix(0, 0, mxREAL);
    return;
  }
  call.plhs[1] = mxCreateDoubleMatrix(static_cast<mwSize>(nr), static_cast<mwSize>(nr), mxREAL);
  out = mxGetPr(call.plhs[1]);
  for (std::int64_t c = 0; c < nr; ++c)
    std::memcpy(out + c * nr, M.data + c * n, static_cast<std::size_t>(nr) * sizeof(double));
}

} // namespace velmat
