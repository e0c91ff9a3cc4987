// velmat's "princstress" (eigenvalues of a 3-by-3 matrix, ascending) and "xkx_trans" (the basis
// change shared with trivex): values, round-off on repeated principal values, and refusals.
#include "mexhost/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

// Feeds small matrices to the MEX entry point inside the test process and compares the replies
// with answers known beforehand. Each test builds mxArray inputs, passes raw pointers to them
// through velmat(), and gets back a CallResult with outputs or an error text. For symmetric cases
// the answer is fixed first: rotated_diagonal() hides chosen eigenvalues behind a rotation, and
// principal() must recover them. Matrix literals read column by column, so {1, 0, 0, 5, 4, 0, ...}
// is upper triangular with 5 in row 0, column 1.
extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);

namespace {

using mexhost::make_double;
using mexhost::make_string;
using mexhost::values;
using Dense = std::vector<double>; // column-major 3-by-3

// The command name goes in as input 1, so args[0] is what the error texts call input 2. The arrays
// behind `args` stay owned by the caller and must outlive the call.
mexhost::CallResult velmat(const char* command, int nlhs, const std::vector<const mxArray*>& args) {
  auto name = make_string(command);
  std::vector<const mxArray*> inputs{name.get()};
  inputs.insert(inputs.end(), args.begin(), args.end());
  return mexhost::call(mexFunction, nlhs, inputs, "velmat");
}

Dense multiply(const Dense& a, const Dense& b) {
  Dense c(9);
  // The sums rely on `c` starting as nine zeros, which the sized vector constructor gives.
  for (int j = 0; j < 3; ++j)
    for (int p = 0; p < 3; ++p)
      for (int i = 0; i < 3; ++i) c[i + 3 * j] += a[i + 3 * p] * b[p + 3 * j];
  return c;
}

Dense transpose(const Dense& a) {
  Dense t(9);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) t[j + 3 * i] = a[i + 3 * j];
  return t;
}

// R diag(d) Rᵀ with R the rotation of angle t about the unit axis u.
Dense rotated_diagonal(const Dense& d, double t, const double u[3]) {
  // Rodrigues' formula: R = c I + (1 - c) u uᵀ + s [u]×. The loop fills the symmetric part and the
  // next three lines add the skew part. The axis must have unit length, or R is not orthogonal and
  // the result loses the eigenvalues d. For u = z and a quarter turn, column 0 becomes (0, 1, 0),
  // so x turns to y.
  const double c = std::cos(t), s = std::sin(t);
  Dense r(9);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) r[i + 3 * j] = (i == j ? c : 0) + (1 - c) * u[i] * u[j];
  r[1 + 3 * 0] += s * u[2], r[0 + 3 * 1] -= s * u[2];
  r[2 + 3 * 0] -= s * u[1], r[0 + 3 * 2] += s * u[1];
  r[2 + 3 * 1] += s * u[0], r[1 + 3 * 2] -= s * u[0];
  Dense diag(9);
  for (int i = 0; i < 3; ++i) diag[i + 3 * i] = d[i];
  return multiply(multiply(r, diag), transpose(r));
}

// A failed call is recorded and yields an empty vector, which the size check in expect_values()
// stops before any element is read.
Dense principal(const Dense& a) {
  auto m = make_double(3, 3, a);
  auto r = velmat("princstress", 1, {m.get()});
  EXPECT_FALSE(r.failed) << r.error;
  return r.failed ? Dense() : values(r.out(0));
}

void expect_values(const Dense& got, const Dense& want, double tolerance) {
  ASSERT_EQ(got.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], tolerance) << i;
}

