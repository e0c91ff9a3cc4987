// The plane, axisymmetric and Fourier elements through the host layer (and their shared rules
// directly): closed-form values, rigid-body modes, linear and thermal patch fields per element
// and problem kind, edge and volume loads, the q5p construction, and the Fourier harmonic.
#include "tests/host/velmat/planar_fixture.h"

#include "velmat/elements/reference/edge_rules.h"
#include "velmat/elements/reference/lagrange9.h"
#include "velmat/elements/reference/triangle_rules.h"
#include "velmat/materials/axisymmetric_elasticity.h"
#include "velmat/materials/plane_elasticity.h"

#include <cmath>

namespace {

using namespace planar_test;
using solid_test::dot;
using solid_test::max_abs;
using solid_test::multiply;
using solid_test::unpack;
namespace ref = velmat::reference;

constexpr double pi = 3.141592653589793;

double factorial(int k) {
  return k <= 1 ? 1 : k * factorial(k - 1);
}

TEST(PlanarRules, TriangleAndEdgeRulesIntegrateTheirDegrees) {
  // Integral of r^a s^b over the reference triangle: a! b! / (a + b + 2)!.
  auto exact = [](int a, int b) { return factorial(a) * factorial(b) / factorial(a + b + 2); };
  auto check = [&](const auto& rule, int points, int degree, double tol, const char* what) {
    for (int a = 0; a <= degree; ++a)
      for (int b = 0; a + b <= degree; ++b) {
        double sum = 0;
        for (int p = 0; p < points; ++p)
          sum += rule.w[p] * std::pow(rule.x[p][0], a) * std::pow(rule.x[p][1], b);
        EXPECT_NEAR(sum, exact(a, b), tol) << what << " r^" << a << " s^" << b;
      }
  };
  check(ref::triangle_centroid_rule, 1, 1, 1e-16, "centroid");
  check(ref::triangle_corner_rule, 3, 1, 1e-16, "corners");
  check(ref::triangle_mid_edge_rule, 3, 2, 1e-16, "mid-edge");
  check(ref::collapsed_triangle_rule(), 16, 6, 1e-16, "collapsed square");
  // The stored weights agree with the exact ones to the single-precision centroid weight.
  check(ref::stored_seven_point_triangle(), 7, 5, 5e-9, "stored seven-point");
  const auto seven = ref::stored_seven_point_triangle();
  EXPECT_EQ(seven.w[0], 0.062969590272413584);
  EXPECT_EQ(seven.w[4], 0.066197076394253096);
  EXPECT_EQ(seven.w[6], 0.11249999701976776);

  // Edge rules: the Gauss ones exact to degrees 3 and 5 to their stored digits; every rule
  // has edge functions summing to one with derivatives summing to zero.
  struct Edge {
    const ref::EdgeRule& rule;
    int degree;
    double tol;
  };
  const Edge edges[] = {{ref::trapezoid_edge, 1, 1e-16},
                        {ref::simpson_edge, 3, 1e-16},
                        {ref::linear_edge_gauss, 3, 1e-11},
                        {ref::quadratic_edge_gauss, 5, 2e-7}};
  for (const Edge& e : edges) {
    for (int k = 0; k <= e.degree; ++k) {
      double sum = 0;
      for (int p = 0; p < e.rule.points; ++p) sum += e.rule.w[p] * std::pow(e.rule.s[p], k);
      EXPECT_NEAR(sum, 1.0 / (k + 1), e.tol) << "degree " << k;
    }
    for (int p = 0; p < e.rule.points; ++p) {
      double N = 0, dN = 0;
      for (int k = 0; k < e.rule.nodes; ++k) N += e.rule.N[p][k], dN += e.rule.dN[p][k];
      EXPECT_NEAR(N, 1, 1e-15);
      EXPECT_NEAR(dN, 0, 1e-15);
    }
  }
  EXPECT_EQ(ref::quadratic_edge_gauss.s[0], 0.1127015);
  EXPECT_EQ(ref::quadratic_edge_gauss.w[1], 0.444444444444);
  EXPECT_EQ(ref::linear_edge_gauss.s[1], 0.788675134593);
}

TEST(PlanarRules, NineNodeSquareInterpolatesQuadraticsAndItsRuleHasWeightFour) {
  const auto t = ref::lagrange9_tables();
  double total = 0;
  for (int p = 0; p < 9; ++p) {
    total += t.weight[p];
    // The rule's points recovered through the shape functions, and r s and r^2 s^2 reproduced.
    double r = 0, s = 0, rs2 = 0, dr = 0, ds = 0, r2s2 = 0;
    for (int m = 0; m < 9; ++m) {
      const double x = ref::lagrange9_node[m][0], y = ref::lagrange9_node[m][1];
      r += t.N[p][m] * x, s += t.N[p][m] * y, r2s2 += t.N[p][m] * x * x * y * y;
      dr += t.dN[p][m][0] * x * y, ds += t.dN[p][m][1] * x * y;
      rs2 += t.N[p][m];
    }
    EXPECT_NEAR(rs2, 1, 1e-15);
    EXPECT_NEAR(r2s2, r * r * s * s, 1e-15);
    EXPECT_NEAR(dr, s, 1e-15);
    EXPECT_NEAR(ds, r, 1e-15);
  }
  EXPECT_NEAR(total, 4, 1e-15);
  EXPECT_NEAR(t.weight[4], 64.0 / 81, 1e-16);
}

std::vector<double> plane_D(int law, const std::vector<double>& elastic) {
  double packed[6];
  velmat::elasticity::plane_elasticity_matrix(law, elastic.data(), packed);
  return {packed[0], packed[1], packed[3], packed[1], packed[2],
          packed[4], packed[3], packed[4], packed[5]};
}

TEST(PlanarElasticity, PlaneLawsAndTheAxisymmetricVector) {
  // Plane stress and plane strain from E = 1, nu = 1/4, against the closed forms in G, lambda.
  const double E = 1, nu = 0.25, G = E / (2 * (1 + nu));
  const double lambda = 2 * G * nu / (1 - 2 * nu), lambda_stress = 2 * G * nu / (1 - nu);
  struct Case {
    int law;
    double normal, coupling;
  };
  for (const Case& c :
       {Case{1, lambda_stress + 2 * G, lambda_stress}, Case{2, lambda + 2 * G, lambda}}) {
    const auto D = plane_D(c.law, {E, nu});
    EXPECT_NEAR(D[0], c.normal, 1e-15) << c.law;
    EXPECT_NEAR(D[4], c.normal, 1e-15);
    EXPECT_NEAR(D[1], c.coupling, 1e-15);
    EXPECT_NEAR(D[8], G, 1e-15);
    EXPECT_EQ(D[2], 0);
    EXPECT_EQ(D[5], 0);
  }
  // Any other selector: the six given constants in packed order.
  for (int law : {0, 3, 7}) {
    const auto D = plane_D(law, {11, 12, 22, 13, 23, 33});
    EXPECT_EQ(D, (std::vector<double>{11, 12, 13, 12, 22, 23, 13, 23, 33}));
  }
  EXPECT_EQ(velmat::elasticity::plane_elastic_values(1), 2);
  EXPECT_EQ(velmat::elasticity::plane_elastic_values(3), 6);

  // Axisymmetric isotropic vector: the 3D law restricted to (ezz, err, ett, grz), for every
  // selector up to 2.
  for (int law : {-1, 0, 1, 2}) {
    const double p[2] = {1, 0.25};
    double D[10];
    velmat::elasticity::axisymmetric_elasticity_vector(law, p, D);
    const double expected[10] = {
        lambda + 2 * G, lambda, lambda + 2 * G, lambda, lambda, lambda + 2 * G, 0, 0, 0, G};
    for (int k = 0; k < 10; ++k) EXPECT_NEAR(D[k], expected[k], 1e-15) << "law " << law;
  }
  EXPECT_EQ(velmat::elasticity::axisymmetric_elastic_values(2), 2);
  EXPECT_EQ(velmat::elasticity::axisymmetric_elastic_values(3), 5);
}

TEST(PlaneElements, ConstantStrainTriangleValues) {
  const PlanarCase& c = planar_case("t3p");
  const std::vector<double> X = {0, 1, 0, 0, 0, 1};
  ElementInput in;
  in.law = 1;
  in.elastic = {1, 0};
  const auto K = unpack(planar_values(c, 1, 1, X, in), 6);
  EXPECT_NEAR(K[0], 0.75, 1e-15);
  const auto M = unpack(planar_values(c, 2, 1, X, in), 6);
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) {
      const double expected = (i % 2 != j % 2) ? 0 : i == j ? 1.0 / 12 : 1.0 / 24;
      EXPECT_NEAR(M[i + 6 * j], expected, 1e-16) << i << "," << j;
    }
  // Clockwise nodes: stiffness and mass of reversed sign.
  const std::vector<double> Xcw = {0, 0, 1, 0, 1, 0};
  const auto Kcw = planar_values(c, 1, 1, Xcw, in), Mcw = planar_values(c, 2, 1, Xcw, in);
  const std::vector<int> swap = {0, 1, 4, 5, 2, 3}; // dofs of nodes 1, 3, 2
  const auto Kf = unpack(Kcw, 6), Mf = unpack(Mcw, 6);
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) {
      EXPECT_NEAR(Kf[swap[i] + 6 * swap[j]], -K[i + 6 * j], 1e-15);
      EXPECT_NEAR(Mf[swap[i] + 6 * swap[j]], -M[i + 6 * j], 1e-16);
    }
}

