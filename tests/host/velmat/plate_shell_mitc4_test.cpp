// The shell "mitc4" and "mitcinit": the shape table, nodal frames and their notices, output
// sizes, rigid modes in the five- and six-DOF forms, the drilling terms, the assumed-shear
// switch, the load in each mode and the refusals of inputs too small or absent.
#include "tests/host/velmat/plate_shell_fixture.h"

#include "velmat/elements/plate_shell/mitc4.h"

#include <cmath>

namespace {

using namespace plate_shell_test;
namespace ps = velmat::plate_shell;

std::vector<double> shape_table() {
  auto name = mexhost::make_string("mitcinit");
  auto result = mexhost::call(mexFunction, 1, {name.get()}, "velmat");
  EXPECT_FALSE(result.failed) << result.error;
  EXPECT_EQ(mxGetM(result.out(0)), 96u);
  EXPECT_EQ(mxGetN(result.out(0)), 1u);
  return mexhost::values(result.out(0));
}

// Coordinates column by column of a flat distorted quadrilateral in z = 0, and of a warped one.
const std::vector<double> flat = {0, 2, 2.2, -0.1, 0, 0.1, 1.5, 1.2, 0, 0, 0, 0};
const std::vector<double> warped = {0, 2, 2.2, -0.1, 0, 0.1, 1.5, 1.2, 0.1, -0.2, 0.3, 0.05};
const std::vector<double> up = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
// Directors of the warped element: tilted, one of them not of unit length.
const std::vector<double> tilted = {0.1, -0.1, 1, 0, 0.2, 0.98, -0.15, 0, 0.99, 0.05, 0.1, 1.2};
const double E = 1000, nu = 0.3;

PlateShellInput shell(int kind, int mode, const std::vector<double>& X,
                      const std::vector<double>& directors) {
  PlateShellInput in;
  in.name = "mitc4";
  in.kind = kind;
  in.coords = X;
  in.rows = 4;
  in.props = {1, 1, E, nu, 0.1, 0.12, 0.11, 0.09};
  in.params = {0, 0, mode};
  in.n = mode == 5 ? 20 : 24;
  in.input8 = shape_table();
  in.input9 = directors;
  in.inputs = 9;
  return in;
}

TEST(Mitcinit, TableOfTheBilinearSquare) {
  const auto t = shape_table();
  const double first[4] = {0.622008467928, 0.166666666667, 0.0446581987385, 0.166666666667};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(t[k], first[k], 5e-13);
    EXPECT_EQ(t[16 + k], k < 2 ? 0.5 : 0.0);
  }
  const double corner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  const double g = 1 / std::sqrt(3.0);
  const double at[8][2] = {{-g, -g}, {g, -g}, {g, g}, {-g, g}, {0, -1}, {0, 1}, {-1, 0}, {1, 0}};
  for (int p = 0; p < 8; ++p) {
    const double* N = t.data() + 4 * p;
    const double* dN = t.data() + 32 + 8 * p;
    double sum = 0, r = 0, s = 0, dr[2] = {0, 0}, ds[2] = {0, 0};
    for (int k = 0; k < 4; ++k) {
      sum += N[k];
      r += N[k] * corner[k][0];
      s += N[k] * corner[k][1];
      for (int d = 0; d < 2; ++d) {
        dr[d] += dN[2 * k + d] * corner[k][0];
        ds[d] += dN[2 * k + d] * corner[k][1];
      }
    }
    EXPECT_NEAR(sum, 1, 1e-15) << p;
    EXPECT_NEAR(r, at[p][0], 1e-15) << p;
    EXPECT_NEAR(s, at[p][1], 1e-15) << p;
    EXPECT_NEAR(dr[0], 1, 1e-15);
    EXPECT_NEAR(dr[1], 0, 1e-15);
    EXPECT_NEAR(ds[0], 0, 1e-15);
    EXPECT_NEAR(ds[1], 1, 1e-15);
  }
}

