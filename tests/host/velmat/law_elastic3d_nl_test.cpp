// The geometrically nonlinear elastic law and its point tangent: the linear stiffness at rest,
// D picked through the index table, symmetry, and consistency with the internal forces of a
// Green-Lagrange strain.
#include "law_fixture.h"
#include "solid_fixture.h"
#include "velmat/integration/laws/elastic3d_nl.h"
#include "velmat/integration/laws/mecha3d_tangent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace law_test;

// Builds Green-Lagrange point states and internal forces independently of the library, then uses
// their finite-difference Jacobian as the reference for two tangents. The whole element law is
// checked at zero displacement, against a classical stiffness and against that Jacobian with
// initial stress, and for symmetry once deformed. The point tangent is checked against the
// Jacobian at a deformed state. Displacements and forces are node-major while the tangents are
// field-major, so a Jacobian passes through field_major before it is compared.
struct Element {
  const velmat::solid::SolidElement* element;
  const char* name;
};
const Element elements[] = {{&velmat::solid::hexa8, "hexa8"}, {&velmat::solid::tetra10, "tetra10"}};

// Returns an empty vector when no case carries the name. point_tables passes coords.data() on with
// no size check, so a new row in elements needs a matching case in solids().
std::vector<double> distorted(const Element& e) {
  for (const auto& c : solid_test::solids())
    if (c.name == e.name) return solid_test::geometry(c, 0.08);
  return {};
}

// A symmetric, positive definite, fully populated 6 x 6 matrix.
std::vector<double> anisotropic() {
  // The isotropic part has eigenvalues 24, 6, 6, 3, 3, 3. The added term is symmetric in a and b
  // and at most 0.2 per entry, so it shifts an eigenvalue by at most 6 * 0.2 = 1.2 and the sum
  // stays positive definite.
  std::vector<double> D = isotropic(3.0, 8.0);
  for (int a = 0; a < 6; ++a)
    for (int b = 0; b < 6; ++b) D[a + 6 * b] += 0.2 * std::cos(a + b + 0.3 * a * b);
  return D;
}

// Index table picking the 6 x 6 matrix D stored column-major from entry `start` of a block.
std::vector<std::int32_t> column_major_table(int start) {
  std::vector<std::int32_t> table(36);
  // Table entries are one-based because 0 means a zero coefficient: start = 2 gives 3 to 38, which
  // reads block[2] to block[37].
  for (int k = 0; k < 36; ++k) table[k] = start + k + 1;
  return table;
}

// `initial` may be null for no initial stress; otherwise it holds six Voigt components per point.
// K starts at zero and comes back dofs x dofs, column-major.
std::vector<double> element_tangent(const PointTables& t, const std::vector<double>& D,
                                    const std::vector<double>& u, const double* initial) {
  const int dofs = 3 * t.nodes;
  ElementData data = identity_dofs(dofs, u);
  std::vector<double> K(static_cast<std::size_t>(dofs) * dofs, 0.0);
  velmat::laws::elastic3d_nl_element(data.view(t, false), D.data(), initial, K.data(), dofs);
  EXPECT_EQ(max_abs(data.forces), 0.0); // the law forms no right-hand side
  return K;
}

struct PointState {
  double F[9], S[9];
};