TEST(PlaneElements, QuadrilateralIsTheMeanOfItsDiagonalSplitsWithLumpedMass) {
  const PlanarCase& q = planar_case("q4p");
  const PlanarCase& t = planar_case("t3p");
  const std::vector<double> X = planar_geometry(q, 0.08);
  ElementInput in;
  in.law = 2;
  in.elastic = {70, 0.3};
  const auto K = unpack(planar_values(q, 1, 2, X, in), 8);
  const int splits[2][2][3] = {{{0, 1, 2}, {0, 2, 3}}, {{0, 1, 3}, {1, 2, 3}}};
  std::vector<double> mean(64, 0.0);
  for (const auto& split : splits)
    for (const auto& tri : split) {
      const std::vector<double> Xt = {X[tri[0]],     X[tri[1]],     X[tri[2]],
                                      X[tri[0] + 4], X[tri[1] + 4], X[tri[2] + 4]};
      const auto Kt = unpack(planar_values(t, 1, 2, Xt, in), 6);
      for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
          mean[2 * tri[i / 2] + i % 2 + 8 * (2 * tri[j / 2] + j % 2)] += 0.5 * Kt[i + 6 * j];
    }
  for (int k = 0; k < 64; ++k) EXPECT_NEAR(K[k], mean[k], 1e-12 * max_abs(mean));

  // Unit square, density 2: the diagonal positions hold rho/4 per node, nothing else.
  in.density = 2;
  const std::vector<double> square = {0, 1, 1, 0, 0, 0, 1, 1};
  const auto M = planar_values(q, 2, 1, square, in);
  ASSERT_EQ(M.size(), 36u);
  for (int k = 1; k <= 36; ++k) {
    const bool diagonal =
        k == 1 || k == 3 || k == 6 || k == 10 || k == 15 || k == 21 || k == 28 || k == 36;
    EXPECT_EQ(M[k - 1], diagonal ? 0.5 : 0.0) << "value " << k;
  }
  // Both matrices in one call: stiffness into output 1, mass into output 2, kind slot back.
  in.nlhs = 2;
  in.name = "q4p", in.kind = 0, in.problem = 1, in.coords = square, in.rows = 4, in.n = 8;
  auto both = solid_test::run_element(in);
  ASSERT_FALSE(both.result.failed) << both.result.error;
  EXPECT_EQ(both.out2, M);
  EXPECT_EQ(both.out1, planar_values(q, 1, 1, square, in));
  EXPECT_EQ(both.integ[4], 0);
}

