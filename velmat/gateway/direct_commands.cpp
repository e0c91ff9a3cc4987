// The direct integration commands: inputs checked against every offset, size, increment and
// index the kernels will use, then the kernel runs. The two in-place commands write nothing
// when a check fails.
#include "velmat/gateway/direct_commands.h"

#include "common/convert.h"
#include "common/error.h"
#include "velmat/integration/eltconst_reader.h"
#include "velmat/integration/laws/mecha3d_tangent.h"
#include "velmat/integration/outer_products.h"
#include "velmat/integration/shape_derivatives.h"
#include "velmat/integration/stress_observation.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace velmat {
namespace {

using mexkit::Call;
using mexkit::fail;
using namespace integration;

// A full, real double array that a command updates in place (a complex one would be updated in
// a converted copy that the caller never sees).
mexkit::View<double> in_place_doubles(const mxArray* a, const char* what) {
  if (mxIsComplex(a)) fail("%s must be real: it is updated in place", what);
  return mexkit::double_data(a, what);
}

// Compares the total count only, so nine values pass as 3-by-3 or as a vector. A longer array is
// refused as well as a shorter one.
mexkit::View<double> doubles_of_size(const mxArray* a, std::int64_t count, const char* what) {
  auto v = mexkit::double_data(a, what);
  if (v.size != count)
    fail("%s has %lld values; it must have %lld", what, static_cast<long long>(v.size),
         static_cast<long long>(count));
  return v;
}

// Fails unless `count` values, the first at `offset` and the next every |step| doubles, lie in
// an array of `size` values (named `what`). BLAS reads a negative step from the far end, over
// the same span.
void check_strided(std::int64_t offset, std::int64_t count, std::int64_t step, std::int64_t size,
                   const char* what) {
  // With nothing to read, even an offset outside the array is accepted.
  if (count <= 0) return;
  // The last entry lies count - 1 steps after the first: offset 2, count 4 and step -3 give 2 + 3
  // * 3 = 11, so the array needs 12 values.
  const std::int64_t last = offset + (count - 1) * std::llabs(step);
  if (offset < 0 || last >= size)
    fail("%s: %lld values from offset %lld with step %lld reach entry %lld; the array has %lld",
         what, static_cast<long long>(count), static_cast<long long>(offset),
         static_cast<long long>(step), static_cast<long long>(last), static_cast<long long>(size));
}

// ---- StressObserve

constexpr int point_ndn_mode = 3, point_constants = 6;
// Kept as a double because it is compared with a size computed in floating point.
constexpr double max_output_values = 281474976710656.0; // 2^48
// A longer term table raises this limit: 5000 rows allow 5000 components.
constexpr std::int64_t max_components = 4096;

// The kernels get one Nw and one Nnode for all the shape tables, so each table must match Nr
// exactly. Absence is tested first to give it a message of its own.
void require_shape_table(const Matrix& m, const char* name, std::int64_t Nw, std::int64_t Nnode) {
  if (!m.present())
    fail("StressObserve: EltConst.%s is required by this NDN mode and absent", name);
  if (m.rows != Nw || m.cols != Nnode)
    fail("StressObserve: EltConst.%s is %lld-by-%lld; it must have the size of Nr, %lld-by-%lld",
         name, static_cast<long long>(m.rows), static_cast<long long>(m.cols),
         static_cast<long long>(Nw), static_cast<long long>(Nnode));
}

// Every term's output rows, NDN columns, coefficient and DOF columns lie inside their arrays.
void check_terms(const IntMatrix& terms, std::int64_t Nc, std::int64_t Nw, std::int64_t ndn_columns,
                 std::int64_t constant_offset, std::int64_t constants, int dim) {
  // With no integration points this is 0, and the first term then fails the row test below.
  const std::int64_t rows = Nc * Nw;
  for (std::int64_t t = 0; t < terms.rows; ++t) {
    const auto term = [&](int c) -> std::int64_t { return terms(t, c); };
    // A term writes one row per point at a constant step, so testing both ends covers the rows
    // between them, for negative steps too. With Nc 6, Nw 8, component 2 and step 6, the rows run
    // from 2 to 2 + 7 * 6 = 44, inside the 48 available.
    const std::int64_t first = term(observe_component),
                       last = first + (Nw - 1) * term(observe_step);
    if (first < 0 || first >= rows || last < 0 || last >= rows)
      fail("StressObserve: term %lld writes output rows %lld to %lld; the output has %lld "
           "(Nc %lld times Nw %lld)",
           static_cast<long long>(t + 1), static_cast<long long>(first + 1),
           static_cast<long long>(last + 1), static_cast<long long>(rows),
           static_cast<long long>(Nc), static_cast<long long>(Nw));
    // The block entry is a starting column, not a block number: with Nw 8, a value of 8 covers
    // columns 8 to 15.
    const std::int64_t block = term(observe_block);
    if (block < 0 || block + Nw > ndn_columns)
      fail("StressObserve: term %lld reads NDN columns %lld to %lld; NDN has %lld",
           static_cast<long long>(t + 1), static_cast<long long>(block + 1),
           static_cast<long long>(block + Nw), static_cast<long long>(ndn_columns));
    // The offset from point is common to all terms; the term's own entry is added to it.
    const std::int64_t k = constant_offset + term(observe_constant);
    if (k < 0 || k >= constants)
      fail("StressObserve: term %lld reads constant %lld (point(7) plus column 3); the constants "
           "have %lld",
           static_cast<long long>(t + 1), static_cast<long long>(k + 1),
           static_cast<long long>(constants));
    const std::int64_t direction = term(observe_direction);
    if (direction < 0 || direction >= dim)
      fail("StressObserve: term %lld has DOF direction %lld; it must lie in 0 .. %d",
           static_cast<long long>(t + 1), static_cast<long long>(direction), dim - 1);
  }
}

} // namespace