// F and S = D E + S0 at point ip, E the Green-Lagrange strain (engineering shear).
PointState green_lagrange_state(const PointTables& t, const std::vector<double>& D,
                                const std::vector<double>& u, const std::vector<double>& S0,
                                int ip) {
  PointState p{};
  const int n = t.nodes;
  for (int c = 0; c < 3; ++c)
    for (int d = 0; d < 3; ++d) {
      double h = 0;
      // Column block 0 of the table holds the shape functions themselves, so the derivative along
      // d sits in block 1 + d. h is the displacement gradient du_c/dX_d.
      for (int j = 0; j < n; ++j) h += u[3 * j + c] * t.block[j + ((1 + d) * t.points + ip) * n];
      p.F[c + 3 * d] = h + (c == d ? 1 : 0);
    }
  double E[9];
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) {
      // Starting from -1 on the diagonal makes v an entry of F^T F - I, halved below. With F =
      // diag(1.1, 1, 1), E[0] = (1.21 - 1) / 2 = 0.105.
      double v = a == b ? -1 : 0;
      for (int c = 0; c < 3; ++c) v += p.F[c + 3 * a] * p.F[c + 3 * b];
      E[a + 3 * b] = v / 2;
    }
  // The order is xx, yy, zz, yz, zx, xy and has to agree with the voigt table used below. Shear
  // entries are doubled because D expects engineering shear.
  const double Ev[6] = {E[0], E[4], E[8], 2 * E[7], 2 * E[2], 2 * E[3]};
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) {
      const int k = voigt[a][b];
      double s = S0[6 * ip + k];
      for (int l = 0; l < 6; ++l) s += D[k + 6 * l] * Ev[l];
      p.S[a + 3 * b] = s;
    }
  return p;
}

// Internal forces (node-major) of P = F S integrated against the shape-function gradients.
std::vector<double> green_lagrange_forces(const PointTables& t, const std::vector<double>& D,
                                          const std::vector<double>& u,
                                          const std::vector<double>& S0) {
  const int n = t.nodes;
  std::vector<double> f(3 * n, 0.0);
  for (int ip = 0; ip < t.points; ++ip) {
    const PointState p = green_lagrange_state(t, D, u, S0, ip);
    const double coef = t.weights[ip] * t.jdet[ip];
    for (int c = 0; c < 3; ++c)
      for (int d = 0; d < 3; ++d) {
        double P = 0;
        // The product F S carries the displacement dependence of F as well as that of S, so
        // differentiating these forces also yields the geometric stiffness from S0.
        for (int k = 0; k < 3; ++k) P += p.F[c + 3 * k] * p.S[k + 3 * d];
        for (int j = 0; j < n; ++j)
          f[3 * j + c] += coef * P * t.block[j + ((1 + d) * t.points + ip) * n];
      }
  }
  return f;
}

TEST(Elastic3DNLLaw, AtRestGivesTheLinearStiffness) {
  for (const Element& e : elements) {
    SCOPED_TRACE(e.name);
    const std::vector<double> X = distorted(e);
    const PointTables t = point_tables(*e.element, X);
    // The isotropic matrix stored after two other values, reached through the index table.
    const std::vector<double> iso = isotropic(2.5, 7.0);
    // The two leading values shift the matrix inside the block, so a lookup that ignored the
    // table's offset would fail.
    std::vector<double> block = {9, 9};
    block.insert(block.end(), iso.begin(), iso.end());
    double D[36];
    velmat::laws::elastic3d_nl_matrix(block.data(), column_major_table(2).data(), D);
    const std::vector<double> K = element_tangent(t, std::vector<double>(D, D + 36),
                                                  std::vector<double>(3 * t.nodes), nullptr);
    EXPECT_LT(relative_difference(K, classical_stiffness(*e.element, X, 2.5, 7.0)), 1e-12);
  }
}

TEST(Elastic3DNLLaw, IndexTablePicksBlockValuesAndZeroGivesZero) {
  const std::vector<double> block = {10, 11, 12, 13};
  std::vector<std::int32_t> table(36, 0);
  // Index 4 appears twice, so two entries of D must both read 13; index 1 reads 10 and index 2
  // reads 11.
  table[0] = 4, table[7] = 1, table[35] = 2, table[20] = 4;
  double D[36];
  velmat::laws::elastic3d_nl_matrix(block.data(), table.data(), D);
  for (int k = 0; k < 36; ++k) {
    const double expected = table[k] ? block[table[k] - 1] : 0;
    EXPECT_EQ(D[k], expected) << "entry " << k;
  }
  // The expected extent is the largest one-based index in the table.
  EXPECT_EQ(velmat::laws::elastic3d_nl_extent(table.data()), 4);
}