// Rigid-body and strain modes of each element: in the plane the two translations and the
// rotation give no forces and every constant strain stores energy; in axisymmetry only the
// axial translation is free.
TEST(PlanarElements, RigidBodyModes) {
  for (const PlanarCase& c : planar_cases()) {
    for (int problem : {1, 2, 3}) {
      if (problem == 3 && c.axisymmetric_temperatures < 0) continue;
      const auto X = planar_geometry(c, 0.07, {problem == 3 ? 1.5 : 0.3, -0.2});
      ElementInput in;
      in.law = problem == 3 ? 1 : problem;
      in.elastic = {50, 0.3};
      const int n = c.nodes();
      const auto K = unpack(planar_values(c, 1, problem, X, in), 2 * n);
      const double scale = max_abs(K);
      auto mode = [&](double ux, double uy, double rot, double exx, double eyy, double gxy) {
        std::vector<double> u(2 * n);
        for (int m = 0; m < n; ++m) {
          const double x = X[m], y = X[m + n];
          u[2 * m] = ux - rot * y + exx * x + gxy * y;
          u[2 * m + 1] = uy + rot * x + eyy * y;
        }
        return u;
      };
      const std::string what = c.name + " problem " + std::to_string(problem);
      const auto axial = mode(0, 1, 0, 0, 0, 0);
      EXPECT_LT(max_abs(multiply(K, axial)), 1e-12 * scale) << what;
      for (const auto& u : {mode(1, 0, 0, 0, 0, 0), mode(0, 0, 1, 0, 0, 0)}) {
        const double forces = max_abs(multiply(K, u));
        if (problem == 3)
          EXPECT_GT(forces, 1e-3 * scale) << what;
        else
          EXPECT_LT(forces, 1e-12 * scale) << what;
      }
      for (const auto& u : {mode(0, 0, 0, 1, 0, 0), mode(0, 0, 0, 0, 1, 0), mode(0, 0, 0, 0, 0, 1)})
        EXPECT_GT(dot(u, multiply(K, u)), 1e-3 * scale) << what;
    }
  }
}

// Tractions sigma . n at every edge node (chord normals of straight edges), laid out as the
// load data of the element, pressures zero; `extra` entries for the temperatures.
std::vector<double> traction_data(const PlanarCase& c, const std::vector<double>& X,
                                  const double sigma[3], int size) {
  std::vector<double> data(size, 0.0);
  const int n = c.nodes(), en = c.edge_nodes();
  for (std::size_t e = 0; e < c.edges.size(); ++e) {
    const int a = c.edges[e][0], b = c.edges[e][1];
    const double dx = X[b] - X[a], dy = X[b + n] - X[a + n], L = std::hypot(dx, dy);
    const double nx = dy / L, ny = -dx / L;
    for (int k = 0; k < en; ++k) {
      data[2 * (en * e + k)] = sigma[0] * nx + sigma[2] * ny;
      data[2 * (en * e + k) + 1] = sigma[2] * nx + sigma[1] * ny;
    }
  }
  return data;
}

int load_data_size(const PlanarCase& c, int problem) {
  const int temperatures = problem == 3 ? c.axisymmetric_temperatures : c.plane_temperatures;
  const int pressures_end = c.pressure_offset + c.edge_nodes() * static_cast<int>(c.edges.size());
  return temperatures < 0 ? pressures_end : temperatures + c.nodes();
}

