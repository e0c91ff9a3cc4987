// The hyperelastic law: zero stress and the linear stiffness at rest, a tangent consistent with
// its internal forces, the stress of a homogeneous stretch, and the gather and scatter of DOFs.
#include "law_fixture.h"
#include "solid_fixture.h"
#include "velmat/integration/laws/hyperelastic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace law_test;
using velmat::laws::HyperelasticConstants;

struct Case {
  const velmat::solid::SolidElement* element;
  const char* name;
  int form;
};

const Case cases[] = {{&velmat::solid::hexa8, "hexa8", 0},
                      {&velmat::solid::hexa8, "hexa8", 1},
                      {&velmat::solid::tetra10, "tetra10", 0},
                      {&velmat::solid::tetra10, "tetra10", 1}};

std::vector<double> distorted(const char* name) {
  for (const auto& c : solid_test::solids())
    if (c.name == name) return solid_test::geometry(c, 0.08);
  return {};
}

struct Result {
  std::vector<double> K, forces;
};

Result run(const PointTables& t, const HyperelasticConstants& m, const std::vector<double>& u) {
  const int dofs = 3 * t.nodes;
  ElementData data = identity_dofs(dofs, u);
  Result r{std::vector<double>(static_cast<std::size_t>(dofs) * dofs, 0.0), {}};
  std::vector<double> work(velmat::laws::hyperelastic_work_size(t.nodes));
  velmat::laws::hyperelastic_element(data.view(t, true), m, work.data(), r.K.data(), dofs);
  r.forces = data.forces;
  return r;
}

TEST(HyperelasticLaw, AtRestStressIsZeroAndTangentIsLinearElasticity) {
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " form " + std::to_string(c.form));
    const std::vector<double> X = distorted(c.name);
    const PointTables t = point_tables(*c.element, X);
    const HyperelasticConstants m{c.form, 0.7, 0.2, 5.0};
    const Result r = run(t, m, std::vector<double>(3 * t.nodes, 0.0));
    EXPECT_LT(max_abs(r.forces), 1e-13);
    // Small-strain limit: shear modulus 2 (C1 + C2); bulk modulus 2K in form 0, K in form 1.
    const double kappa = c.form == 0 ? 2 * m.K : m.K;
    const std::vector<double> linear = classical_stiffness(*c.element, X, 2 * (m.C1 + m.C2), kappa);
    EXPECT_LT(relative_difference(r.K, linear), 1e-12);
  }
}

TEST(HyperelasticLaw, PointStressVanishesAtRestForBothForms) {
  for (int form : {0, 1}) {
    velmat::laws::HyperKinematics k;
    const double point[4] = {1, 0.3, -0.2, 0.5};
    const double U[3] = {0, 0, 0};
    velmat::laws::hyper_kinematics(point, U, 1, k);
    EXPECT_DOUBLE_EQ(k.I[0], 3);
    EXPECT_DOUBLE_EQ(k.I[1], 3);
    EXPECT_DOUBLE_EQ(k.I[2], 1);
    double W[3], Q[9], S[6] = {0}, D[36] = {0};
    velmat::laws::hyper_energy_derivatives({form, 1.5, 0.4, 20}, k.I, W, Q);
    velmat::laws::hyper_stress_tangent(k, W, Q, S, D);
    for (double s : S) EXPECT_NEAR(s, 0, 1e-13) << "form " << form;
  }
}

TEST(HyperelasticLaw, TangentIsTheDerivativeOfTheInternalForces) {
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " form " + std::to_string(c.form));
    const PointTables t = point_tables(*c.element, distorted(c.name));
    const HyperelasticConstants m{c.form, 0.9, 0.35, 4.0};
    const std::vector<double> u = wavy(3 * t.nodes, 0.04);
    const Result r = run(t, m, u);
    const auto forces = [&](const std::vector<double>& x) { return run(t, m, x).forces; };
    const std::vector<double> fd = field_major(jacobian(forces, u, 1e-6), t.nodes);
    EXPECT_LT(relative_difference(r.K, fd), 1e-6);
    EXPECT_GT(max_abs(r.forces), 1e-3); // the field is not a rigid motion
  }
}

