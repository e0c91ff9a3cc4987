// "xkx", "basis" and "basiselt": the basis change against Tᵀ·Bᵀ·K·B·T formed densely, the
// triad constructions, and their refusals.
#include "tests/host/trivex/trivex_fixture.h"

#include <cmath>
#include <random>

namespace {

using mexhost::make_double;
using mexhost::make_int32;
using mexhost::make_scalar;
using mexhost::make_string;
using mexhost::values;
using trivex_test::ArrayPtr;
using trivex_test::expect_refusal;
using trivex_test::run;
using trivex_test::trivex;

using Dense = std::vector<double>; // column-major

// Forms the m-by-k times k-by-n product. The result starts at zero because the vector constructor
// clears it, and the sums rely on that.
Dense multiply(const Dense& a, const Dense& b, int m, int k, int n) {
  Dense c(static_cast<std::size_t>(m * n));
  for (int j = 0; j < n; ++j)
    for (int p = 0; p < k; ++p)
      for (int i = 0; i < m; ++i) c[i + j * m] += a[i + p * m] * b[p + j * k];
  return c;
}

// Turns an m-by-n matrix into its n-by-m transpose; entry (i, j) moves from i + j * m to j + i *
// n.
Dense transpose(const Dense& a, int m, int n) {
  Dense t(a.size());
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < m; ++i) t[j + i * n] = a[i + j * m];
  return t;
}

// The n-by-n change of one side: X on the diagonal blocks of full triples (zero elsewhere),
// then for each six-DOF node the rotation part gains d × the translation part.
Dense side_matrix(const Dense& x, const Dense* offset, int n) {
  Dense b(static_cast<std::size_t>(n * n));
  // Rows and columns past the last full triple stay zero and so clear that part of the product.
  // With n = 7 the triples start at 0 and 3, and index 6 is left over.
  for (int t = 0; 3 * t + 2 < n; ++t)
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) b[(3 * t + i) + (3 * t + j) * n] = x[i + 3 * j];
  if (!offset) return b;
  Dense e(static_cast<std::size_t>(n * n));
  for (int i = 0; i < n; ++i) e[i + i * n] = 1;
  // A node needs six consecutive degrees of freedom, so n = 7 takes one offset triple, n = 12
  // takes two, and n = 3 or 4 takes none and ignores the offset.
  for (int p = 0; 6 * p + 5 < n; ++p) {
    const double dx = (*offset)[3 * p], dy = (*offset)[3 * p + 1], dz = (*offset)[3 * p + 2];
    const double s[3][3] = {{0, dz, -dy}, {-dz, 0, dx}, {dy, -dx, 0}}; // s[j][m]: t_j into r_m
    for (int j = 0; j < 3; ++j)
      for (int m = 0; m < 3; ++m) e[(6 * p + j) + (6 * p + 3 + m) * n] = s[j][m];
  }
  // The order matters: in K * b * e the triad acts first, and the offset then combines columns
  // that are already in the new basis. Swapping the factors would apply the offset in the old
  // basis.
  return multiply(b, e, n, n, n);
}

// Type 0 changes both sides, type 1 the columns alone and type 2 the rows alone. K may be
// rectangular, so each side gets a matrix of its own size: n for the columns, m for the rows.
Dense expected_change(const Dense& x, const Dense& k, const Dense* offset, int type, int m, int n) {
  Dense r = k;
  if (type != 2) r = multiply(r, side_matrix(x, offset, n), m, n, n);
  if (type != 1) r = multiply(transpose(side_matrix(x, offset, m), m, m), r, m, m, n);
  return r;
}

void expect_near(const Dense& got, const Dense& want, double tolerance, const char* what) {
  // The sizes are compared before the loop so that want is not read past its end. A failed ASSERT
  // leaves this helper but not the test that called it.
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t k = 0; k < got.size(); ++k)
    EXPECT_NEAR(got[k], want[k], tolerance) << what << " entry " << k;
}