// A linear displacement field gives each element exactly the constant stress of its strain,
// and the element forces K u equal the load of that stress's tractions on the element's edges.
TEST(PlanarElements, LinearFieldsGiveConstantStressAndBalanceTheirEdgeTractions) {
  struct Law {
    int law;
    std::vector<double> elastic;
  };
  const Law plane_laws[] = {{1, {70, 0.3}}, {2, {70, 0.3}}, {0, {90, 25, 80, 6, -4, 30}}};
  const double H[2][2] = {{2e-3, 7e-4}, {-3e-4, -1.2e-3}};
  for (const PlanarCase& c : planar_cases()) {
    const int n = c.nodes();
    for (const Law& law : plane_laws) {
      if (c.name == "q5p" && law.law == 0) continue; // isotropic only
      const auto X = planar_geometry(c, 0.06);
      std::vector<double> u(2 * n);
      for (int m = 0; m < n; ++m)
        for (int d = 0; d < 2; ++d) u[2 * m + d] = 1e-3 * d + H[d][0] * X[m] + H[d][1] * X[m + n];
      const double eps[3] = {H[0][0], H[1][1], H[0][1] + H[1][0]};
      // q5p's stress routine uses the other isotropic law than its stiffness.
      const int stress_law = c.name == "q5p" ? 3 - law.law : law.law;
      const auto D = plane_D(stress_law, law.elastic), Dk = plane_D(law.law, law.elastic);
      double sigma[3], sigma_k[3];
      for (int i = 0; i < 3; ++i) {
        sigma[i] = D[3 * i] * eps[0] + D[3 * i + 1] * eps[1] + D[3 * i + 2] * eps[2];
        sigma_k[i] = Dk[3 * i] * eps[0] + Dk[3 * i + 1] * eps[1] + Dk[3 * i + 2] * eps[2];
      }
      ElementInput in;
      in.law = law.law;
      in.elastic = law.elastic;
      const auto K = unpack(planar_values(c, 1, 1, X, in), 2 * n);
      const auto Ku = multiply(K, u);

      ElementInput load_in = in;
      load_in.elastic = with_alpha(law.elastic, {0, 0, 0});
      load_in.input6 = traction_data(c, X, sigma_k, load_data_size(c, 1));
      load_in.input7 = std::vector<double>(2 * n, 0.0);
      const auto f = planar_values(c, 100, 1, X, load_in);
      const std::string what = c.name + " law " + std::to_string(law.law);
      for (int k = 0; k < 2 * n; ++k)
        EXPECT_NEAR(Ku[k], f[k], 1e-12 * max_abs(f)) << what << " " << k;

      ElementInput stress_in = in;
      stress_in.input6 = std::vector<double>(3 + n, 0.0);
      stress_in.input7 = u;
      const auto s = planar_values(c, 200, 1, X, stress_in);
      const std::vector<double> expected = c.name == "q5p"
                                               ? std::vector<double>{sigma[0], sigma[2], sigma[1]}
                                               : std::vector<double>{sigma[0], sigma[1], sigma[2]};
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(s[k], expected[k], 1e-12 * max_abs(expected)) << what;
    }
  }
}

// Axisymmetric fields u_r = a r, u_z = b z + c: uniform stress with err = ett, balanced by the
// tractions on the element's edges integrated around the circumference.
TEST(AxisymmetricElements, UniformStrainGivesTheMaterialResponseAndBalancesEdgeTractions) {
  const double a = 1.5e-3, b = -8e-4, E = 70, nu = 0.3;
  const double G = E / (2 * (1 + nu)), lambda = 2 * G * nu / (1 - 2 * nu);
  const double srr = (lambda + 2 * G) * a + lambda * (a + b),
               szz = (lambda + 2 * G) * b + 2 * lambda * a;
  for (const PlanarCase& c : planar_cases()) {
    if (c.axisymmetric_temperatures < 0) continue;
    const int n = c.nodes();
    const auto X = planar_geometry(c, 0.06, {1.5, -0.2});
    std::vector<double> u(2 * n);
    for (int m = 0; m < n; ++m) u[2 * m] = a * X[m], u[2 * m + 1] = b * X[m + n] + 2e-3;
    ElementInput in;
    in.law = 1;
    in.elastic = {E, nu};
    const auto Ku = multiply(unpack(planar_values(c, 1, 3, X, in), 2 * n), u);
    const double sigma[3] = {srr, szz, 0}; // (rr, zz, rz) in the plane helper's (xx, yy, xy)
    ElementInput load_in = in;
    load_in.elastic = with_alpha({E, nu}, {0, 0, 0});
    load_in.input6 = traction_data(c, X, sigma, load_data_size(c, 3));
    load_in.input7 = std::vector<double>(2 * n, 0.0);
    load_in.flags = std::vector<std::int32_t>(12, 0); // not read: every edge is loaded
    const auto f = planar_values(c, 100, 3, X, load_in);
    // The stored edge rules hold about seven digits for quadratic edges.
    const double tol = (c.edge_nodes() == 3 ? 1e-6 : 1e-10) * max_abs(f);
    for (int k = 0; k < 2 * n; ++k) EXPECT_NEAR(Ku[k], f[k], tol) << c.name << " " << k;

    ElementInput stress_in = in;
    stress_in.input6 = std::vector<double>(3 + n, 0.0);
    stress_in.input7 = u;
    const auto s = planar_values(c, 200, 3, X, stress_in);
    const double expected[4] = {srr, 0, szz, srr}; // (srr, srz, szz, stt)
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(s[k], expected[k], 1e-12 * srr) << c.name << " " << k;
  }
}