// Strain energy of the law written directly in C: deviatoric Mooney-Rivlin terms and the
// volumetric term of each form, K (J - 1)^2 or K (J - ln J) with J = sqrt(I3).
double energy(const HyperelasticConstants& m, const double C[3]) {
  const double I1 = C[0] + C[1] + C[2];
  const double I2 = C[0] * C[1] + C[1] * C[2] + C[0] * C[2];
  const double I3 = C[0] * C[1] * C[2];
  const double J = std::sqrt(I3);
  const double volumetric = m.form == 0 ? m.K * (J - 1) * (J - 1) : m.K * (J - std::log(J));
  return m.C1 * (I1 * std::pow(I3, -1.0 / 3) - 3) + m.C2 * (I2 * std::pow(I3, -2.0 / 3) - 3) +
         volumetric;
}

TEST(HyperelasticLaw, HomogeneousStretchGivesTheStressOfTheEnergy) {
  // The unit cube, nodes at their reference positions.
  std::vector<double> X(24);
  const auto nodes = solid_test::solids()[1].nodes();
  for (int n = 0; n < 8; ++n)
    for (int d = 0; d < 3; ++d) X[n + 8 * d] = nodes[n][d];
  const PointTables t = point_tables(velmat::solid::hexa8, X);
  for (int form : {0, 1})
    for (double lambda : {1.3, 0.8}) {
      SCOPED_TRACE("form " + std::to_string(form) + " stretch " + std::to_string(lambda));
      const HyperelasticConstants m{form, 0.6, 0.25, 3.0};
      std::vector<double> u(24, 0.0);
      for (int n = 0; n < 8; ++n) u[3 * n] = (lambda - 1) * X[n];
      const Result r = run(t, m, u);
      // S_ii = 2 dW/dC_ii at C = diag(lambda^2, 1, 1), by central differences of the energy.
      double S[3];
      for (int i = 0; i < 3; ++i) {
        const double h = 1e-6;
        double Cp[3] = {lambda * lambda, 1, 1}, Cm[3] = {lambda * lambda, 1, 1};
        Cp[i] += h, Cm[i] -= h;
        S[i] = 2 * (energy(m, Cp) - energy(m, Cm)) / (2 * h);
      }
      EXPECT_GT(std::fabs(S[0]), 0.1);
      // Nodal forces of a homogeneous first Piola-Kirchhoff stress P = F S on the unit cube:
      // f_c(n) = P_cc times the integral of dN_n/dx_c, which is +-1/4.
      const double P[3] = {lambda * S[0], S[1], S[2]};
      for (int n = 0; n < 8; ++n)
        for (int c = 0; c < 3; ++c) {
          const double expected = P[c] * (2 * X[n + 8 * c] - 1) / 4;
          EXPECT_NEAR(r.forces[3 * n + c], expected, 1e-7 * std::fabs(P[0]))
              << "node " << n << " direction " << c;
        }
    }
}

TEST(HyperelasticLaw, DofsOutsideTheSystemReadZeroAndReceiveNothing) {
  const PointTables t = point_tables(velmat::solid::hexa8, distorted("hexa8"));
  const HyperelasticConstants m{0, 0.9, 0.35, 4.0};
  std::vector<double> u = wavy(24, 0.03);
  for (int k : {4, 17}) u[k] = 0; // what the two outside DOFs read
  const Result reference = run(t, m, u);

  // Global rows in reverse order, two DOFs outside, values and earlier forces in a taller u.
  ElementData data;
  data.u.assign(30, 0.0);
  data.forces.assign(30, 1.0);
  for (int k = 0; k < 24; ++k) {
    const int row = k == 4 || k == 17 ? -1 : 29 - k;
    data.dofs.push_back(row);
    if (row >= 0) data.u[row] = u[k];
    data.u[29 - k] += row < 0 ? 100 : 0; // a value that an outside DOF must not read
  }
  std::vector<double> K(24 * 24, 0.0), work(velmat::laws::hyperelastic_work_size(8));
  velmat::laws::hyperelastic_element(data.view(t, true), m, work.data(), K.data(), 24);
  EXPECT_LT(relative_difference(K, reference.K), 1e-14);
  for (int k = 0; k < 24; ++k) {
    const int row = 29 - k;
    const double expected = k == 4 || k == 17 ? 1.0 : 1.0 + reference.forces[k];
    EXPECT_NEAR(data.forces[row], expected, 1e-13) << "DOF " << k;
  }
  for (int row = 0; row < 6; ++row) EXPECT_EQ(data.forces[row], 1.0);
}

} // namespace