// StressObserve(EltConst, terms, constants, coordinates, point): the observation matrix; NDN and
// jdet of EltConst are computed in place.
void stress_observe(const Call& call) {
  // The count includes the command name in prhs[0], so the caller passes five arguments after it.
  if (call.nrhs != 6) throw mexkit::Error("6 input arguments needed.");
  EltConst c = read_eltconst(call.prhs[1], EltConstUse::shape_derivatives);
  const mxArray* point_array = call.prhs[5];
  if (!mxIsInt32(point_array)) throw mexkit::Error("point must be int32");
  const auto point = mexkit::int32_data(point_array, "StressObserve: point");
  // The highest index read is 6, so at least seven entries are needed.
  if (point.size <= point_constants)
    fail("StressObserve: point has %lld entries; entries 4 (NDN mode) and 7 (constant offset) "
         "are read",
         static_cast<long long>(point.size));
  const std::int32_t mode = point[point_ndn_mode];
  if (mode != ndn_mode_volume && mode != ndn_mode_plane)
    throw mexkit::Error("Unknown element type : 2D or 3D?");
  const int dim = mode == ndn_mode_volume ? 3 : 2;

  // Nr sets the reference size that the other tables, jdet, NDN and the coordinates are compared
  // with.
  const std::int64_t Nw = c.Nr.rows, Nnode = c.Nr.cols;
  if (Nw > INT32_MAX)
    fail("StressObserve: EltConst.Nr has %lld rows; at most %d integration points are handled",
         static_cast<long long>(Nw), INT32_MAX);
  require_shape_table(c.N, "N", Nw, Nnode);
  require_shape_table(c.Ns, "Ns", Nw, Nnode);
  // Plane mode has two directions and does without Nt.
  if (mode == ndn_mode_volume) require_shape_table(c.Nt, "Nt", Nw, Nnode);
  if (c.jdet.size() < Nw)
    fail("StressObserve: EltConst.jdet has %lld entries; the %lld points need %lld",
         static_cast<long long>(c.jdet.size()), static_cast<long long>(Nw),
         static_cast<long long>(Nw));
  // The row count must be exact because Nnode is passed on as the column length of NDN; surplus
  // columns are accepted.
  if (c.NDN.rows != Nnode || c.NDN.cols < ndn_blocks(mode) * Nw)
    fail("StressObserve: EltConst.NDN is %lld-by-%lld; NDN mode %d needs %lld-by-%lld",
         static_cast<long long>(c.NDN.rows), static_cast<long long>(c.NDN.cols), mode,
         static_cast<long long>(Nnode), static_cast<long long>(ndn_blocks(mode) * Nw));

  const IntMatrix terms = read_int32_matrix(call.prhs[2], "StressObserve: the term table");
  // Nc is taken from the last row next, so the table must be known to have one.
  if (terms.rows < 1 || terms.cols < observe_width)
    fail("StressObserve: the term table is %lld-by-%lld; it needs at least one row of 5 columns",
         static_cast<long long>(terms.rows), static_cast<long long>(terms.cols));
  // The last row alone sets the number of components: a 5 there gives 6, and with 8 points 48
  // output rows. Widening before the addition keeps the largest int32 from overflowing.
  const std::int64_t Nc = static_cast<std::int64_t>(terms(terms.rows - 1, observe_component)) + 1;
  if (Nc < 1)
    fail("StressObserve: the last term's output component is %lld; the number of components is "
         "that plus one",
         static_cast<long long>(Nc - 1));
  // Components far beyond what the term table can fill would only ask for an output of
  // implausible size (an int32 entry can name two billion components).
  if (Nc > std::max<std::int64_t>(max_components, terms.rows))
    fail("StressObserve: the last term names output component %lld; more than %lld components "
         "are refused when the term table has fewer rows",
         static_cast<long long>(Nc - 1), static_cast<long long>(max_components));
  const auto constants = mexkit::double_data(call.prhs[3], "StressObserve: the constants");
  const Matrix coords = read_matrix(call.prhs[4], "StressObserve: the node coordinates");
  if (coords.rows != Nnode || coords.cols < dim)
    fail("StressObserve: the node coordinates are %lld-by-%lld; NDN mode %d needs %lld-by-%d "
         "(a row per shape function)",
         static_cast<long long>(coords.rows), static_cast<long long>(coords.cols), mode,
         static_cast<long long>(Nnode), dim);
  // Converting the first factor makes the whole product floating point; in 64-bit integers these
  // factors could overflow and slip under the limit.
  if (static_cast<double>(Nc) * Nw * dim * Nnode > max_output_values)
    fail("StressObserve: the observation matrix would be %lld-by-%lld, more values than memory "
         "holds",
         static_cast<long long>(Nc * Nw), static_cast<long long>(dim * Nnode));
  // Needs the final Nc, Nw and dim, and has to precede the allocation so that a bad term leaves
  // the caller's NDN and jdet untouched.
  check_terms(terms, Nc, Nw, c.NDN.cols, point[point_constants], constants.size, dim);

  // The output first: a matrix the host cannot allocate fails the call before NDN and jdet of
  // the caller's structure are written.
  auto out = mexkit::create_output(&call.plhs[0], Nc * Nw, dim * Nnode);
  const ShapeTables tables{c.N.data, c.Nr.data, c.Ns.data, c.Nt.data, Nw, Nnode};
  // Fills jdet and NDN, which observe_stress reads next, so the two calls cannot be swapped.
  element_derivatives(mode, NdnLayout::block, tables, coords.data, coords.rows, c.jdet.data,
                      c.NDN.data, nullptr, nullptr);
  observe_stress(terms.data, terms.rows, constants.data + point[point_constants], c.NDN.data, Nnode,
                 Nw, dim, out.data, Nc * Nw);
}