TEST(Princstress, PrincipalValuesInAscendingOrder) {
  // Zero tolerance: a diagonal matrix must return its own entries exactly, merely sorted.
  expect_values(principal({3, 0, 0, 0, -1, 0, 0, 0, 2}), {-1, 2, 3}, 0);
  const double axis[3] = {1 / std::sqrt(3.0), 1 / std::sqrt(3.0), 1 / std::sqrt(3.0)};
  const double z[3] = {0, 0, 1};
  // Repeated values: a rotated diag(2, 2, 5), a hydrostatic state, and nearly equal ones.
  expect_values(principal(rotated_diagonal({2, 2, 5}, 0.7, axis)), {2, 2, 5}, 1e-14);
  // The quarter turn moves 5 from the x to the y axis. cos(M_PI / 2) is about 6e-17 in doubles, so
  // off-diagonal entries of round-off size remain.
  expect_values(principal(rotated_diagonal({5, 2, 2}, M_PI / 2, z)), {2, 2, 5}, 1e-14);
  expect_values(principal({-7, 0, 0, 0, -7, 0, 0, 0, -7}), {-7, -7, -7}, 0);
  // A hydrostatic state whose transpose differs by round-off is still real.
  expect_values(principal({2, 1e-15, 0, 0, 2, 0, 0, 0, 2}), {2, 2, 2}, 1e-14);
  // The gap of 1e-9 is far wider than the tolerance, so merging the two close values would fail.
  expect_values(principal(rotated_diagonal({1, 1 + 1e-9, 3}, 1.1, axis)), {1, 1 + 1e-9, 3}, 1e-14);
  // The fixed seed repeats the same 50 matrices on each run.
  std::mt19937 random(1);
  std::uniform_real_distribution<double> u(-100, 100);
  for (int trial = 0; trial < 50; ++trial) {
    Dense d = {u(random), u(random), u(random)};
    // The results come in ascending order, so the chosen values are sorted before they are
    // compared.
    std::sort(d.begin(), d.end());
    double w[3] = {u(random), u(random), u(random)};
    const double norm = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    for (double& x : w) x /= norm;
    expect_values(principal(rotated_diagonal(d, u(random), w)), d, 1e-12);
  }
  // Non-symmetric matrices with real values: triangular, and a Jordan block.
  expect_values(principal({1, 0, 0, 5, 4, 0, 6, 7, -2}), {-2, 1, 4}, 1e-12);
  // One eigenvector serves the double value 1, so a perturbation of 1e-16 can move it by the
  // square root, about 1e-8. Hence the looser 1e-7.
  expect_values(principal({1, 0, 0, 1, 1, 0, 0, 0, 2}), {1, 1, 2}, 1e-7);
  // A triple value whose mean diagonal is not exact in doubles: the shifted matrix is round-off.
  expect_values(principal({0.1, 0, 0, 0.2, 0.1, 0, 0, 0, 0.1}), {0.1, 0.1, 0.1}, 1e-15);
  // A triple root can move by the cube root of a perturbation, some 5e-6 for 1e-16, so 1e-15
  // demands that such noise is recognised.
  expect_values(principal({0.7, 0, 0, 3, 0.7, 0, 1, 2, 0.7}), {0.7, 0.7, 0.7}, 1e-15);
  // Entries far from 1 either way: squares and determinants would overflow or underflow.
  for (double size : {1e-300, 1e-200, 1e200, 1e300}) {
    Dense scaled = rotated_diagonal({-1, 2, 3}, 0.4, axis);
    for (double& v : scaled) v *= size;
    // The tolerance scales with the entries. At size 1e-300 it is 1e-314, a subnormal number but
    // still above zero.
    expect_values(principal(scaled), {-size, 2 * size, 3 * size}, 1e-14 * size);
    expect_values(principal({size, 0, 0, 5 * size, 4 * size, 0, 6 * size, 7 * size, -2 * size}),
                  {-2 * size, size, 4 * size}, 1e-12 * size);
  }
  auto out = make_double(3, 3, {1, 0, 0, 0, 2, 0, 0, 0, 3});
  auto r = velmat("princstress", 1, {out.get()});
  EXPECT_EQ(mxGetM(r.out(0)), 3);
  EXPECT_EQ(mxGetN(r.out(0)), 1);
}