TEST(Mitc4Frames, PreferredAxesAndTheirReplacement) {
  struct Case {
    std::vector<double> V3;
    int selector;
    double V1[3], V2[3];
  };
  const Case cases[] = {
      {{0, 0, 1}, 0, {0, 1, 0}, {-1, 0, 0}},  // flat element, x axis
      {{0, 0, 1}, -7, {0, 1, 0}, {-1, 0, 0}}, // below -3: the x axis
      {{1, 0, 0}, 0, {0, 0, 1}, {0, -1, 0}},  // parallel to x: y is used
      {{0, 0, 1}, -3, {0, 1, 0}, {-1, 0, 0}}, // parallel to z: x is used
      {{0, 0, 1}, -2, {-1, 0, 0}, {0, -1, 0}},
  };
  for (const Case& c : cases) {
    std::vector<double> directors;
    for (int k = 0; k < 4; ++k) directors.insert(directors.end(), c.V3.begin(), c.V3.end());
    ps::NodalFrames f;
    ASSERT_EQ(ps::nodal_frames(directors.data(), c.selector, false, f), -1);
    for (int k = 0; k < 4; ++k)
      for (int d = 0; d < 3; ++d) {
        EXPECT_NEAR(f.V1[k][d], c.V1[d], 1e-15) << "selector " << c.selector;
        EXPECT_NEAR(f.V2[k][d], c.V2[d], 1e-15) << "selector " << c.selector;
      }
  }
  // A zero director fits no axis: the search ends at that node instead of going round.
  std::vector<double> directors = up;
  directors[6] = directors[7] = directors[8] = 0;
  ps::NodalFrames f;
  EXPECT_EQ(ps::nodal_frames(directors.data(), 0, false, f), 2);
}

TEST(Mitc4Frames, ParallelDirectorPrintsBothNoticesOnce) {
  std::vector<double> directors = up;
  directors[3] = 1, directors[5] = 0; // node 2 along x
  PlateShellInput in = shell(1, 5, flat, directors);
  const auto out = run_plate_shell(in);
  ASSERT_FALSE(out.result.failed) << out.result.error;
  EXPECT_EQ(out.result.printed, "attention direction parallele normale nouvel axe privilegie e_");
}

TEST(Mitc4Element, OutputSizesOfEachMode) {
  for (const int mode : {5, 6, 7, 0}) {
    const auto K = plate_shell_values(shell(1, mode, warped, tilted));
    EXPECT_EQ(K.size(), mode == 5 ? 210u : 300u) << mode;
    PlateShellInput load = shell(100, mode, warped, tilted);
    load.input7 = std::vector<double>(20, 1.0);
    EXPECT_EQ(plate_shell_values(load).size(), mode == 5 ? 20u : 24u) << mode;
  }
}

// Nodal values of the rigid motion t + theta x X: translations at each node, then the director
// increments theta x V3 as (alpha, beta) = (V1, V2).(theta x V3), or as phi itself.
std::vector<double> rigid_motion(const std::vector<double>& X, const std::vector<double>& V3,
                                 const double t[3], const double th[3], bool global) {
  ps::NodalFrames f;
  ps::nodal_frames(V3.data(), 0, false, f);
  const int per = global ? 6 : 5;
  std::vector<double> u(4 * per);
  for (int k = 0; k < 4; ++k) {
    const double x[3] = {X[k], X[4 + k], X[8 + k]};
    const double* v = V3.data() + 3 * k;
    const double rx[3] = {th[1] * x[2] - th[2] * x[1], th[2] * x[0] - th[0] * x[2],
                          th[0] * x[1] - th[1] * x[0]};
    const double phi[3] = {th[1] * v[2] - th[2] * v[1], th[2] * v[0] - th[0] * v[2],
                           th[0] * v[1] - th[1] * v[0]};
    for (int c = 0; c < 3; ++c) u[per * k + c] = t[c] + rx[c];
    if (global) {
      for (int c = 0; c < 3; ++c) u[6 * k + 3 + c] = phi[c];
    } else {
      u[5 * k + 3] = f.V1[k][0] * phi[0] + f.V1[k][1] * phi[1] + f.V1[k][2] * phi[2];
      u[5 * k + 4] = f.V2[k][0] * phi[0] + f.V2[k][1] * phi[1] + f.V2[k][2] * phi[2];
    }
  }
  return u;
}