// A free thermal expansion stores no stress: with a uniform temperature the thermal load equals
// K times the free-expansion displacements, and the stress is zero. The plane thermal vector is
// stored (axx, axy, ayy), the axisymmetric one (arr, azz, att).
TEST(PlanarElements, FreeThermalExpansionIsStressFree) {
  const double T = 40;
  for (const PlanarCase& c : planar_cases())
    for (int problem : {1, 3}) {
      const int offset = problem == 3 ? c.axisymmetric_temperatures : c.plane_temperatures;
      if (offset < 0) continue;
      const int n = c.nodes();
      const auto X = planar_geometry(c, 0.05, {problem == 3 ? 1.5 : 0.3, -0.2});
      const std::array<double, 3> alpha = problem == 3 ? std::array<double, 3>{2e-5, 5e-5, 2e-5}
                                                       : std::array<double, 3>{2e-5, 3e-5, 5e-5};
      std::vector<double> u(2 * n);
      for (int m = 0; m < n; ++m) {
        const double x = X[m], y = X[m + n];
        if (problem == 3)
          u[2 * m] = alpha[0] * T * x, u[2 * m + 1] = alpha[1] * T * y;
        else
          u[2 * m] = alpha[0] * T * x + alpha[1] * T * y, u[2 * m + 1] = alpha[2] * T * y;
      }
      ElementInput in;
      in.law = problem == 3 ? 1 : 2;
      in.elastic = {70, 0.3};
      const auto Ku = multiply(unpack(planar_values(c, 1, problem, X, in), 2 * n), u);
      ElementInput load_in = in;
      load_in.elastic = with_alpha({70, 0.3}, alpha);
      load_in.input6 = std::vector<double>(load_data_size(c, problem), 0.0);
      std::fill(load_in.input6.begin() + offset, load_in.input6.end(), T);
      load_in.input7 = std::vector<double>(2 * n, 0.0);
      const auto f = planar_values(c, 100, problem, X, load_in);
      const std::string what = c.name + " problem " + std::to_string(problem);
      ASSERT_GT(max_abs(f), 0) << what;
      for (int k = 0; k < 2 * n; ++k)
        EXPECT_NEAR(Ku[k], f[k], 1e-9 * max_abs(f)) << what << " " << k;

      ElementInput stress_in = in;
      stress_in.input6 = {alpha[0], alpha[1], alpha[2]};
      stress_in.input6.resize(3 + n, T);
      stress_in.input7 = u;
      const auto s = planar_values(c, 200, problem, X, stress_in);
      EXPECT_LT(max_abs(s), 1e-9 * 70 * 5e-5 * T) << what;
    }
}

TEST(PlaneLoads, VolumeForcesAndEdgeLoads) {
  // q8p, uniform volume force (0, -1) on the unit square: corners +1/12, mid-edge nodes -1/3.
  const PlanarCase& q8 = planar_case("q8p");
  ElementInput in;
  in.input6 = std::vector<double>(36, 0.0);
  in.input7.clear();
  for (int m = 0; m < 8; ++m) in.input7.insert(in.input7.end(), {0, -1});
  const auto f8 = planar_values(q8, 100, 1, planar_geometry(q8, 0, {0, 0}), in);
  const std::vector<double> unit = {0, 1, 1, 0, 0.5, 1, 0.5, 0, 0, 0, 1, 1, 0, 0.5, 1, 0.5};
  const auto f = planar_values(q8, 100, 1, unit, in);
  for (int m = 0; m < 8; ++m) {
    EXPECT_EQ(f[2 * m], 0);
    EXPECT_NEAR(f[2 * m + 1], m < 4 ? 1.0 / 12 : -1.0 / 3, 1e-15) << m;
  }
  double total = 0;
  for (int m = 0; m < 8; ++m) total += f8[2 * m + 1];
  EXPECT_NEAR(total, -(1.2 * 0.9 + 0.3 * 0.1), 1e-14); // minus the area of the mapped square

  // t3p edge 1 (nodes 1-2, outward normal (0,-1)) under pressure 1: +L/2 in y at both nodes
  // (the pressure pushes inward); with the flag cleared the pressures are ignored.
  const PlanarCase& t3 = planar_case("t3p");
  const std::vector<double> X = {0, 2, 0, 0, 0, 1};
  ElementInput p;
  p.elastic = with_alpha({1, 0}, {0, 0, 0});
  p.input6 = std::vector<double>(21, 0.0);
  p.input6[12] = p.input6[13] = 1;
  p.input7 = std::vector<double>(6, 0.0);
  p.flags = {0, 0, 0, 1, 0, 0};
  EXPECT_EQ(planar_values(t3, 100, 1, X, p), (std::vector<double>{0, 1, 0, 1, 0, 0}));
  p.flags = {1, 1, 1, 0, 0, 0};
  EXPECT_EQ(planar_values(t3, 100, 1, X, p), std::vector<double>(6, 0.0));
  // Tractions are applied whatever the flags; each end node takes L/2 of its own value.
  p.input6[0] = 3, p.input6[3] = 5; // x traction of node 1, y traction of node 2 on edge 1
  p.flags = {0, 0, 0, 0, 0, 0};
  EXPECT_EQ(planar_values(t3, 100, 1, X, p), (std::vector<double>{3, 0, 0, 5, 0, 0}));
  // Lumped volume forces: A/3 of each node's own force.
  p.input6.assign(21, 0.0);
  p.input7 = {3, 0, 0, 6, 9, -3};
  EXPECT_EQ(planar_values(t3, 100, 1, X, p), (std::vector<double>{1, 0, 0, 2, 3, -1}));

  // q5p: an edge carries the mean of its two nodes' tractions.
  const PlanarCase& q5 = planar_case("q5p");
  ElementInput m;
  m.input6 = std::vector<double>(24, 0.0);
  m.input6[0] = 4, m.input6[2] = 2; // x tractions at nodes 1 and 2 of edge 1 (length 1)
  m.input7 = std::vector<double>(10, 0.0);
  const std::vector<double> Xq = {0, 1, 1, 0, 0.5, 0, 0, 1, 1, 0.5};
  const auto fq = planar_values(q5, 100, 1, Xq, m);
  EXPECT_EQ(fq, (std::vector<double>{1.5, 0, 1.5, 0, 0, 0, 0, 0, 0, 0}));

  // t6p, straight edge of length 2 under pressure 3 (flagged): Simpson's weights 1/6, 1/6, 2/3.
  const PlanarCase& t6 = planar_case("t6p");
  ElementInput s;
  s.elastic = with_alpha({1, 0}, {0, 0, 0});
  s.input6 = std::vector<double>(30, 0.0);
  s.input6[18] = s.input6[19] = s.input6[20] = 3;
  s.input7 = std::vector<double>(12, 0.0);
  s.flags = {0, 0, 0, 1, 0, 0};
  const std::vector<double> X6 = {0, 2, 0, 1, 1, 0, 0, 0, 2, 0, 1, 1};
  const auto f6 = planar_values(t6, 100, 1, X6, s);
  const std::vector<double> expected = {0, 1, 0, 1, 0, 0, 0, 4, 0, 0, 0, 0};
  for (int k = 0; k < 12; ++k) EXPECT_NEAR(f6[k], expected[k], 1e-15) << k;
}