TEST(Xkx, EqualsTheDenseProductForEveryTypeShapeAndOffset) {
  // The fixed seed gives the same matrices on each run, so a failure can be repeated.
  std::mt19937 random(2);
  std::uniform_real_distribution<double> u(-1, 1);
  auto fill = [&](std::size_t n) {
    Dense v(n);
    for (double& x : v) x = u(random);
    return v;
  };
  struct Shape {
    int m, n;
  };
  auto name = make_string("xkx");
  // The shapes cover whole six-row nodes, sizes with rows left over (4 and 7), rectangular K in
  // both directions, and 3 by 3, which has no node for an offset to act on.
  for (Shape s : {Shape{6, 6}, Shape{4, 4}, Shape{12, 7}, Shape{7, 12}, Shape{3, 3}}) {
    for (int type : {0, 1, 2}) {
      for (bool with_offset : {false, true}) {
        const Dense x = fill(9), k = fill(static_cast<std::size_t>(s.m * s.n)), offset = fill(6);
        auto ax = make_double(3, 3, x), ak = make_double(s.m, s.n, k);
        // An empty matrix stands for no offset, which keeps the type in the fifth input position.
        auto ao = with_offset ? make_double(3, 2, offset) : make_double(0, 0);
        auto at = make_scalar(type);
        auto r = trivex(1, {name.get(), ax.get(), ak.get(), ao.get(), at.get()});
        ASSERT_FALSE(r.failed) << r.error;
        EXPECT_EQ(r.warnings, std::vector<std::string>{"Use VELMAT call instead of TRIVEX"});
        expect_near(values(r.out(0)),
                    expected_change(x, k, with_offset ? &offset : nullptr, type, s.m, s.n), 1e-12,
                    "xkx");
      }
    }
  }
}

TEST(Xkx, SmallCasesAndComplexMatrices) {
  auto name = make_string("xkx");
  const Dense identity = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  // The entries 1 to 36 are all different, so a misplaced one shows. Being small whole numbers,
  // they also allow exact comparison.
  Dense k(36);
  for (int i = 0; i < 36; ++i) k[i] = i + 1;
  auto ax = make_double(3, 3, identity), ak = make_double(6, 6, k);
  for (double type : {0.0, 1.0, 2.9}) { // the type is truncated
    auto at = make_scalar(type), none = make_double(0, 0);
    auto r = trivex(1, {name.get(), ax.get(), ak.get(), none.get(), at.get()});
    EXPECT_EQ(values(r.out(0)), k) << type;
  }
  // Offset (1, 0, 0): column 4 gains -column 2, column 5 gains column 1 (from 0), and rows.
  auto offset = make_double(3, 1, {1, 0, 0});
  // The type is left out here, and the expected values change both columns and rows, so a missing
  // type acts as 0.
  auto r = trivex(1, {name.get(), ax.get(), ak.get(), offset.get()});
  ASSERT_FALSE(r.failed) << r.error;
  Dense w = k;
  for (int i = 0; i < 6; ++i) {
    w[i + 4 * 6] -= w[i + 2 * 6];
    w[i + 5 * 6] += w[i + 1 * 6];
  }
  // The rows work on columns already changed above. Entry (4, 4) starts at 29 and drops to 29 - 17
  // = 12 in the column pass; row 2 of the same column went from 27 to 27 - 15 = 12, so the row
  // pass leaves 0.
  for (int j = 0; j < 6; ++j) {
    w[4 + j * 6] -= w[2 + j * 6];
    w[5 + j * 6] += w[1 + j * 6];
  }
  EXPECT_EQ(values(r.out(0)), w);
  // A complex K: both parts transformed.
  const Dense rotation = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  const Dense re = {1, 2, 3, 4, 5, 6, 7, 8, 9}, im = {9, 8, 7, 6, 5, 4, 3, 2, 1};
  auto rx = make_double(3, 3, rotation);
  // X is real, so the two parts do not mix: each must equal the dense change of that part alone.
  auto ck = mexhost::make_complex(3, 3, re, im);
  r = trivex(1, {name.get(), rx.get(), ck.get()});
  ASSERT_FALSE(r.failed) << r.error;
  ASSERT_TRUE(mxIsComplex(r.out(0)));
  expect_near(values(r.out(0)), expected_change(rotation, re, nullptr, 0, 3, 3), 1e-15, "re");
  const double* pi = mxGetPi(r.out(0));
  expect_near(Dense(pi, pi + 9), expected_change(rotation, im, nullptr, 0, 3, 3), 1e-15, "im");
}

