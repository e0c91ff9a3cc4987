// The direct integration commands through the host layer: the observation matrix of
// "StressObserve", the outer products of "k<-k+a*x*y" and the point tangent of "Mecha3DInteg",
// with the refusals that leave every in-place argument as it was.
#include "law_fixture.h"
#include "mexhost/harness.h"
#include "solid_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using mexhost::ArrayPtr;
using namespace law_test;

// The inputs are raw pointers, so each caller keeps the ArrayPtr objects they come from alive
// until the call has returned.
mexhost::CallResult velmat(int nlhs, const std::vector<const mxArray*>& inputs) {
  return mexhost::call(mexFunction, nlhs, inputs, "velmat");
}

// A refusal has four parts: the call failed, nothing escaped the host layer, the message contains
// the given part, and no blocks of the call remain. The match is a substring, so a case need only
// name the distinctive piece of its message.
void expect_refused(const mexhost::CallResult& r, const std::string& part) {
  EXPECT_TRUE(r.failed);
  EXPECT_FALSE(r.escaped);
  EXPECT_NE(r.error.find(part), std::string::npos) << r.error;
  EXPECT_EQ(mexhost::call_blocks(), 0u);
}

// ---- StressObserve on a distorted hexa8

struct Observe {
  // The 24 node coordinates are stored direction by direction: coordinate c of node n is at X[n +
  // 8 * c].
  std::vector<double> X = solid_test::geometry(solid_test::solids()[1], 0.08);
  bool with_nt = true;
  int coord_rows = 8, mode = 3;
  std::vector<std::int32_t> terms; // rows of 5, stored row by row here
  // The last entry of point is added to the constant index of a term, so with the defaults the
  // leading 2.0 is skipped: index 0 gives 1.0 and index 1 gives -0.5.
  std::vector<double> constants = {2.0, 1.0, -0.5};
  // Entry 3 holds the mode, which the "unknown mode" case changes to 13, and entry 6 holds the
  // offset into constants.
  std::vector<std::int32_t> point = {0, 0, 0, 3, 1, 0, 1};

  ArrayPtr eltconst() const {
    std::vector<std::pair<std::string, ArrayPtr>> f;
    const auto& e = velmat::solid::hexa8;
    for (int which = 0; which < 4; ++which) {
      if (which == 3 && !with_nt) continue;
      std::vector<double> T(64);
      // The element tables run node by node within a point, while the array is column-major with
      // points as rows, so this copy transposes. Table 0 takes the shape functions, and tables 1
      // to 3 take derivative component which - 1 from the triples in dN.
      for (int ip = 0; ip < 8; ++ip)
        for (int j = 0; j < 8; ++j)
          T[ip + 8 * j] = which == 0 ? e.N[ip * 8 + j] : e.dN[(ip * 8 + j) * 3 + which - 1];
      const char* names[4] = {"N", "Nr", "Ns", "Nt"};
      f.emplace_back(names[which], mexhost::make_double(8, 8, T));
    }
    f.emplace_back("w", mexhost::make_double(8, 4));
    // The 9.0 fill in NDN and jdet is a marker: a successful call overwrites it with the element's
    // values, and a refused call must leave it in place for the exact comparisons in the refusal
    // tests.
    f.emplace_back("NDN", mexhost::make_double(8, 32, std::vector<double>(256, 9.0)));
    f.emplace_back("jdet", mexhost::make_double(8, 1, std::vector<double>(8, 9.0)));
    return mexhost::make_struct(std::move(f));
  }
  // Turns the row-by-row list into a column-major table with 5 columns. With two rows, terms[5],
  // the first entry of the second row, lands at t[1]. An empty list gives a 0-by-5 table, which
  // the "no terms" case relies on.
  ArrayPtr term_table() const {
    const int rows = static_cast<int>(terms.size() / 5);
    std::vector<std::int32_t> t(terms.size());
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < 5; ++c) t[r + c * rows] = terms[5 * r + c];
    return mexhost::make_int32(rows, 5, t);
  }
  ArrayPtr coordinates() const {
    std::vector<double> x(static_cast<std::size_t>(coord_rows) * 3, 0.0);
    // The bound of 8 keeps the read inside X when coord_rows is larger; with 9 rows the last one
    // stays zero and only the shape of the array is wrong.
    for (int n = 0; n < coord_rows && n < 8; ++n)
      for (int c = 0; c < 3; ++c) x[n + c * coord_rows] = X[n + 8 * c];
    return mexhost::make_double(coord_rows, 3, x);
  }
};