TEST(Elastic3DNLLaw, TangentIsSymmetricUnderDisplacementAndInitialStress) {
  for (const Element& e : elements) {
    SCOPED_TRACE(e.name);
    const PointTables t = point_tables(*e.element, distorted(e));
    const std::vector<double> S0 = wavy(6 * t.points, 0.4, 1.0);
    const std::vector<double> K =
        element_tangent(t, anisotropic(), wavy(3 * t.nodes, 0.05), S0.data());
    const int n = 3 * t.nodes;
    double asymmetry = 0;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        asymmetry = std::max(asymmetry, std::fabs(K[i + j * n] - K[j + i * n]));
    // The bound scales with the largest entry of K, since rounding errors grow with the stiffness.
    EXPECT_LT(asymmetry, 1e-13 * max_abs(K));
  }
}

TEST(Elastic3DNLLaw, AtRestWithInitialStressTangentIsTheDerivativeOfTheForces) {
  for (const Element& e : elements) {
    SCOPED_TRACE(e.name);
    const PointTables t = point_tables(*e.element, distorted(e));
    const std::vector<double> D = anisotropic(), S0 = wavy(6 * t.points, 0.6, 2.0);
    const std::vector<double> rest(3 * t.nodes, 0.0);
    // With u = 0, F is the identity and the strain vanishes, so S equals S0 and K is the linear
    // stiffness plus the geometric term of S0.
    const std::vector<double> K = element_tangent(t, D, rest, S0.data());
    const auto forces = [&](const std::vector<double>& x) {
      return green_lagrange_forces(t, D, x, S0);
    };
    EXPECT_LT(relative_difference(K, field_major(jacobian(forces, rest, 1e-6), t.nodes)), 1e-7);
  }
}

TEST(PointTangent, IsTheDerivativeOfGreenLagrangeForcesUnderDeformation) {
  for (const Element& e : elements) {
    SCOPED_TRACE(e.name);
    const PointTables t = point_tables(*e.element, distorted(e));
    const std::vector<double> D = anisotropic(), S0 = wavy(6 * t.points, 0.3, 0.5);
    const std::vector<double> u = wavy(3 * t.nodes, 0.06, 0.2);
    const int n = 3 * t.nodes;
    // A leading dimension larger than the matrix: the rows beyond 3 Nnode stay untouched.
    const int ld = n + 2;
    // Each point call adds its contribution to K, so it must start at zero and be cleared nowhere
    // inside the loop.
    std::vector<double> K(static_cast<std::size_t>(ld) * n, 0.0);
    for (int ip = 0; ip < t.points; ++ip) {
      const PointState p = green_lagrange_state(t, D, u, S0, ip);
      velmat::laws::mecha3d_tangent(K.data(), p.F, D.data(), p.S, t.weights.data(), t.jdet.data(),
                                    t.block.data(), t.nodes, ld, t.points, ip);
    }
    std::vector<double> compact(static_cast<std::size_t>(n) * n);
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < ld; ++i) {
        // For hexa8, n = 24 and ld = 26: column j starts at 26 j in K but at 24 j in compact, and
        // rows 24 and 25 are padding.
        if (i < n)
          compact[i + j * n] = K[i + j * ld];
        else
          EXPECT_EQ(K[i + j * ld], 0.0);
      }
    const auto forces = [&](const std::vector<double>& x) {
      return green_lagrange_forces(t, D, x, S0);
    };
    // The looser tolerance than in the at-rest stiffness test leaves room for the rounding and
    // truncation error of central differences with step 1e-6.
    EXPECT_LT(relative_difference(compact, field_major(jacobian(forces, u, 1e-6), t.nodes)), 1e-6);
  }
}

} // namespace