TEST(Xkx, RefusesInOrderAndWarnsFirst) {
  auto name = make_string("xkx");
  auto x = make_double(3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1});
  auto k = make_double(12, 12);
  auto wide = make_double(3, 4), square2 = make_double(2, 3);
  auto sparse = trivex_test::sparse_of(12, 12, Dense(144, 1.0));
  // A 12-by-12 K has two six-row nodes, so an offset list with one column is too short, also for
  // type 2, which changes the rows alone.
  auto two_rows = make_double(2, 2), one_node = make_double(3, 1);
  auto complex_x = mexhost::make_complex(3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 1});
  auto type2 = make_scalar(2);
  struct Case {
    int nlhs;
    std::vector<const mxArray*> args;
    const char* error;
  };
  // The arguments leave out the command name, but the count in the first message includes it: X
  // alone makes two inputs where three are needed. Both too few and too many outputs get the same
  // refusal.
  const std::vector<Case> cases = {
      {1, {x.get()}, "Three inputs required."},
      {0, {x.get(), k.get()}, "One output required."},
      {2, {x.get(), k.get()}, "One output required."},
      {1, {wide.get(), k.get()}, "First argument X must be 3 by 3 in c = xkx(X,K)"},
      {1, {x.get(), sparse.get()}, "k must be full"},
      {1, {x.get(), k.get(), two_rows.get()}, "offset must be 3xN"},
      {1, {x.get(), k.get(), one_node.get()}, "xkx: the offset list has 1 columns; a 12-by-12"},
      {1, {x.get(), k.get(), one_node.get(), type2.get()}, "xkx: the offset list has 1 columns"},
      {1, {complex_x.get(), k.get()}, "Matrix of basis change must not be complex."},
  };
  for (const Case& c : cases) {
    auto r = run("xkx", c.args, c.nlhs);
    expect_refusal(r, c.error);
    // The warning is expected with each refusal, including the one for too few inputs, so it has
    // to be given before the arguments are checked.
    EXPECT_EQ(r.warnings, std::vector<std::string>{"Use VELMAT call instead of TRIVEX"});
  }
}

Dense triad(const mxArray* a) {
  return values(a);
}