// Owns the six input arrays of one call, so that a test can inspect the caller's structure
// afterwards or replace a single argument before running. The values are taken from the Observe at
// construction, so later changes to it have no effect.
struct ObserveCall {
  ArrayPtr command = mexhost::make_string("StressObserve"), eltconst, terms, constants, coords,
           point;
  explicit ObserveCall(const Observe& o)
      : eltconst(o.eltconst()), terms(o.term_table()), constants(mexhost::make_column(o.constants)),
        coords(o.coordinates()), point(mexhost::make_int32_column(o.point)) {}
  mexhost::CallResult run(int inputs = 6) const {
    std::vector<const mxArray*> in = {command.get(),   eltconst.get(), terms.get(),
                                      constants.get(), coords.get(),   point.get()};
    // Shortening the list drops trailing arguments: 5 leaves out point. A count above 6 would
    // append null pointers.
    in.resize(inputs);
    return velmat(1, in);
  }
};

TEST(StressObserve, TermsSpreadConstantTimesDerivativeOverNodesAndPoints) {
  Observe o;
  // Six components per point (the last row names component 5); two terms on component 1:
  // constant 1 (entry 0 + point(7)) times d/dx along direction 0, constant -0.5 times d/dz
  // along direction 2.
  o.terms = {1, 8, 0, 0, 6, 1, 24, 1, 2, 6, 5, 0, 0, 1, 6};
  ObserveCall c(o);
  auto r = c.run();
  ASSERT_FALSE(r.failed) << r.error;
  const PointTables t = point_tables(velmat::solid::hexa8, o.X);
  const std::vector<double> out = mexhost::values(r.out(0));
  ASSERT_EQ(mxGetM(r.out(0)), 48u);
  ASSERT_EQ(mxGetN(r.out(0)), 24u);
  std::vector<double> expected(48 * 24, 0.0);
  for (int a = 0; a < 8; ++a)
    for (int ip = 0; ip < 8; ++ip) {
      // Column b * 8 + ip of the point table holds, over the nodes, the shape values for b = 0 and
      // the x, y and z derivatives for b = 1 to 3. The second entry of a term is the first column
      // of such a block, so 8 means d/dx, 24 means d/dz and 0 means the values themselves.
      const auto dN = [&](int b) { return t.block[a + (b * 8 + ip) * 8]; };
      // The row is component + 6 * ip and the column is 3 * node + direction, in a column-major
      // matrix of 48 rows. For node 2 at point 1 this term lands in row 7, column 6, which is
      // entry 7 + 6 * 48 = 295.
      expected[1 + 6 * ip + (3 * a) * 48] += 1.0 * dN(1);
      expected[1 + 6 * ip + (3 * a + 2) * 48] += -0.5 * dN(3);
      expected[5 + 6 * ip + (3 * a + 1) * 48] += 1.0 * dN(0);
    }
  EXPECT_LT(relative_difference(out, expected), 1e-12);
  // NDN and jdet of the caller's structure now hold the element's values.
  const auto jdet = mexhost::values(mxGetField(c.eltconst.get(), 0, "jdet"));
  for (int ip = 0; ip < 8; ++ip) EXPECT_NEAR(jdet[ip], t.jdet[ip], 1e-12);
}