// t6p with one curved side: the exact consistent mass and the volume forces integrate the
// quadratic det J exactly, and the thermal load only sees the corners.
TEST(PlaneElements, QuadraticTriangleMassLoadsAndCurvedSides) {
  const PlanarCase& t6 = planar_case("t6p");
  const std::vector<double> straight = {0, 1, 0, 0.5, 0.5, 0, 0, 0, 1, 0, 0.5, 0.5};
  // Consistent mass of the straight triangle: A/180 times the classical table.
  const double table[6][6] = {{6, -1, -1, 0, -4, 0},  {-1, 6, -1, 0, 0, -4},
                              {-1, -1, 6, -4, 0, 0},  {0, 0, -4, 32, 16, 16},
                              {-4, 0, 0, 16, 32, 16}, {0, -4, 0, 16, 16, 32}};
  ElementInput in;
  in.density = 3;
  const auto M = unpack(planar_values(t6, 2, 1, straight, in), 12);
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 12; ++j) {
      const double expected = i % 2 == j % 2 ? 3 * 0.5 / 180 * table[i / 2][j / 2] : 0;
      EXPECT_NEAR(M[i + 12 * j], expected, 1e-15) << i << "," << j;
    }
  // Mid-node 4 moved outward by 0.1: the area grows by 2/3 of chord times offset.
  auto curved = straight;
  curved[9] = -0.1;
  const double area = 0.5 + 2.0 / 3 * 0.1;
  const auto Mc = unpack(planar_values(t6, 2, 1, curved, in), 12);
  double total = 0;
  for (int i = 0; i < 12; i += 2)
    for (int j = 0; j < 12; j += 2) total += Mc[i + 12 * j];
  EXPECT_NEAR(total, 3 * area, 1e-14);
  ElementInput load_in;
  load_in.elastic = with_alpha({70, 0.3}, {1e-5, 0, 2e-5});
  load_in.input6 = std::vector<double>(30, 0.0);
  load_in.input7.clear();
  for (int m = 0; m < 6; ++m) load_in.input7.insert(load_in.input7.end(), {2, -1});
  const auto f = planar_values(t6, 100, 1, curved, load_in);
  double fx = 0, fy = 0;
  for (int m = 0; m < 6; ++m) fx += f[2 * m], fy += f[2 * m + 1];
  EXPECT_NEAR(fx, 2 * area, 1e-14);
  EXPECT_NEAR(fy, -area, 1e-14);
  // Thermal load (mid-edge temperatures at 28-30) of the curved and the straight triangle.
  load_in.input7.assign(12, 0.0);
  load_in.input6[27] = 10, load_in.input6[28] = 20, load_in.input6[29] = 30;
  const auto thermal = planar_values(t6, 100, 1, straight, load_in);
  EXPECT_GT(max_abs(thermal), 0);
  const auto thermal_curved = planar_values(t6, 100, 1, curved, load_in);
  for (int k = 0; k < 12; ++k) EXPECT_NEAR(thermal_curved[k], thermal[k], 1e-15 * 70) << k;
}