TEST(Basis, TwoVectorAndQuadrilateralForms) {
  auto name = make_string("basis");
  struct Case {
    Dense x, y, expected;
  };
  const Dense identity = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  // The columns of the result are e1 along x, e2 in the plane of x and y, and e3 normal to both.
  // For x = (2, 0, 0), y = (1, 1, 0), removing the part of y along x leaves (0, 1, 0). The other
  // three have no such plane: parallel vectors take another axis for e2 (y when e1 is x, x when e1
  // is z), and a zero x takes the first axis as e1.
  for (const Case& c : {Case{{2, 0, 0}, {1, 1, 0}, identity}, Case{{2, 0, 0}, {3, 0, 0}, identity},
                        Case{{0, 0, 0}, {0, 5, 0}, identity},
                        Case{{0, 0, 3}, {0, 0, 1}, {0, 0, 1, 1, 0, 0, 0, 1, 0}}}) {
    auto y = make_double(1, 3, c.y);
    // The vectors go in as rows, while the refusals below use columns; three values in either
    // layout are accepted.
    auto row_x = make_double(1, 3, c.x);
    auto r = trivex(1, {name.get(), row_x.get(), y.get()});
    ASSERT_FALSE(r.failed) << r.error;
    expect_near(triad(r.out(0)), c.expected, 1e-15, "two vectors");
  }
  // Four points of the unit square around (0.5, 0.5, 0), one point per column.
  auto p = make_double(3, 4, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0});
  auto r = trivex(3, {name.get(), p.get()});
  ASSERT_FALSE(r.failed) << r.error;
  expect_near(triad(r.out(0)), identity, 1e-15, "square");
  // The local coordinates come out with one point per row, unlike the input: first all x, then all
  // y, then all z. Point 1 is (0, 0, 0) - (0.5, 0.5, 0), so -0.5 leads both the first and the
  // second group of four.
  expect_near(values(r.out(1)), {-0.5, 0.5, 0.5, -0.5, -0.5, -0.5, 0.5, 0.5, 0, 0, 0, 0}, 1e-15,
              "local");
  expect_near(values(r.out(2)), {0.5, 0.5, 0}, 1e-15, "centre");

  auto sparse = trivex_test::sparse_of(3, 1, {1, 0, 0});
  // The two faulty shapes hit different checks: y4 has the wrong number of rows, while empty3 has
  // the right three rows but holds no values.
  auto x = make_double(3, 1, {1, 0, 0}), y4 = make_double(4, 1), empty3 = make_double(3, 0);
  // Four points need 12 values, so a single argument with 4 values cannot be the quadrilateral
  // form.
  auto four = make_double(4, 1, {1, 2, 3, 4});
  struct Refusal {
    std::vector<const mxArray*> args;
    const char* error;
  };
  for (const Refusal& c :
       {Refusal{{sparse.get(), x.get()}, "X must be full"},
        Refusal{{x.get(), sparse.get()}, "Y must be full"},
        Refusal{{x.get(), y4.get()}, "Input must be 3 by 1 vectors."},
        Refusal{{x.get(), empty3.get()}, "basis: x and y need three values each"},
        Refusal{{four.get()}, "basis: the points have 4 values"}}) {
    expect_refusal(run("basis", c.args), c.error);
  }
  // Any other call returns nothing.
  auto nothing = trivex(1, {name.get(), x.get(), x.get(), x.get()});
  EXPECT_FALSE(nothing.failed);
  EXPECT_TRUE(nothing.outputs.empty());
}