TEST(Mitc4Element, RigidMotionsHaveNoEnergyInTheFiveAndGlobalSixDofForms) {
  const double none[3] = {0, 0, 0};
  const double t[3] = {0.3, -0.2, 0.5}, th[3] = {0.02, -0.05, 0.03};
  for (const int mode : {5, 6}) {
    const bool global = mode != 5;
    const int n = global ? 24 : 20;
    const auto K = unpack(plate_shell_values(shell(1, mode, warped, tilted)), n);
    const double scale = max_abs(K);
    for (int c = 0; c < 3; ++c) {
      double e[3] = {0, 0, 0};
      e[c] = 1;
      EXPECT_LT(max_abs(multiply(K, rigid_motion(warped, tilted, e, none, global))), 1e-10 * scale)
          << "translation " << c << " mode " << mode;
      EXPECT_LT(max_abs(multiply(K, rigid_motion(warped, tilted, none, e, global))), 1e-10 * scale)
          << "rotation " << c << " mode " << mode;
    }
    const auto u = rigid_motion(warped, tilted, t, th, global);
    // One deflection more: its energy is that of the deflection alone, K(3,3) 0.01^2.
    std::vector<double> bent = u;
    bent[2] += 0.01;
    EXPECT_GT(K[2 + n * 2], 0);
    EXPECT_NEAR(dot(bent, multiply(K, bent)), 1e-4 * K[2 + n * 2], 1e-9 * scale);
  }
}

TEST(Mitc4Element, GlobalFormPenalisesTheDirectorComponentOnly) {
  // phi along the director of node 3 meets the penalty 100000 E; phi across it the shell.
  const auto K = unpack(plate_shell_values(shell(1, 6, flat, up)), 24);
  const int z = 6 * 2 + 5;
  EXPECT_NEAR(K[z + 24 * z], 100000 * E, 1e-9 * 100000 * E);
  const auto K5 = unpack(plate_shell_values(shell(1, 5, flat, up)), 20);
  // V1 = (0, 1, 0), V2 = (-1, 0, 0): phi_y is alpha, phi_x is -beta.
  const int a5 = 5 * 2 + 3, b5 = 5 * 2 + 4, x6 = 6 * 2 + 3, y6 = 6 * 2 + 4;
  EXPECT_NEAR(K[y6 + 24 * y6], K5[a5 + 20 * a5], 1e-12 * K5[a5 + 20 * a5]);
  EXPECT_NEAR(K[x6 + 24 * x6], K5[b5 + 20 * b5], 1e-12 * K5[b5 + 20 * b5]);
  EXPECT_NEAR(K[x6 + 24 * y6], -K5[a5 + 20 * b5], 1e-12 * K5[a5 + 20 * a5]);
}

TEST(Mitc4Element, DrillingTermsOfOutputMode7) {
  const auto K = unpack(plate_shell_values(shell(1, 7, flat, up)), 24);
  const auto K5 = unpack(plate_shell_values(shell(1, 5, flat, up)), 20);
  const double* x = flat.data();
  const double* y = flat.data() + 4;
  double area = 0;
  for (int i = 0; i < 4; ++i) area += (x[i] * y[(i + 1) % 4] - x[(i + 1) % 4] * y[i]) / 2;
  const double h[4] = {0.1, 0.12, 0.11, 0.09};
  for (int n = 0; n < 4; ++n) {
    const int phi = 6 * n + 5;
    EXPECT_NEAR(K[phi + 24 * phi], 100 * E * area * h[n], 1e-13 * E * area);
    // The w, alpha, beta entries are the 20-DOF ones, untouched by the drilling terms.
    for (int m = 0; m < 4; ++m)
      for (int i = 2; i < 5; ++i)
        for (int j = 2; j < 5; ++j)
          EXPECT_EQ(K[6 * n + i + 24 * (6 * m + j)], K5[5 * n + i + 20 * (5 * m + j)]);
  }
  // A rigid rotation in the plane, phi_n = theta, adds no energy.
  const double theta = 0.01;
  std::vector<double> u(24, 0.0);
  for (int n = 0; n < 4; ++n) {
    u[6 * n] = -theta * y[n];
    u[6 * n + 1] = theta * x[n];
    u[6 * n + 5] = theta;
  }
  EXPECT_LT(max_abs(multiply(K, u)), 1e-12 * max_abs(K));
  u[5] += theta; // a drilling rotation of node 1 alone is resisted
  EXPECT_GT(dot(u, multiply(K, u)), 50 * E * area * h[0] * theta * theta);
}