// k<-k+a*x*y(A, x, y, a, descriptor): outer products added into a block of A in place.
void outer_products(const Call& call) {
  const char* name = "k<-k+a*x*y";
  auto A = in_place_doubles(call.input(2, "the target matrix"), "k<-k+a*x*y: the target matrix");
  auto x = mexkit::double_data(call.input(3, "x"), "k<-k+a*x*y: x");
  auto y = mexkit::double_data(call.input(4, "y"), "k<-k+a*x*y: y");
  const mxArray* a_array = call.input(5, "the coefficients a");
  auto a = mexkit::double_data(a_array, "k<-k+a*x*y: the coefficients a");
  // Tested even when the block turns out to be empty.
  if (a.size == 0) fail("%s: the coefficients a are empty; at least a(1) is read", name);
  auto d = mexkit::int32_data(call.input(6, "the descriptor"), "k<-k+a*x*y: the descriptor");
  if (d.size < 8)
    fail("%s: the descriptor has %lld entries; it needs 8 (offsets of A, x and y, the leading "
         "dimension, m, n and the increments of x and y)",
         name, static_cast<long long>(d.size));
  // The descriptor stores the leading dimension before m and n, while OuterBlock takes it third,
  // hence the order 4, 5, 3.
  const OuterBlock b{d[4], d[5], d[3], d[6], d[7]};
  if (b.m < 0 || b.n < 0)
    fail("%s: the block is %d-by-%d; m and n must not be negative", name, b.m, b.n);
  // BLAS wants a leading dimension of at least 1 even when m is 0.
  if (b.lda < 1 || b.lda < b.m)
    fail("%s: the leading dimension is %d; it must be at least m (%d) and 1", name, b.lda, b.m);
  if (b.incx == 0 || b.incy == 0)
    fail("%s: the increments of x and y are %d and %d; they must not be 0", name, b.incx, b.incy);
  const std::int64_t ra = static_cast<std::int64_t>(mxGetM(a_array));
  const std::int64_t ca = static_cast<std::int64_t>(mxGetN(a_array));
  // An empty block addresses no entries, so the offsets are not tested in that case.
  if (b.m > 0 && b.n > 0) {
    // Index of the block's bottom right entry: offset 10, m 3, n 2 and leading dimension 6 give 10
    // + 6 + 2 = 18, so the target needs 19 values. The cast keeps the product in 64 bits.
    const std::int64_t last = d[0] + static_cast<std::int64_t>(b.n - 1) * b.lda + b.m - 1;
    if (d[0] < 0 || last >= A.size)
      fail("%s: the %d-by-%d block at offset %d with leading dimension %d reaches entry %lld "
           "(from 0); the target has %lld values",
           name, b.m, b.n, d[0], b.lda, static_cast<long long>(last),
           static_cast<long long>(A.size));
    // The number of x and y blocks comes from the coefficient array, so it must be known before
    // the vectors can be checked.
    const OuterExtent e = outer_products_extent(a.data, ra, ca);
    // Successive blocks start m entries apart whatever the increment: with offset 0, m 3 and incx
    // 2, block 0 covers entries 0 to 4 and block 1 starts at 3.
    for (std::int64_t i = 0; i < e.x_blocks; ++i)
      check_strided(d[1] + i * b.m, b.m, b.incx, x.size, "k<-k+a*x*y: a block of x");
    for (std::int64_t j = 0; j < e.y_blocks; ++j)
      check_strided(d[2] + j * b.n, b.n, b.incy, y.size, "k<-k+a*x*y: a block of y");
  }
  // The offsets are applied to the pointers here, so the descriptor's first three entries are not
  // passed on.
  integration::add_outer_products(b, a.data, ra, ca, x.data + d[1], y.data + d[2], A.data + d[0]);
}