double dot3(const double* a, const double* b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

TEST(Basiselt, TrianglesGetAnOrthonormalTriadWithTheirNormalWhateverTheirSize) {
  std::mt19937 random(9);
  std::uniform_real_distribution<double> u(-1, 1);
  // The coordinates scale with size, but the triad is made of unit vectors, so its tolerance stays
  // fixed at 1e-12. An absolute threshold for a degenerate triangle would fail at 1e-9.
  for (double size : {1e-9, 1.0, 1e9}) {
    Dense node(3 * 30);
    for (double& v : node) v = size * u(random) + 3 * size;
    std::vector<std::int32_t> elt;
    for (int e = 0; e < 10; ++e)
      for (int i = 0; i < 3; ++i) elt.push_back(3 * e + i + 1);
    auto an = make_double(3, 30, node), ae = make_int32(3, 10, elt);
    auto name = make_string("basiselt");
    auto r = trivex(1, {name.get(), an.get(), ae.get()});
    ASSERT_FALSE(r.failed) << r.error;
    const Dense b = values(r.out(0));
    for (int e = 0; e < 10; ++e) {
      const double* t = &b[9 * e];
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
          EXPECT_NEAR(dot3(t + 3 * i, t + 3 * j), i == j ? 1 : 0, 1e-12) << size;
      const double* a = &node[9 * e];
      double edge1[3], edge2[3];
      for (int d = 0; d < 3; ++d) {
        edge1[d] = a[3 + d] - a[d];
        edge2[d] = a[6 + d] - a[d];
      }
      // e1 along the first edge, e3 normal to both edges.
      EXPECT_NEAR(dot3(t, edge1), std::sqrt(dot3(edge1, edge1)), 1e-9 * size);
      EXPECT_NEAR(dot3(t + 6, edge1), 0, 1e-9 * size);
      EXPECT_NEAR(dot3(t + 6, edge2), 0, 1e-9 * size);
    }
  }
}

TEST(Basiselt, SliversKeepAnOrthonormalTriad) {
  // Third corner a + 1.3 u + t w: the second edge departs from the first by t only.
  const double a[3] = {0.3, 0.2, 0.1}, u[3] = {0.4, 0.7, 0.2}, w[3] = {0.1, -0.3, 0.2};
  // As t shrinks, taking the part along the first edge out of the second cancels almost all
  // digits, and what remains can lean visibly towards the first edge unless it is made orthogonal
  // with care.
  for (double t : {1e-3, 1e-5, 1e-7}) {
    Dense node(9);
    for (int d = 0; d < 3; ++d) {
      node[d] = a[d];
      node[3 + d] = a[d] + u[d];
      node[6 + d] = a[d] + 1.3 * u[d] + t * w[d];
    }
    auto an = make_double(3, 3, node), ae = make_int32(3, 1, {1, 2, 3});
    auto name = make_string("basiselt");
    auto r = trivex(1, {name.get(), an.get(), ae.get()});
    ASSERT_FALSE(r.failed) << r.error;
    const Dense b = values(r.out(0));
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(dot3(&b[3 * i], &b[3 * j]), i == j ? 1 : 0, 2e-15) << t << " " << i << j;
  }
}

TEST(Basiselt, UnitSquareAndRefusals) {
  auto name = make_string("basiselt");
  auto node = make_double(3, 4, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0});
  auto square = make_int32(4, 1, {1, 2, 3, 4});
  auto r = trivex(1, {name.get(), node.get(), square.get()});
  ASSERT_FALSE(r.failed) << r.error;
  // The square lies in the plane z = 0 with its first edge along x, so its triad is the identity.
  expect_near(values(r.out(0)), {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1e-15, "square");

  auto sparse = trivex_test::sparse_of(3, 1, {1, 1, 1});
  // These are valid node numbers held as doubles, so the refusal comes from the type and not from
  // the values.
  auto two_rows = make_double(2, 4), doubles = make_double(4, 1, {1, 2, 3, 4});
  // Five rows match neither a triangle nor a quadrilateral, though each entry is a valid node. The
  // second list has an accepted length but names node 5 of 4.
  auto five = make_int32(5, 1, {1, 2, 3, 4, 1}), outside = make_int32(3, 1, {1, 2, 5});
  auto zero = make_int32(3, 1, {0, 1, 2});
  struct Case {
    std::vector<const mxArray*> args;
    const char* error;
  };
  for (const Case& c :
       {Case{{node.get()}, "3 input arguments needed :  b=trivex('basiselt',Node,Elt)"},
        Case{{sparse.get(), square.get()}, "Node must be full"},
        Case{{node.get(), sparse.get()}, "Elt must be full"},
        Case{{two_rows.get(), square.get()}, "Node must have 3 rows"},
        Case{{node.get(), doubles.get()}, "Elt connectivity must be int32"},
        Case{{node.get(), five.get()}, "trivex('basiselt',Node,Elt) : unrecognized element"},
        Case{{node.get(), outside.get()}, "basiselt: Elt entry 3 (element 1) is node 5"},
        Case{{node.get(), zero.get()}, "basiselt: Elt entry 1 (element 1) is node 0"}}) {
    expect_refusal(run("basiselt", c.args), c.error);
  }
}

} // namespace