TEST(Mitc4Element, DrillingTermsDoNotDependOnTheNodeOrder) {
  // Numbered clockwise (nodes 1, 4, 3, 2), the element is the same one: its mode 7 matrix is
  // the counter-clockwise one renumbered, drilling stiffness positive.
  const int order[4] = {0, 3, 2, 1};
  std::vector<double> X(12), h(4);
  const double thickness[4] = {0.1, 0.12, 0.11, 0.09};
  for (int k = 0; k < 4; ++k) {
    for (int c = 0; c < 3; ++c) X[k + 4 * c] = flat[order[k] + 4 * c];
    h[k] = thickness[order[k]];
  }
  PlateShellInput in = shell(1, 7, X, up);
  for (int k = 0; k < 4; ++k) in.props[4 + k] = h[k];
  const auto Kc = unpack(plate_shell_values(in), 24);
  const auto K = unpack(plate_shell_values(shell(1, 7, flat, up)), 24);
  // V1 = (0, 1, 0) and V2 = (-1, 0, 0) at every node in both numberings, so every DOF keeps its
  // meaning; only the nodes are renumbered.
  double diff = 0;
  for (int m = 0; m < 4; ++m)
    for (int n = 0; n < 4; ++n)
      for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
          diff = std::max(diff, std::fabs(Kc[6 * m + i + 24 * (6 * n + j)] -
                                          K[6 * order[m] + i + 24 * (6 * order[n] + j)]));
  EXPECT_LT(diff, 1e-12 * max_abs(K));
  EXPECT_GT(Kc[5 + 24 * 5], 0);
}

TEST(Mitc4Element, Switch10TakesTheTransverseShearAtThePointsThemselves) {
  // Moving the tying-point entries of the table changes the assumed shear only.
  for (const std::int32_t formulation : {10, 0}) {
    PlateShellInput in = shell(1, 5, warped, tilted);
    in.params[0] = formulation;
    const auto K = plate_shell_values(in);
    for (int k = 16; k < 32; ++k) in.input8[k] *= 1.1;
    for (int k = 64; k < 96; ++k) in.input8[k] *= 0.9;
    const auto moved = plate_shell_values(in);
    ASSERT_EQ(K.size(), moved.size());
    double change = 0;
    for (std::size_t k = 0; k < K.size(); ++k)
      change = std::max(change, std::fabs(K[k] - moved[k]));
    if (formulation == 10)
      EXPECT_EQ(change, 0);
    else
      EXPECT_GT(change, 1e-6 * max_abs(K));
  }
}