TEST(StressObserve, RefusalsLeaveTheStructureAsItWas) {
  struct Case {
    const char* what;
    void (*setup)(Observe&);
    int inputs;
    std::string message;
  };
  // In the "output row" case the last term names component 1, so the output has 2 * 8 = 16 rows.
  // The first term steps 3 rows per point and reaches row 0 + 3 * 7 = 21 counted from zero, which
  // is the 22 of the message.
  const Case cases[] = {
      {"five inputs", [](Observe&) {}, 5, "6 input arguments needed."},
      {"unknown mode", [](Observe& o) { o.point[3] = 13; }, 6, "Unknown element type : 2D or 3D?"},
      {"no Nt in mode 3", [](Observe& o) { o.with_nt = false; }, 6, "EltConst.Nt is required"},
      {"coordinate rows", [](Observe& o) { o.coord_rows = 9; }, 6, "node coordinates are 9-by-3"},
      {"output row", [](Observe& o) { o.terms = {0, 8, 0, 0, 3, 1, 8, 0, 0, 2}; }, 6,
       "writes output rows 1 to 22; the output has 16"},
      {"NDN column",
       [](Observe& o) {
         // Eight points starting at column 25 run to column 32 counted from zero, one past the 32
         // columns of NDN. The message counts from one and so starts at 26.
         o.terms = {0, 25, 0, 0, 1};
       },
       6, "reads NDN columns 26"},
      {"constant",
       [](Observe& o) {
         // Index 2 plus the offset 1 from point is entry 3 counted from zero, the fourth constant,
         // and there are three.
         o.terms = {0, 8, 2, 0, 1};
       },
       6, "reads constant 4"},
      {"direction",
       [](Observe& o) {
         // With three unknowns per node the directions are 0, 1 and 2.
         o.terms = {0, 8, 0, 3, 1};
       },
       6, "DOF direction 3"},
      {"negative component",
       [](Observe& o) {
         o.terms = {-1, 8, 0, 0, 1};
       },
       6, "output component is -1"},
      {"no terms", [](Observe& o) { o.terms = {}; }, 6, "at least one row"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Observe o;
    // This single term is valid, so each refusal comes from what setup changes or from the
    // shortened argument list. The setup has to run before ObserveCall is built, because that is
    // when the arrays are made.
    o.terms = {0, 8, 0, 0, 1};
    k.setup(o);
    ObserveCall c(o);
    expect_refused(c.run(k.inputs), k.message);
    EXPECT_EQ(mexhost::values(mxGetField(c.eltconst.get(), 0, "NDN")),
              std::vector<double>(256, 9.0));
    EXPECT_EQ(mexhost::values(mxGetField(c.eltconst.get(), 0, "jdet")),
              std::vector<double>(8, 9.0));
  }
  Observe o;
  o.terms = {0, 8, 0, 0, 1};
  ObserveCall c(o);
  // The values match the default point and only the class of the array differs, so the refusal is
  // about the type alone.
  c.point = mexhost::make_column({0, 0, 0, 3, 1, 0, 1});
  expect_refused(c.run(), "point must be int32");
}

TEST(StressObserve, AFailedAllocationLeavesTheStructureAsItWas) {
  Observe o;
  o.terms = {0, 8, 0, 0, 1};
  // Each round makes a later allocation fail, until a call gets through with none failing. A fresh
  // ObserveCall per round restores the markers.
  for (long k = 1;; ++k) {
    SCOPED_TRACE(k);
    ObserveCall c(o);
    // Armed after the inputs are built, so that their own allocations are not the ones that fail,
    // and disarmed straight after the call, before the checks read any arrays.
    mexhost::fail_allocation(k);
    auto r = c.run();
    mexhost::fail_allocation(0);
    if (!r.failed) break; // past the last allocation of the call
    EXPECT_FALSE(r.escaped);
    EXPECT_EQ(mexhost::values(mxGetField(c.eltconst.get(), 0, "NDN")),
              std::vector<double>(256, 9.0));
    EXPECT_EQ(mexhost::values(mxGetField(c.eltconst.get(), 0, "jdet")),
              std::vector<double>(8, 9.0));
    // Keeps the loop finite: if the tenth round still fails, the test stops with an error instead
    // of running on.
    ASSERT_LT(k, 10);
  }
}

// ---- k<-k+a*x*y

struct Outer {
  std::vector<double> A = std::vector<double>(30, 0.5); // 6 x 5
  // The lengths, 10 for x and 9 for y, are the limits that the refusal cases step over by a small
  // amount.
  std::vector<double> x = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  std::vector<double> y = {-1, 0.5, 2, 3, -2, 1, 4, 0.25, 6};
  std::vector<double> a = {2};
  int a_rows = 1, a_cols = 1;
  // The default block is 2 x 3 at offset 7, so it covers entries 7, 8, 13, 14, 19 and 20 of the 30
  // in the target.
  std::vector<std::int32_t> d = {7, 1, 2, 6, 2, 3, 1, 1}; // A off, x off, y off, lda, m, n, incs
  bool complex_target = false;

  // The command has no output and writes into its second argument, so the target is handed back
  // through the reference for the test to read.
  mexhost::CallResult run(ArrayPtr& target) const {
    auto command = mexhost::make_string("k<-k+a*x*y");
    target = complex_target ? mexhost::make_complex(6, 5, A, std::vector<double>(30, 0.0))
                            : mexhost::make_double(6, 5, A);
    auto xa = mexhost::make_column(x), ya = mexhost::make_column(y);
    auto aa = mexhost::make_double(a_rows, a_cols, a);
    auto da = mexhost::make_int32_column(d);
    return velmat(0, {command.get(), target.get(), xa.get(), ya.get(), aa.get(), da.get()});
  }
  // A(d0 + r + c lda) += alpha x(xo + r incx) y(yo + c incy), with BLAS's reading of negative
  // increments (from the far end).
  void add(std::vector<double>& E, double alpha, int xo, int yo) const {
    const int m = d[4], n = d[5], lda = d[3], ix = d[6], iy = d[7];
    for (int c = 0; c < n; ++c)
      for (int r = 0; r < m; ++r) {
        // With xo = 1, m = 4 and an increment of -2, r = 0 reads x[1 + 3 * 2] = x[7] and r = 3
        // reads x[1]. The offset therefore names the lowest entry used, whatever the sign.
        const int xi = ix > 0 ? xo + r * ix : xo + (m - 1 - r) * -ix;
        const int yi = iy > 0 ? yo + c * iy : yo + (n - 1 - c) * -iy;
        E[d[0] + r + c * lda] += alpha * x[xi] * y[yi];
      }
  }
};

TEST(OuterProducts, OneCoefficientAddsOneScaledProductIntoTheBlock) {
  struct Case {
    const char* what;
    std::vector<double> a;
    int rows, cols;
    std::vector<std::int32_t> d;
  };
  // The strided case reads x at 1, 4 and 7 and y at 0 and 4. In the row vector case a has three
  // values but a single product with coefficient 3 is expected; using either 100 would change the
  // result visibly.
  const Case cases[] = {
      {"scalar", {2}, 1, 1, {7, 1, 2, 6, 2, 3, 1, 1}},
      {"strided x and y", {-1.5}, 1, 1, {0, 0, 1, 6, 3, 2, 3, 4}},
      {"negative increments", {0.75}, 1, 1, {2, 1, 0, 6, 4, 3, -2, -3}},
      {"row vector uses a(1) only", {3, 100, 100}, 1, 3, {7, 1, 2, 6, 2, 3, 1, 1}},
      {"zero", {0}, 1, 1, {7, 1, 2, 6, 2, 3, 1, 1}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Outer o;
    o.a = k.a, o.a_rows = k.rows, o.a_cols = k.cols, o.d = k.d;
    ArrayPtr A;
    auto r = o.run(A);
    ASSERT_FALSE(r.failed) << r.error;
    std::vector<double> expected = o.A;
    o.add(expected, k.a[0], k.d[1], k.d[2]);
    const std::vector<double> got = mexhost::values(A.get());
    for (int i = 0; i < 30; ++i) EXPECT_DOUBLE_EQ(got[i], expected[i]) << "entry " << i;
  }
}

TEST(OuterProducts, CoefficientMatrixPairsBlocksInStorageOrderAndSkipsZeros) {
  // Value k of a (column-major) pairs x block k / Ca with y block k % Ca; blocks start k m and
  // k n doubles in, whatever the increments.
  struct Case {
    const char* what;
    std::vector<double> a;
    int rows, cols;
  };
  const Case cases[] = {{"2 x 2 with zeros", {1.5, 0, 0, -2}, 2, 2},
                        {"2 x 3", {1, 2, 3, 4, 5, 6}, 2, 3},
                        {"3 x 2", {1, 0, 2, 0, 3, 4}, 3, 2}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Outer o;
    o.a = k.a, o.a_rows = k.rows, o.a_cols = k.cols;
    // With m = n = 2 and unit increments, blocks start at entries 0, 2 and 4, so even three of
    // them fit in x and y.
    o.d = {7, 0, 0, 6, 2, 2, 1, 1};
    ArrayPtr A;
    auto r = o.run(A);
    ASSERT_FALSE(r.failed) << r.error;
    std::vector<double> expected = o.A;
    // The pairing follows the storage position, not the row and column of the value in a. In the 2
    // x 3 case v = 1 is the second row of the first column, yet it pairs x block 0 with y block 1;
    // v = 3 pairs x block 1 with y block 0.
    for (int v = 0; v < k.rows * k.cols; ++v)
      if (k.a[v] != 0) o.add(expected, k.a[v], (v / k.cols) * 2, (v % k.cols) * 2);
    const std::vector<double> got = mexhost::values(A.get());
    for (int i = 0; i < 30; ++i) EXPECT_DOUBLE_EQ(got[i], expected[i]) << "entry " << i;
  }
}

TEST(OuterProducts, TheTargetIsUpdatedForEveryVariableSharingIt) {
  Outer o;
  auto command = mexhost::make_string("k<-k+a*x*y");
  auto A = mexhost::make_double(6, 5, o.A);
  // B shares the data of A, so an update made in place must show through both; a copy made before
  // writing would leave B with the old values.
  auto B = mexhost::share(A.get());
  auto x = mexhost::make_column(o.x), y = mexhost::make_column(o.y), a = mexhost::make_scalar(1);
  auto d = mexhost::make_int32_column(o.d);
  auto r = velmat(0, {command.get(), A.get(), x.get(), y.get(), a.get(), d.get()});
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(mexhost::values(B.get()), mexhost::values(A.get()));
  // Without this check the equality above would also hold if nothing had been written.
  EXPECT_NE(mexhost::values(B.get()), o.A);
}

TEST(OuterProducts, RefusalsLeaveTheTargetAsItWas) {
  struct Case {
    const char* what;
    void (*setup)(Outer&);
    std::string message;
  };
  // Offsets count from zero. A block at 17 ends at 17 + 1 + 2 * 6 = 30, while the last entry is
  // 29. An x offset of 9 needs x[10], and a y increment of 4 needs y[2 + 2 * 4] = y[10], beyond
  // the last index 8.
  const Case cases[] = {
      {"short descriptor", [](Outer& o) { o.d.resize(7); }, "the descriptor has 7 entries"},
      {"negative m", [](Outer& o) { o.d[4] = -1; }, "m and n must not be negative"},
      {"leading dimension", [](Outer& o) { o.d[3] = 1; }, "the leading dimension is 1"},
      {"zero increment", [](Outer& o) { o.d[7] = 0; }, "must not be 0"},
      {"block beyond the target", [](Outer& o) { o.d[0] = 17; }, "reaches entry 30"},
      {"negative target offset", [](Outer& o) { o.d[0] = -1; }, "at offset -1"},
      {"x too short", [](Outer& o) { o.d[1] = 9; }, "a block of x"},
      {"y too short with its increment", [](Outer& o) { o.d[7] = 4; }, "a block of y"},
      {"negative x offset", [](Outer& o) { o.d[1] = -1; }, "a block of x"},
      {"second x block outside",
       [](Outer& o) {
         o.a = {0, 0, 1, 0}, o.a_rows = 2, o.a_cols = 2; // value 2: x block 1 with y block 0
         // Block 0 of x would fit at entries 8 and 9, but block 1 starts at 8 + 1 * 2 = 10, past
         // the end, and it is the one the nonzero value needs.
         o.d = {0, 8, 0, 6, 2, 2, 1, 1};
       },
       "a block of x"},
      {"empty coefficients", [](Outer& o) { o.a = {}, o.a_rows = 0, o.a_cols = 0; }, "are empty"},
      {"complex target", [](Outer& o) { o.complex_target = true; }, "must be real"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Outer o;
    k.setup(o);
    ArrayPtr A;
    expect_refused(o.run(A), k.message);
    EXPECT_EQ(mexhost::values(A.get()), o.A);
  }
}

TEST(OuterProducts, ZeroCoefficientsReadNoBlock) {
  // Only the blocks of nonzero values are read: x holds one block although a has two rows.
  Outer o;
  o.a = {1, 0, 0, 0}, o.a_rows = 2, o.a_cols = 2;
  // The first blocks end exactly at the last entries, x[8..9] and y[7..8]. The second ones would
  // start at x[10] and y[9], outside both vectors, so the call can succeed only if zero values are
  // skipped before their blocks are checked.
  o.d = {0, 8, 7, 6, 2, 2, 1, 1};
  ArrayPtr A;
  auto r = o.run(A);
  ASSERT_FALSE(r.failed) << r.error;
  std::vector<double> expected = o.A;
  o.add(expected, 1, 8, 7);
  EXPECT_EQ(mexhost::values(A.get()), expected);
}

// ---- Mecha3DInteg

struct Tangent {
  std::vector<double> X = solid_test::geometry(solid_test::solids()[1], 0.08);
  // Built from X, so it must stay declared after it: members are initialised in declaration order.
  PointTables t = point_tables(velmat::solid::hexa8, X);
  std::vector<double> F = {1, 0, 0, 0, 1, 0, 0, 0, 1}, S = std::vector<double>(9, 0.0);
  std::vector<double> D = isotropic(2.5, 7.0);
  int ld = 24, k_values = 576;
  // In order: the rows of NDN (one per node), the leading dimension of K, the number of points,
  // and the current point, which run fills in.
  std::vector<std::int32_t> sizes = {8, 24, 8, 0};
  bool weight_table = false, complex_k = false;

  // Handles one integration point and adds into the caller's K, so repeated calls on the same K
  // accumulate. The point argument overwrites sizes[3], which is why the refusal cases pass it
  // separately.
  mexhost::CallResult run(ArrayPtr& K, int ip) {
    sizes[3] = ip;
    auto command = mexhost::make_string("Mecha3DInteg");
    auto Fa = mexhost::make_column(F), Da = mexhost::make_double(6, 6, D);
    auto Sa = mexhost::make_double(3, 3, S);
    std::vector<double> w(32, 0.0);
    // In the table form the weights sit in the fourth column, entries 24 to 31 of the 8 x 4 array;
    // the other columns stay zero.
    for (int i = 0; i < 8; ++i) w[24 + i] = t.weights[i];
    auto wa = weight_table ? mexhost::make_double(8, 4, w) : mexhost::make_column(t.weights);
    auto ja = mexhost::make_column(t.jdet), na = mexhost::make_double(8, 32, t.block);
    auto sa = mexhost::make_int32_column(sizes);
    return velmat(0, {command.get(), K.get(), Fa.get(), Da.get(), Sa.get(), wa.get(), ja.get(),
                      na.get(), sa.get()});
  }
  ArrayPtr target() const {
    if (complex_k)
      return mexhost::make_complex(k_values, 1, std::vector<double>(k_values, 0.0),
                                   std::vector<double>(k_values, 0.0));
    return mexhost::make_double(k_values, 1);
  }
};

TEST(Mecha3DInteg, IdentityAndZeroStressAddTheLinearStiffnessPointByPoint) {
  for (bool table : {false, true}) {
    SCOPED_TRACE(table ? "weights as the EltConst.w table" : "weights as a vector");
    Tangent c;
    c.weight_table = table;
    ArrayPtr K = c.target();
    // K is kept across the eight calls, since only the sum over all points equals the full
    // stiffness matrix.
    for (int ip = 0; ip < 8; ++ip) {
      auto r = c.run(K, ip);
      ASSERT_FALSE(r.failed) << r.error;
    }
    EXPECT_LT(relative_difference(mexhost::values(K.get()),
                                  classical_stiffness(velmat::solid::hexa8, c.X, 2.5, 7.0)),
              1e-12);
  }
}

TEST(Mecha3DInteg, DReadsItsRowFromTheTestSideAndItsColumnFromTheTrialSide) {
  // One node with gradient g at one point, F = I, S = 0 and a single entry D(xx, xy) = 1:
  // K(a, c) = sum over V(a,b) = xx, V(c,d) = xy of g_b g_d, nonzero at (x, x) and (x, y) only.
  const double g[3] = {0.5, -2.0, 3.0};
  std::vector<double> D(36, 0.0);
  // Row 0 and column 5 in column-major order. The transposed entry stays zero, so exchanging the
  // test and trial sides would change the result.
  D[0 + 6 * 5] = 1;
  auto command = mexhost::make_string("Mecha3DInteg");
  auto K = mexhost::make_double(3, 3);
  auto F = mexhost::make_double(3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1});
  auto Da = mexhost::make_double(6, 6, D), S = mexhost::make_double(3, 3);
  auto w = mexhost::make_scalar(1), jdet = mexhost::make_scalar(1);
  auto ndn = mexhost::make_double(1, 4, {1, g[0], g[1], g[2]});
  auto sizes = mexhost::make_int32_column({1, 3, 1, 0});
  auto r = velmat(0, {command.get(), K.get(), F.get(), Da.get(), S.get(), w.get(), jdet.get(),
                      ndn.get(), sizes.get()});
  ASSERT_FALSE(r.failed) << r.error;
  // The trial component xy pairs direction x with g[1] and direction y with g[0], giving K(0,0) =
  // 0.5 * -2 = -1 and K(0,1) = 0.5 * 0.5 = 0.25. The latter is entry 3 in column-major order; with
  // the sides swapped it would be entry 1.
  const std::vector<double> expected = {g[0] * g[1], 0, 0, g[0] * g[0], 0, 0, 0, 0, 0};
  EXPECT_EQ(mexhost::values(K.get()), expected);
}

TEST(Mecha3DInteg, RefusalsLeaveKAsItWas) {
  struct Case {
    const char* what;
    void (*setup)(Tangent&);
    int ip;
    std::string message;
  };
  // Eight nodes with three unknowns need a leading dimension of at least 24 and 24 * 24 = 576
  // values, so 575 is one short. A leading dimension of 25 spreads the 24 columns further apart,
  // and 576 values no longer hold them.
  const Case cases[] = {
      {"point past Nw", [](Tangent&) {}, 8, "the point is 8"},
      {"negative point", [](Tangent&) {}, -1, "the point is -1"},
      {"leading dimension", [](Tangent& c) { c.sizes[1] = 23; }, 0, "leading dimension of K is 23"},
      {"K too small", [](Tangent& c) { c.k_values = 575; }, 0, "K has 575 values"},
      {"larger leading dimension, K too small", [](Tangent& c) { c.sizes[1] = 25; }, 0,
       "K has 576 values"},
      {"Nw beyond the weights", [](Tangent& c) { c.sizes[2] = 9; }, 0, "the weights have 8"},
      {"F of 8 values", [](Tangent& c) { c.F.resize(8); }, 0, "F has 8 values"},
      {"complex K", [](Tangent& c) { c.complex_k = true; }, 0, "must be real"},
      {"NDN rows", [](Tangent& c) { c.sizes[0] = 7; }, 0, "NDN has 8 rows"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Tangent c;
    k.setup(c);
    ArrayPtr K = c.target();
    auto r = c.run(K, k.ip);
    expect_refused(r, k.message);
    // K starts at zero, so a largest magnitude of exactly 0 shows that no contribution was added
    // before the refusal.
    EXPECT_EQ(max_abs(mexhost::values(K.get())), 0.0);
  }
}

} // namespace