TEST(Princstress, Refusals) {
  // A quarter turn about z, with eigenvalues 1 and ± i.
  auto rotation = make_double(3, 3, {0, 1, 0, -1, 0, 0, 0, 0, 1});
  // Complex pair 0.1 ± 1e-9 i: small, but far above round-off.
  auto small_turn = make_double(3, 3, {0.1, 1e-9, 0, -1e-9, 0.1, 0, 0, 0, 0.1});
  // Sparse and also 2-by-2: the expected text shows that fullness is tested before size.
  auto sparse = mexhost::make_sparse(2, 2, {0, 1, 2}, {0, 1}, {1, 1});
  auto wide = make_double(3, 4), nan = make_double(3, 3, {NAN, 0, 0, 0, 1, 0, 0, 0, 1});
  auto ints = mexhost::make_int32(3, 3);
  struct Case {
    std::vector<const mxArray*> args;
    const char* error;
  };
  for (const Case& c :
       {Case{{rotation.get()}, "Complex eigenvalue exist"},
        Case{{small_turn.get()}, "Complex eigenvalue exist"},
        Case{{sparse.get()}, "Full matrix needed."}, Case{{wide.get()}, "Only 3x3 matrix"},
        Case{{nan.get()}, "Problem to compute eigenvalues"},
        Case{{ints.get()}, "princstress: the matrix must be real double"},
        Case{{}, "princstress: input 2 (the 3-by-3 matrix) is missing"}}) {
    auto r = velmat("princstress", 1, c.args);
    EXPECT_TRUE(r.failed);
    // rfind with position 0 is a prefix test, so a message may continue after the listed text.
    EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
  }
}

TEST(XkxTrans, TransformsBothPartsWithoutWarning) {
  const Dense rotation = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  const Dense re = {1, 2, 3, 4, 5, 6, 7, 8, 9}, im = {2, 0, 1, 0, 3, 0, 1, 0, 4};
  auto x = make_double(3, 3, rotation);
  auto k = mexhost::make_complex(3, 3, re, im);
  // `type` holds 1 in both calls. With the sixth input present the result must still be two-sided,
  // which shows that the value is ignored.
  auto empty = make_double(0, 0), type = mexhost::make_scalar(1), extra = mexhost::make_scalar(0);
  // Six inputs: the type is not read (0, both sides).
  auto r = velmat("xkx_trans", 1, {x.get(), k.get(), empty.get(), type.get(), extra.get()});
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_TRUE(r.warnings.empty());
  // X is real, so the real and imaginary parts of K transform separately. Column 0 of X is the
  // second unit vector, so entry (0, 0) of the real result is K(1, 1) = 5.
  const Dense want_re = multiply(multiply(transpose(rotation), re), rotation);
  const Dense want_im = multiply(multiply(transpose(rotation), im), rotation);
  const Dense got_re = values(r.out(0));
  // `pi` points into the output held by `r`, so it is read before `r` is assigned again below.
  const double* pi = mxGetPi(r.out(0));
  for (int i = 0; i < 9; ++i) {
    EXPECT_NEAR(got_re[i], want_re[i], 1e-15);
    EXPECT_NEAR(pi[i], want_im[i], 1e-15);
  }
  // Five inputs: type 1, the right side only.
  auto real_k = make_double(3, 3, re);
  r = velmat("xkx_trans", 1, {x.get(), real_k.get(), empty.get(), type.get()});
  const Dense right = multiply(re, rotation);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(values(r.out(0))[i], right[i], 1e-15);
}

TEST(XkxTrans, Refusals) {
  auto x = make_double(3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1});
  auto k = make_double(6, 6), two_rows = make_double(2, 1);
  auto sparse = mexhost::make_sparse(6, 6, {0, 0, 0, 0, 0, 0, 0}, {}, {});
  struct Case {
    int nlhs;
    std::vector<const mxArray*> args;
    const char* error;
  };
  // The first case has neither outputs nor inputs, so the output count must be checked first. The
  // fourth passes the 6-by-6 `k` as X to break the size rule.
  for (const Case& c :
       {Case{0, {}, "One output required."}, Case{2, {x.get(), k.get()}, "One output required."},
        Case{1, {x.get()}, "xkx_trans: input 3 (K) is missing"},
        Case{1, {k.get(), k.get()}, "First argument X must be 3 by 3"},
        Case{1, {x.get(), sparse.get()}, "k must be full"},
        Case{1, {x.get(), k.get(), two_rows.get()}, "offset must be 3xN"}}) {
    auto r = velmat("xkx_trans", c.nlhs, c.args);
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
  }
}

} // namespace