TEST(PlaneElements, FiveNodeQuadrilateralIsFourTrianglesAroundTheDiagonalsIntersection) {
  const PlanarCase& q5 = planar_case("q5p");
  const PlanarCase& t3 = planar_case("t3p");
  const auto X = planar_geometry(q5, 0.1);
  auto moved = X;
  moved[4] += 0.37, moved[9] -= 0.21; // node 5's given coordinates are not read
  const int triangles[4][3] = {{0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}};
  for (int law : {1, 2})
    for (double nu : {0.3, 0.47}) { // 0.47 in plane strain takes the deviatoric form
      ElementInput in;
      in.law = law;
      in.elastic = {70, nu};
      const auto K = planar_values(q5, 1, 1, X, in);
      EXPECT_EQ(planar_values(q5, 1, 1, moved, in), K);
      const auto Kf = unpack(K, 10);
      std::vector<double> sum(100, 0.0), mass_sum(100, 0.0);
      for (const auto& tri : triangles) {
        const std::vector<double> Xt = {X[tri[0]],     X[tri[1]],     X[tri[2]],
                                        X[tri[0] + 5], X[tri[1] + 5], X[tri[2] + 5]};
        const auto Kt = unpack(planar_values(t3, 1, 1, Xt, in), 6);
        const auto Mt = unpack(planar_values(t3, 2, 1, Xt, in), 6);
        for (int i = 0; i < 6; ++i)
          for (int j = 0; j < 6; ++j) {
            const int at = 2 * tri[i / 2] + i % 2 + 10 * (2 * tri[j / 2] + j % 2);
            sum[at] += Kt[i + 6 * j];
            mass_sum[at] += Mt[i + 6 * j];
          }
      }
      for (int k = 0; k < 100; ++k)
        EXPECT_NEAR(Kf[k], sum[k], 1e-11 * max_abs(sum)) << "law " << law << " nu " << nu;
      const auto M = unpack(planar_values(q5, 2, 1, moved, in), 10);
      for (int k = 0; k < 100; ++k) EXPECT_NEAR(M[k], mass_sum[k], 1e-15);
    }
  // Load and stress do not read node 5's coordinates either.
  ElementInput in;
  in.law = 1;
  in.input6 = std::vector<double>(24, 0.5);
  in.input7 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  in.flags = {0, 0, 0, 0, 1, 0, 1, 0};
  EXPECT_EQ(planar_values(q5, 100, 1, moved, in), planar_values(q5, 100, 1, X, in));
  in.input7 = {1e-3, 0, 2e-3, -1e-3, 0, 5e-4, 1e-3, 1e-3, -2e-4, 3e-4};
  EXPECT_EQ(planar_values(q5, 200, 1, moved, in), planar_values(q5, 200, 1, X, in));
}

TEST(AxisymmetricElements, RingTriangleLawsAndNodeOrder) {
  const PlanarCase& t3 = planar_case("t3p");
  const std::vector<double> X = {1, 2, 1, 0, 0, 1}; // nodes (1,0), (2,0), (1,1)
  ElementInput in;
  in.law = 1;
  in.elastic = {1, 0};
  const auto K = unpack(planar_values(t3, 1, 3, X, in), 6);
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) EXPECT_NEAR(K[i + 6 * j], K[j + 6 * i], 1e-15);
  EXPECT_LT(max_abs(multiply(K, {0, 1, 0, 1, 0, 1})), 1e-14);
  EXPECT_GT(max_abs(multiply(K, {1, 0, 1, 0, 1, 0})), 0.1);
  // One-point mass: every same-direction pair receives rho 2 pi r_c A / 9.
  const auto M = unpack(planar_values(t3, 2, 3, X, in), 6);
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j)
      EXPECT_NEAR(M[i + 6 * j], i % 2 == j % 2 ? 2 * pi * (4.0 / 3) * 0.5 / 9 : 0, 1e-15);
  // Mean nodal volume force, 2 pi r_c A f / 3 at each node.
  in.elastic = with_alpha({1, 0}, {0, 0, 0});
  in.input6 = std::vector<double>(21, 0.0);
  in.input7 = {0, 3, 0, 6, 0, 0};
  const auto f = planar_values(t3, 100, 3, X, in);
  for (int m = 0; m < 3; ++m) EXPECT_NEAR(f[2 * m + 1], 2 * pi * (4.0 / 3) * 0.5 * 3 / 3, 1e-14);

  // Laws 1 and 2 give the same matrices; a clockwise quadrilateral the same as counter-clockwise.
  for (const PlanarCase& c : planar_cases()) {
    if (c.axisymmetric_temperatures < 0) continue;
    const auto Xc = planar_geometry(c, 0.05, {1.5, -0.2});
    ElementInput l1, l2;
    l1.law = 1, l2.law = 2;
    l1.elastic = l2.elastic = {70, 0.3};
    EXPECT_EQ(planar_values(c, 1, 3, Xc, l1), planar_values(c, 1, 3, Xc, l2)) << c.name;
  }
  const PlanarCase& q4 = planar_case("q4p");
  const auto Xq = planar_geometry(q4, 0.08, {1.5, -0.2});
  const std::vector<double> Xr = {Xq[3], Xq[2], Xq[1], Xq[0], Xq[7], Xq[6], Xq[5], Xq[4]};
  ElementInput iso;
  iso.elastic = {70, 0.3};
  for (int kind : {1, 2}) {
    const auto A = unpack(planar_values(q4, kind, 3, Xq, iso), 8);
    const auto B = unpack(planar_values(q4, kind, 3, Xr, iso), 8);
    auto reversed = [](int k) { return 2 * (3 - k / 2) + k % 2; };
    for (int i = 0; i < 8; ++i)
      for (int j = 0; j < 8; ++j)
        EXPECT_NEAR(B[reversed(i) + 8 * reversed(j)], A[i + 8 * j], 1e-12 * max_abs(A)) << kind;
  }
}