// Mecha3DInteg(K, F, D, S, weights, jdet, NDN, [Nnode ld Nw ip]): the tangent of point ip added
// into K in place.
void mecha3d_integ(const Call& call) {
  const char* name = "Mecha3DInteg";
  auto K = in_place_doubles(call.input(2, "K"), "Mecha3DInteg: K");
  auto F = doubles_of_size(call.input(3, "F"), 9, "Mecha3DInteg: F");
  auto D = doubles_of_size(call.input(4, "D"), 36, "Mecha3DInteg: D");
  auto S = doubles_of_size(call.input(5, "S"), 9, "Mecha3DInteg: S");
  const mxArray* w_array = call.input(6, "the weights");
  auto w = mexkit::double_data(w_array, "Mecha3DInteg: the weights");
  auto jdet = mexkit::double_data(call.input(7, "jdet"), "Mecha3DInteg: jdet");
  const mxArray* ndn_array = call.input(8, "NDN");
  auto ndn = mexkit::double_data(ndn_array, "Mecha3DInteg: NDN");
  auto sizes = mexkit::int32_data(call.input(9, "the sizes [Nnode ld Nw ip]"),
                                  "Mecha3DInteg: the sizes [Nnode ld Nw ip]");
  if (sizes.size < 4)
    fail("%s: the sizes have %lld entries; they are Nnode, the leading dimension of K, Nw and "
         "the point (from 0)",
         name, static_cast<long long>(sizes.size));
  // Widened to 64 bits so that the products in the size checks below do not overflow.
  const std::int64_t Nnode = sizes[0], ld = sizes[1], Nw = sizes[2], ip = sizes[3];
  if (Nnode < 0) fail("%s: Nnode is %lld", name, static_cast<long long>(Nnode));
  // This also rules out Nw below 1, since no point would satisfy both bounds.
  if (ip < 0 || ip >= Nw)
    fail("%s: the point is %lld; it must lie in 0 .. Nw-1 (Nw is %lld)", name,
         static_cast<long long>(ip), static_cast<long long>(Nw));
  if (ld < 1 || ld < 3 * Nnode)
    fail("%s: the leading dimension of K is %lld; the three fields of %lld nodes need %lld", name,
         static_cast<long long>(ld), static_cast<long long>(Nnode),
         static_cast<long long>(3 * Nnode));
  // The last column needs only its 3 * Nnode rows, not a full leading dimension: 8 nodes with ld
  // 30 need 23 * 30 + 24 = 714 values, not 720. Without nodes the formula would be negative, so
  // that case is skipped.
  if (Nnode > 0 && K.size < (3 * Nnode - 1) * ld + 3 * Nnode)
    fail("%s: K has %lld values; %lld columns of leading dimension %lld need %lld", name,
         static_cast<long long>(K.size), static_cast<long long>(3 * Nnode),
         static_cast<long long>(ld), static_cast<long long>((3 * Nnode - 1) * ld + 3 * Nnode));
  // The weights: one per point, or the Nw-by-4 table of EltConst.w whose fourth column they are.
  const bool table = static_cast<std::int64_t>(mxGetM(w_array)) == Nw && mxGetN(w_array) == 4;
  const double* weights = table ? w.data + 3 * Nw : w.data;
  // A table already holds 4 * Nw values by its shape, so only the plain list needs this test.
  if (!table && w.size < Nw)
    fail("%s: the weights have %lld values; Nw is %lld", name, static_cast<long long>(w.size),
         static_cast<long long>(Nw));
  if (jdet.size < Nw)
    fail("%s: jdet has %lld values; Nw is %lld", name, static_cast<long long>(jdet.size),
         static_cast<long long>(Nw));
  // A single column is accepted as a flat list of the same values, for which only the total below
  // matters.
  if (mxGetN(ndn_array) > 1 && static_cast<std::int64_t>(mxGetM(ndn_array)) != Nnode)
    fail("%s: NDN has %lld rows; its columns hold one value per node (Nnode is %lld)", name,
         static_cast<long long>(mxGetM(ndn_array)), static_cast<long long>(Nnode));
  // Each block has one column per point and one row per node: 8 points and 8 nodes need 4 * 8 * 8
  // = 256 values.
  if (ndn.size < 4 * Nw * Nnode)
    fail("%s: NDN has %lld values; the four blocks of %lld points and %lld nodes need %lld", name,
         static_cast<long long>(ndn.size), static_cast<long long>(Nw),
         static_cast<long long>(Nnode), static_cast<long long>(4 * Nw * Nnode));
  // The casts lose nothing, because the four sizes were read from int32 entries.
  laws::mecha3d_tangent(K.data, F.data, D.data, S.data, weights, jdet.data, ndn.data,
                        static_cast<int>(Nnode), static_cast<int>(ld), static_cast<int>(Nw),
                        static_cast<int>(ip));
}

} // namespace velmat