TEST(Mitc4Element, LoadInEachMode) {
  const double q = 3;
  PlateShellInput in = shell(100, 5, flat, up);
  in.input7 = {};
  for (int k = 0; k < 4; ++k) in.input7.insert(in.input7.end(), {0, 0, q, 0.2, -0.4});
  const auto F5 = plate_shell_values(in);
  const double* x = flat.data();
  const double* y = flat.data() + 4;
  double area = 0;
  for (int i = 0; i < 4; ++i) area += (x[i] * y[(i + 1) % 4] - x[(i + 1) % 4] * y[i]) / 2;
  double w = 0, alpha = 0, beta = 0;
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(F5[5 * k], 0);
    w += F5[5 * k + 2], alpha += F5[5 * k + 3], beta += F5[5 * k + 4];
  }
  EXPECT_NEAR(w, q * area, 1e-13);
  EXPECT_NEAR(alpha, 0.2 * area, 1e-13);
  EXPECT_NEAR(beta, -0.4 * area, 1e-13);
  // The six-DOF modes, 7 included, turn the director moment into a global vector
  // F_alpha V1 + F_beta V2 with V1 = (0, 1, 0), V2 = (-1, 0, 0).
  for (const int mode : {6, 7}) {
    in.params[2] = mode;
    in.n = 24;
    const auto F6 = plate_shell_values(in);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(F6[6 * k + 2], F5[5 * k + 2]);
      EXPECT_EQ(F6[6 * k + 3], -F5[5 * k + 4]);
      EXPECT_EQ(F6[6 * k + 4], F5[5 * k + 3]);
      EXPECT_EQ(F6[6 * k + 5], 0);
    }
  }
}

TEST(Mitc4Element, MassWritesNothingAndStressesAreNotImplemented) {
  PlateShellInput in = shell(2, 5, flat, up);
  const auto M = plate_shell_values(in);
  EXPECT_EQ(M.size(), 210u);
  EXPECT_EQ(max_abs(M), 0);
  in.kind = 200;
  in.length = 20;
  const auto out = run_plate_shell(in);
  EXPECT_TRUE(out.result.failed);
  EXPECT_EQ(out.result.error, "Error computing stresses : not implemented");
}

TEST(Mitc4Element, RefusesAbsentOrShortInputsBeforeWritingAnything) {
  std::vector<Refusal> cases;
  const auto base = shell(1, 5, flat, up);
  {
    PlateShellInput in = base;
    in.input8 = {}, in.input9 = {}, in.inputs = 7;
    cases.push_back({"no inputs 8 and 9", in, "reads inputs 8 (the shape table of mitcinit)"});
  }
  {
    PlateShellInput in = base;
    in.input9 = {}, in.inputs = 8;
    cases.push_back({"no input 9", in, "but the call has 8 inputs"});
  }
  {
    PlateShellInput in = base;
    in.input8.resize(95);
    cases.push_back({"short table", in, "reads input 8(1:96), but input 8 has 95 entries"});
  }
  {
    PlateShellInput in = base;
    in.input9.resize(11);
    cases.push_back({"short directors", in, "reads input 9(1:12), but input 9 has 11 entries"});
  }
  {
    PlateShellInput in = base;
    in.input9[3] = in.input9[4] = in.input9[5] = 0;
    cases.push_back(
        {"zero director", in,
         "no nodal frame can be built at node 2: its director in input 9, (0, 0, 0), is zero"});
  }
  {
    PlateShellInput in = base;
    in.n = 24;
    cases.push_back({"24 DOFs in mode 5", in, "in output mode 5 (integ(point(6)+10)) has 20"});
  }
  {
    PlateShellInput in = shell(100, 7, flat, up);
    in.n = 20;
    in.input7 = std::vector<double>(20, 1.0);
    cases.push_back(
        {"20 DOFs in mode 7", in, "has 24 degrees of freedom, but integ(point(6)+3) = 20"});
  }
  {
    PlateShellInput in = base;
    in.props.resize(7);
    cases.push_back({"three thicknesses", in, "reads props(3:8)"});
  }
  {
    PlateShellInput in = base;
    in.params = {0, 0};
    cases.push_back({"no output mode", in, "reads integ(8:10)"});
  }
  {
    PlateShellInput in = base;
    in.coords.resize(8);
    cases.push_back({"no z column", in, "mitc4 needs coords with one row per node (4 rows)"});
  }
  {
    PlateShellInput in = shell(100, 5, flat, up);
    in.input7 = std::vector<double>(19, 1.0);
    cases.push_back({"short densities", in, "load (five densities per node) reads input 7(1:20)"});
  }
  expect_refusals(cases);
}

} // namespace