TEST(AxisymmetricLoads, PressureOnACylindricalFaceAndFlagsNotRead) {
  // q4p ring, r from 1 to 2, z from 0 to 3: pressure 2 on the inner face (edge 4, nodes 4-1,
  // outward normal -r) pushes outward with a total 2 pi R h p; the flags are not read.
  const PlanarCase& q4 = planar_case("q4p");
  const std::vector<double> X = {1, 2, 2, 1, 0, 0, 3, 3};
  ElementInput in;
  in.elastic = with_alpha({70, 0.3}, {0, 0, 0});
  in.input6 = std::vector<double>(28, 0.0);
  in.input6[22] = in.input6[23] = 2;
  in.input7 = std::vector<double>(8, 0.0);
  in.flags = std::vector<std::int32_t>(12, 0);
  const auto f = planar_values(q4, 100, 3, X, in);
  EXPECT_NEAR(f[0] + f[6], 2 * pi * 1 * 3 * 2, 1e-9);
  EXPECT_NEAR(f[0], f[6], 1e-9);
  for (int k : {1, 2, 3, 4, 5, 7}) EXPECT_EQ(f[k], 0) << k;
  // q8p ring, axial traction 1 on the bottom face (edge 1): total pi (b^2 - a^2).
  const PlanarCase& q8 = planar_case("q8p");
  const std::vector<double> X8 = {1, 2, 2, 1, 1.5, 2, 1.5, 1, 0, 0, 3, 3, 0, 1.5, 3, 1.5};
  ElementInput t;
  t.elastic = with_alpha({70, 0.3}, {0, 0, 0});
  t.input6 = std::vector<double>(44, 0.0);
  for (int k = 0; k < 3; ++k) t.input6[2 * k + 1] = 1;
  t.input7 = std::vector<double>(16, 0.0);
  const auto f8 = planar_values(q8, 100, 3, X8, t);
  EXPECT_NEAR(f8[1] + f8[3] + f8[9], pi * 3, 1e-6);
}

TEST(FourierElement, HarmonicCouplingMeasureAndRigidModes) {
  const std::vector<std::array<double, 2>> ref9 = {{-1, -1}, {1, -1}, {1, 1},  {-1, 1}, {0, -1},
                                                   {1, 0},   {0, 1},  {-1, 0}, {0, 0}};
  std::vector<double> X(18);
  for (int m = 0; m < 9; ++m) {
    X[m] = 2 + 0.6 * ref9[m][0] + 0.1 * ref9[m][1];
    X[m + 9] = 0.5 + 0.8 * ref9[m][1] - 0.05 * ref9[m][0];
  }
  auto call = [&](int kind, int harmonic) {
    ElementInput in;
    in.name = "q9a", in.kind = kind, in.problem = 3, in.law = harmonic;
    in.coords = X, in.rows = 9, in.n = 27, in.elastic = {70, 0.3}, in.density = 2;
    auto out = solid_test::run_element(in);
    EXPECT_FALSE(out.result.failed) << out.result.error;
    return unpack(out.out1, 27);
  };
  // The area of the mapped square is 4 * det A, its centroid radius 2: the r-block of the mass
  // sums to rho c_n r A with c_n twice the stored pi for n = 0 and the stored pi otherwise.
  const double area = 4 * (0.6 * 0.8 - 0.1 * -0.05);
  for (int harmonic : {0, 2}) {
    const auto M = call(2, harmonic);
    double total = 0;
    for (int i = 0; i < 27; i += 3)
      for (int j = 0; j < 27; j += 3) total += M[i + 27 * j];
    const double c = harmonic == 0 ? 2 * 3.14159265358979 : 3.14159265358979;
    EXPECT_NEAR(total, 2 * c * 2 * area, 1e-12);
  }
  const auto K0 = call(1, 0);
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 9; ++j) {
      EXPECT_EQ(K0[3 * i + 27 * (3 * j + 1)], 0);     // u_r with u_t
      EXPECT_EQ(K0[3 * i + 2 + 27 * (3 * j + 1)], 0); // u_z with u_t
    }
  auto field = [&](double ur, double ut_per_r, double uz) {
    std::vector<double> u(27);
    for (int m = 0; m < 9; ++m) u[3 * m] = ur, u[3 * m + 1] = ut_per_r * X[m], u[3 * m + 2] = uz;
    return u;
  };
  const double scale = max_abs(K0);
  // n = 0: axial translation and rotation about the axis; n = 1: a translation across the axis
  // (u_r = cos t, u_t = -sin t).
  EXPECT_LT(max_abs(multiply(K0, field(0, 0, 1))), 1e-12 * scale);
  EXPECT_LT(max_abs(multiply(K0, field(0, 1, 0))), 1e-12 * scale);
  EXPECT_GT(max_abs(multiply(K0, field(1, 0, 0))), 1e-3 * scale);
  const auto K1 = call(1, 1);
  std::vector<double> across(27);
  for (int m = 0; m < 9; ++m) across[3 * m] = 1, across[3 * m + 1] = -1;
  EXPECT_LT(max_abs(multiply(K1, across)), 1e-12 * max_abs(K1));
  for (int i = 0; i < 27; ++i)
    for (int j = 0; j < 27; ++j) EXPECT_EQ(K1[i + 27 * j], K1[j + 27 * i]);
}

} // namespace
