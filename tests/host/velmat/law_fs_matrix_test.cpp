// The fluid-structure law on a four-node surface: the coupling blocks against the area and
// normal of a flat quadrilateral, the zero matrix of the other kinds, and the follower-pressure
// forces with the tangent that is their derivative.
#include "law_fixture.h"
#include "velmat/elements/reference/rules.h"
#include "velmat/integration/laws/fs_matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace law_test;
namespace ref = velmat::reference;

constexpr ref::FaceTables<4, 4> quad4 =
    ref::face_tables<4, 4>(ref::Shape::quad4, ref::tensor<2>(ref::gauss2));

// A quadrilateral surface: its shape tables (Nw x Nnode), coordinates (Nnode x 3), and per point
// the area element and the basis whose third vector is the unit normal.
struct Surface {
  std::vector<double> N, Nr, Ns, weights, jdet, bas, coords;
  explicit Surface(const double X[4][3])
      : N(16), Nr(16), Ns(16), weights(4), jdet(4), bas(36), coords(12) {
    for (int n = 0; n < 4; ++n)
      for (int c = 0; c < 3; ++c) coords[n + 4 * c] = X[n][c];
    for (int ip = 0; ip < 4; ++ip) {
      weights[ip] = quad4.weight[ip];
      double g1[3] = {0, 0, 0}, g2[3] = {0, 0, 0};
      for (int n = 0; n < 4; ++n) {
        N[ip + 4 * n] = quad4.N[ip][n];
        Nr[ip + 4 * n] = quad4.dN[ip][n][0];
        Ns[ip + 4 * n] = quad4.dN[ip][n][1];
        for (int c = 0; c < 3; ++c) {
          g1[c] += quad4.dN[ip][n][0] * X[n][c];
          g2[c] += quad4.dN[ip][n][1] * X[n][c];
        }
      }
      const double g[3] = {g1[1] * g2[2] - g1[2] * g2[1], g1[2] * g2[0] - g1[0] * g2[2],
                           g1[0] * g2[1] - g1[1] * g2[0]};
      jdet[ip] = std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]);
      for (int c = 0; c < 3; ++c) bas[9 * ip + 6 + c] = g[c] / jdet[ip];
    }
  }
  velmat::laws::LawInput view(ElementData& d) const {
    velmat::laws::LawInput e{};
    e.nodes = 4, e.points = 4;
    e.weights = weights.data(), e.jdet = jdet.data();
    e.N = N.data(), e.Nr = Nr.data(), e.Ns = Ns.data(), e.bas = bas.data();
    e.coords = coords.data();
    e.dofs = d.dofs.data(), e.u = d.u.data(), e.forces = d.forces.data();
    return e;
  }
};

// A parallelogram spanned by a and b from the origin: area |a x b|, normal along a x b.
const double a[3] = {2.0, 0.5, -1.0}, b[3] = {-0.3, 1.5, 0.8};
const double flat[4][3] = {
    {0, 0, 0}, {a[0], a[1], a[2]}, {a[0] + b[0], a[1] + b[1], a[2] + b[2]}, {b[0], b[1], b[2]}};
const double warped[4][3] = {{0, 0, 0.1}, {2.1, 0.2, -0.3}, {1.8, 1.9, 0.4}, {-0.2, 1.4, 0.2}};

std::vector<double> run_coupling(int kind) {
  const Surface s(flat);
  ElementData d = identity_dofs(16, std::vector<double>(16, 0.0));
  std::vector<double> K(16 * 16, 7.0); // earlier contents are cleared
  velmat::laws::fs_coupling(kind, s.view(d), K.data(), 16);
  return K;
}

TEST(FluidStructureLaw, KindsWithoutCouplingGiveZero) {
  for (int kind : {0, 3, 4, 7}) EXPECT_EQ(max_abs(run_coupling(kind)), 0.0) << "kind " << kind;
}

TEST(FluidStructureLaw, CouplingBlocksIntegrateAreaTimesNormalWithOppositeSigns) {
  const double axb[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                         a[0] * b[1] - a[1] * b[0]};
  const std::vector<double> K1 = run_coupling(1), K2 = run_coupling(2);
  const int ld = 16;
  for (int c = 0; c < 3; ++c) {
    double sum = 0;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) sum += K1[c * 4 + i + (12 + j) * ld];
    // The sum over node pairs is minus the integral of the unit normal: -(a x b).
    EXPECT_NEAR(sum, -axb[c], 1e-13) << "direction " << c;
  }
  for (int col = 0; col < ld; ++col)
    for (int row = 0; row < ld; ++row) {
      EXPECT_NEAR(K2[row + col * ld], -K1[col + row * ld], 1e-15);
      if (!(row < 12 && col >= 12)) EXPECT_EQ(K1[row + col * ld], 0.0);
    }
}

struct FollowerRun {
  std::vector<double> K, forces;
};

// Element DOFs node-major, four per node (x, y, z displacements, pressure).
FollowerRun run_follower(const Surface& s, const std::vector<double>& u) {
  ElementData d = identity_dofs(16, u);
  FollowerRun r{std::vector<double>(16 * 16, 3.0), {}};
  std::vector<double> work(velmat::laws::fs_work_size(4));
  velmat::laws::fs_follower_pressure(s.view(d), work.data(), r.K.data(), 16);
  r.forces = d.forces;
  return r;
}

TEST(FluidStructureLaw, UniformPressureOnAFlatSurfacePushesAlongTheNormal) {
  const Surface s(flat);
  std::vector<double> u(16, 0.0);
  for (int n = 0; n < 4; ++n) u[4 * n + 3] = 2.5;
  const FollowerRun r = run_follower(s, u);
  const double axb[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                         a[0] * b[1] - a[1] * b[0]};
  for (int c = 0; c < 3; ++c) {
    double total = 0;
    for (int n = 0; n < 4; ++n) total += r.forces[4 * n + c];
    EXPECT_NEAR(total, 2.5 * axb[c], 1e-13);
  }
  for (int n = 0; n < 4; ++n) EXPECT_EQ(r.forces[4 * n + 3], 0.0);
}

TEST(FluidStructureLaw, FollowerTangentIsTheDerivativeOfThePressureForces) {
  const Surface s(warped);
  std::vector<double> u = wavy(16, 0.1);
  for (int n = 0; n < 4; ++n) u[4 * n + 3] = 1.0 + 0.3 * n;
  const FollowerRun r = run_follower(s, u);
  const auto forces = [&](const std::vector<double>& x) { return run_follower(s, x).forces; };
  const std::vector<double> J = jacobian(forces, u, 1e-6); // 16 x 16, node-major
  const int ld = 16;
  // Displacement rows and columns: K(c N + n, d N + m) = dg(4n + c)/du(4m + d); the pressure
  // rows and columns of the tangent stay zero.
  std::vector<double> expected(16 * 16, 0.0);
  for (int n = 0; n < 4; ++n)
    for (int m = 0; m < 4; ++m)
      for (int c = 0; c < 3; ++c)
        for (int d = 0; d < 3; ++d)
          expected[c * 4 + n + (d * 4 + m) * ld] = J[4 * n + c + (4 * m + d) * 16];
  EXPECT_LT(relative_difference(r.K, expected), 1e-7);
}

} // namespace
