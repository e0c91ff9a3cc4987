// The plate triangle "dktp": its derivative vectors against the rotation fields, the bending
// patch test, rigid modes and given constants through the host layer, mass, load, moments and
// the refusals of arrays too small.
#include "tests/host/velmat/plate_shell_fixture.h"

#include "velmat/elements/plate_shell/dkt.h"

#include <cmath>

namespace {

using namespace plate_shell_test;
namespace ps = velmat::plate_shell;

// Triangles as coords columns (x1 x2 x3 y1 y2 y3): the unit right triangle, a distorted one
// and the distorted one numbered clockwise.
const std::vector<double> right_triangle = {0, 1, 0, 0, 0, 1};
// Twice its signed area is 1.2 x 0.7 - 0.3 x (-0.3) = 0.93. The clockwise list swaps the second
// and third corners and gives -0.93.
const std::vector<double> distorted = {0.1, 1.3, 0.4, 0.2, -0.1, 0.9};
const std::vector<double> clockwise = {0.1, 0.4, 1.3, 0.2, 0.9, -0.1};

// Positive for counterclockwise corners and negative for clockwise ones. The load test relies on
// the sign; the energy and mass tests take the absolute value where they need an area.
double signed_double_area(const std::vector<double>& X) {
  return (X[1] - X[0]) * (X[5] - X[3]) - (X[2] - X[0]) * (X[4] - X[3]);
}

// The rotation fields beta_x, beta_y of the formulation over the nine DOFs, written from the
// quadratic functions of the corners and edge midpoints: the reference against which the
// derivative vectors are checked by finite differences.
void rotation_fields(const ps::DktGeometry& g, double xi, double eta, double Hx[9], double Hy[9]) {
  const double L = 1 - xi - eta;
  // N1 to N3 are 1 at their own corner and 0 at the other corners and the midpoints. N4, N5 and N6
  // belong to the midpoints of edges 2-3, 3-1 and 1-2; N4, for instance, is 1 at (0.5, 0.5).
  const double N1 = L * (2 * L - 1), N2 = xi * (2 * xi - 1), N3 = eta * (2 * eta - 1);
  const double N4 = 4 * xi * eta, N5 = 4 * eta * L, N6 = 4 * xi * L;
  double a[3], b[3], c[3], d[3], e[3];
  // Index k goes with N4, N5 and N6 in that order, and l2 is the squared length of that side. A
  // side of zero length would divide by zero.
  for (int k = 0; k < 3; ++k) {
    const double x = g.x[k], y = g.y[k], l2 = x * x + y * y;
    a[k] = -x / l2;
    b[k] = 0.75 * x * y / l2;
    c[k] = (0.25 * x * x - 0.5 * y * y) / l2;
    d[k] = -y / l2;
    e[k] = (0.25 * y * y - 0.5 * x * x) / l2;
  }
  // The DOFs run w, theta_x, theta_y corner by corner. A corner's entries use only the two sides
  // that meet there: sides 1 and 2 for the first corner, 2 and 0 for the second, 1 and 0 for the
  // third.
  const double hx[9] = {
      1.5 * (a[2] * N6 - a[1] * N5), b[1] * N5 + b[2] * N6, N1 - c[1] * N5 - c[2] * N6,
      1.5 * (a[0] * N4 - a[2] * N6), b[2] * N6 + b[0] * N4, N2 - c[2] * N6 - c[0] * N4,
      1.5 * (a[1] * N5 - a[0] * N4), b[0] * N4 + b[1] * N5, N3 - c[0] * N4 - c[1] * N5};
  const double hy[9] = {
      1.5 * (d[2] * N6 - d[1] * N5), -N1 + e[1] * N5 + e[2] * N6, -b[1] * N5 - b[2] * N6,
      1.5 * (d[0] * N4 - d[2] * N6), -N2 + e[2] * N6 + e[0] * N4, -b[2] * N6 - b[0] * N4,
      1.5 * (d[1] * N5 - d[0] * N4), -N3 + e[0] * N4 + e[1] * N5, -b[0] * N4 - b[1] * N5};
  std::copy(hx, hx + 9, Hx);
  std::copy(hy, hy + 9, Hy);
}

TEST(DktKernels, DerivativeVectorsAreThoseOfTheRotationFields) {
  // The fields are quadratic in xi and eta, so central differences have no truncation error.
  // Rounding of about 1e-16 / 1e-6 = 1e-10 stays far below the tolerance of 1e-7.
  const double step = 1e-6;
  // The three side midpoints, the centroid and one more interior point. Steps that leave the
  // triangle do no harm, since the fields are polynomials.
  const double points[][2] = {{0.5, 0}, {0.5, 0.5}, {0, 0.5}, {1.0 / 3, 1.0 / 3}, {0.2, 0.7}};
  for (const auto* X : {&right_triangle, &distorted}) {
    const ps::DktGeometry g = ps::dkt_geometry(X->data());
    for (const auto& p : points) {
      const ps::DktDerivatives H = ps::dkt_derivatives(g, p[0], p[1]);
      double xp[9], yp[9], xm[9], ym[9];
      for (int direction = 0; direction < 2; ++direction) {
        const double dx = direction == 0 ? step : 0, dy = direction == 1 ? step : 0;
        rotation_fields(g, p[0] + dx, p[1] + dy, xp, yp);
        rotation_fields(g, p[0] - dx, p[1] - dy, xm, ym);
        const double* hx = direction == 0 ? H.Hx_xi : H.Hx_eta;
        const double* hy = direction == 0 ? H.Hy_xi : H.Hy_eta;
        for (int a = 0; a < 9; ++a) {
          EXPECT_NEAR(hx[a], (xp[a] - xm[a]) / (2 * step), 1e-7)
              << "Hx entry " << a << " direction " << direction << " at " << p[0] << "," << p[1];
          EXPECT_NEAR(hy[a], (yp[a] - ym[a]) / (2 * step), 1e-7)
              << "Hy entry " << a << " direction " << direction << " at " << p[0] << "," << p[1];
        }
      }
    }
    // At the corners the fields are the nodal rotations: beta_x = theta_y, beta_y = -theta_x.
    const double corners[3][2] = {{0, 0}, {1, 0}, {0, 1}};
    // The midpoint functions vanish at the corners, so this checks the reference itself. For n =
    // 1, at (1, 0), only Hx[5] = 1 and Hy[4] = -1 remain.
    for (int n = 0; n < 3; ++n) {
      double Hx[9], Hy[9];
      rotation_fields(g, corners[n][0], corners[n][1], Hx, Hy);
      for (int a = 0; a < 9; ++a) {
        EXPECT_NEAR(Hx[a], a == 3 * n + 2 ? 1 : 0, 1e-14);
        EXPECT_NEAR(Hy[a], a == 3 * n + 1 ? -1 : 0, 1e-14);
      }
    }
  }
}

// Nodal values of w = (a x^2 + 2 b xy + c y^2)/2 + a linear part, theta_x = dw/dy and
// theta_y = -dw/dx; its curvatures (-w_xx, -w_yy, -2 w_xy) are (-a, -c, -2b).
std::vector<double> quadratic_deflection(const std::vector<double>& X, double a, double b,
                                         double c) {
  std::vector<double> u(9);
  for (int n = 0; n < 3; ++n) {
    const double x = X[n], y = X[3 + n];
    u[3 * n] = 0.5 * (a * x * x + 2 * b * x * y + c * y * y) + 0.3 - 0.2 * x + 0.7 * y;
    // The slopes of the linear part, 0.7 and -0.2, have to appear in the rotations too. Otherwise
    // deflection and rotations would describe different fields and the curvatures would no longer
    // be constant.
    u[3 * n + 1] = b * x + c * y + 0.7;
    u[3 * n + 2] = -(a * x + b * y - 0.2);
  }
  return u;
}

TEST(DktKernels, ConstantCurvaturesAreReproducedEverywhere) {
  const double a = 0.8, b = -0.35, c = 1.9;
  // The clockwise triangle is included because the curvatures must not depend on the numbering,
  // although the signed area does.
  for (const auto* X : {&right_triangle, &distorted, &clockwise}) {
    const ps::DktGeometry g = ps::dkt_geometry(X->data());
    const auto u = quadratic_deflection(*X, a, b, c);
    const double expected[3] = {-a, -c, -2 * b};
    for (const auto& p : {std::array<double, 2>{0.5, 0}, {0.5, 0.5}, {0, 0.5}, {0.1, 0.15}}) {
      double B[27];
      ps::dkt_curvature(g, p[0], p[1], B);
      for (int i = 0; i < 3; ++i) {
        double k = 0;
        // B holds three rows of nine, and its product with the DOFs still carries a factor of
        // twice the area, which the division by two_area removes.
        for (int m = 0; m < 9; ++m) k += B[9 * i + m] * u[m];
        EXPECT_NEAR(k / g.two_area, expected[i], 1e-12) << "curvature " << i;
      }
    }
  }
}

PlateShellInput dkt(int kind, const std::vector<double>& X) {
  PlateShellInput in;
  in.kind = kind;
  in.coords = X;
  in.rows = 3;
  in.coords.resize(6);
  return in;
}

TEST(DktElement, StiffnessHasTheThreeRigidModesAndTheEnergyOfConstantCurvatures) {
  for (const auto* X : {&right_triangle, &distorted}) {
    PlateShellInput in = dkt(1, *X);
    // The third to fifth entries are modulus, Poisson ratio and thickness. The expected Db below
    // repeats them as 210, 0.3 and 0.2 cubed = 0.008, so both places have to change together.
    in.props = {1, 1, 210, 0.3, 0.2};
    // The element returns one triangle of the symmetric matrix, 45 values; unpacking gives the
    // full 9 x 9 = 81 that the products need.
    const auto K = unpack(plate_shell_values(in), 9);
    ASSERT_EQ(K.size(), 81u);
    // A zero matrix would pass the rigid mode checks below, so a positive first diagonal entry is
    // required first.
    EXPECT_GT(K[0], 0);
    const double scale = max_abs(K);
    std::vector<double> translation(9, 0), tilt_x(9, 0), tilt_y(9, 0);
    // A tilt needs matching rotations to be free of strain: w = x goes with theta_y = -1 and w = y
    // with theta_x = 1, following theta_y = -dw/dx and theta_x = dw/dy.
    for (int n = 0; n < 3; ++n) {
      translation[3 * n] = 1;
      tilt_x[3 * n] = (*X)[n], tilt_x[3 * n + 2] = -1;    // w = x
      tilt_y[3 * n] = (*X)[3 + n], tilt_y[3 * n + 1] = 1; // w = y
    }
    for (const auto& mode : {translation, tilt_x, tilt_y})
      EXPECT_LT(max_abs(multiply(K, mode)), 1e-13 * scale);
    // Energy of a constant curvature field: the area times k^T D k.
    const double a = 0.8, b = -0.35, c = 1.9, nu = 0.3;
    const double Db = 210 * 0.008 / (12 * (1 - nu * nu));
    const double k[3] = {-a, -c, -2 * b};
    const double density =
        Db * (k[0] * k[0] + 2 * nu * k[0] * k[1] + k[1] * k[1] + (1 - nu) / 2 * k[2] * k[2]);
    // The deflection has constant curvatures that the element reproduces exactly, so u^T K u must
    // equal the area times the density up to rounding.
    const auto u = quadratic_deflection(*X, a, b, c);
    EXPECT_NEAR(dot(u, multiply(K, u)), std::fabs(signed_double_area(*X)) / 2 * density,
                1e-12 * scale);
  }
}

TEST(DktElement, GivenConstantsUseTheFullSymmetricMatrix) {
  // The unit right triangle (2A = 1) with Db/(6 2A) = 1 and nu = 0 is the given (1, 0, 1, 0,
  // 0, 0.5); E = 72, h = 1 gives Db = 6.
  PlateShellInput given = dkt(1, right_triangle);
  // The value 3 makes the element take the six constants from props(3:8), in the order D11, D12,
  // D22, D13, D23, D33.
  given.params = {3};
  given.props = {1, 1, 1, 0, 1, 0, 0, 0.5};
  PlateShellInput iso = dkt(1, right_triangle);
  // Db = 72 x 1 / 12 = 6 and 2A = 1, so the isotropic factor Db / (6 x 2A) is 1 and both inputs
  // must give the same matrix.
  iso.props = {1, 1, 72, 0, 1};
  const auto Kg = plate_shell_values(given), Ki = plate_shell_values(iso);
  ASSERT_EQ(Kg.size(), Ki.size());
  for (std::size_t k = 0; k < Kg.size(); ++k) EXPECT_NEAR(Kg[k], Ki[k], 1e-12) << k;

  // With couplings D13, D23 the energy of constant curvatures k is 3 (2A)^2 k^T D k.
  const double D[6] = {2, 0.4, 1.5, 0.3, -0.2, 0.7};
  // The distorted triangle has 2A = 0.93, so a wrong power of the area shows up here; on the unit
  // triangle every power is 1.
  PlateShellInput coupled = dkt(1, distorted);
  coupled.params = {3};
  coupled.props = {1, 1, D[0], D[1], D[2], D[3], D[4], D[5]};
  const auto K = unpack(plate_shell_values(coupled), 9);
  const double a = 0.8, b = -0.35, c = 1.9;
  const double k[3] = {-a, -c, -2 * b};
  // The off-diagonal constants count twice in the quadratic form because the matrix is symmetric.
  const double kDk = D[0] * k[0] * k[0] + D[2] * k[1] * k[1] + D[5] * k[2] * k[2] +
                     2 * (D[1] * k[0] * k[1] + D[3] * k[0] * k[2] + D[4] * k[1] * k[2]);
  const double two_area = signed_double_area(distorted);
  const auto u = quadratic_deflection(distorted, a, b, c);
  // The given constants enter without the division by 6 x 2A, which leaves the factor 3 (2A)^2.
  // Here it is 3 x 0.8649 = 2.5947.
  EXPECT_NEAR(dot(u, multiply(K, u)), 3 * two_area * two_area * kDk, 1e-12 * max_abs(K));
}

TEST(DktElement, MassSumsToTheAreaAndIntegratesLinearDeflectionsExactly) {
  for (const auto* X : {&right_triangle, &distorted, &clockwise}) {
    PlateShellInput in = dkt(2, *X);
    // The mass uses the first two entries, 4 x 0.25 = 1; the 0.1 at the end does not enter it.
    in.props = {4, 0.25, 200, 0.3, 0.1}; // density times thickness is 1
    const auto M = unpack(plate_shell_values(in), 9);
    const double area = std::fabs(signed_double_area(*X)) / 2;
    double sum = 0;
    // Steps of three pick the entries that couple deflections only, so the sum is the mass of a
    // unit translation.
    for (int i = 0; i < 9; i += 3)
      for (int j = 0; j < 9; j += 3) sum += M[i + 9 * j];
    EXPECT_NEAR(sum, area, 1e-6 * area);
    // w = 1 + 2x + 3y: theta_x = 3, theta_y = -2; the midpoint rule is exact for w^2.
    std::vector<double> u(9);
    double exact = 0;
    for (int n = 0; n < 3; ++n) {
      const double x = (*X)[n], y = (*X)[3 + n];
      u[3 * n] = 1 + 2 * x + 3 * y, u[3 * n + 1] = 3, u[3 * n + 2] = -2;
      // Corner n and the next one bound a side, and w is taken at its midpoint. On the unit right
      // triangle the values are 2, 3.5 and 2.5, so the integral is 0.5 / 3 x (4 + 12.25 + 6.25) =
      // 3.75.
      const int m = (n + 1) % 3;
      const double w = 1 + (x + (*X)[m]) + 1.5 * (y + (*X)[3 + m]);
      exact += area / 3 * w * w;
    }
    EXPECT_NEAR(dot(u, multiply(M, u)), exact, 2e-6 * exact);
    // Given constants: the factor is the density alone.
    in.params = {3};
    // Two entries are enough for this call. The factor becomes 4 instead of 4 x 0.25 = 1, hence
    // four times the earlier matrix.
    in.props = {4, 0.25};
    const auto M3 = unpack(plate_shell_values(in), 9);
    for (std::size_t k = 0; k < M.size(); ++k) EXPECT_NEAR(M3[k], 4 * M[k], 1e-12);
  }
}

TEST(DktElement, LoadFollowsTheSignedArea) {
  struct Case {
    const std::vector<double>* X;
    std::vector<double> p;
  };
  // The unequal pressures 1, 2, 3 show that a corner's load comes from its own pressure, with no
  // mixing between corners.
  for (const Case& c : {Case{&distorted, {2, 2, 2}}, Case{&clockwise, {2, 2, 2}},
                        Case{&right_triangle, {1, 2, 3}}}) {
    PlateShellInput in = dkt(100, *c.X);
    in.input6 = {0};
    in.input7 = c.p;
    const auto F = plate_shell_values(in);
    ASSERT_EQ(F.size(), 9u);
    // A third of the signed area per corner: for the distorted triangle 0.93 / 6 = 0.155, so a
    // pressure of 2 gives 0.31, and -0.31 when numbered clockwise.
    const double share = signed_double_area(*c.X) / 6;
    for (int n = 0; n < 3; ++n) {
      EXPECT_NEAR(F[3 * n], share * c.p[n], 1e-15);
      EXPECT_EQ(F[3 * n + 1], 0);
      EXPECT_EQ(F[3 * n + 2], 0);
    }
  }
  // A clockwise element reverses the load.
  PlateShellInput in = dkt(100, clockwise);
  in.input6 = {0};
  in.input7 = {1, 1, 1};
  EXPECT_LT(plate_shell_values(in)[0], 0);
}

TEST(DktElement, MomentsOfConstantCurvatures) {
  const double a = 0.8, b = -0.35, c = 1.9, E = 210, nu = 0.25, h = 0.2;
  // With these values Db = 1.68 / 11.25 = 0.14933, and the expected moments are about -0.1904,
  // -0.3136 and -0.0392.
  const double Db = E * h * h * h / (12 * (1 - nu * nu));
  // Unlike the load, the moments keep their sign when the numbering is reversed.
  for (const auto* X : {&distorted, &clockwise}) {
    PlateShellInput in = dkt(200, *X);
    in.length = 3;
    in.props = {1, 1, E, nu, h};
    in.params = {3}; // not read by the moments
    in.input6 = {0};
    in.input7 = quadratic_deflection(*X, a, b, c);
    const auto m = plate_shell_values(in);
    ASSERT_EQ(m.size(), 3u);
    EXPECT_NEAR(m[0], Db * (-a - nu * c), 1e-12);
    EXPECT_NEAR(m[1], Db * (-nu * a - c), 1e-12);
    // The third moment carries a minus sign in front of the twisting stiffness times the curvature
    // -2b = 0.7.
    EXPECT_NEAR(m[2], -(1 - nu) / 2 * Db * (-2 * b), 1e-12);
  }
}

TEST(DktElement, BothMatricesAndScaledStiffness) {
  // Kind 0 with two outputs returns stiffness and mass together, each as 9 x 10 / 2 = 45 packed
  // values, and the lengths are written back to point.
  PlateShellInput in = dkt(0, distorted);
  in.nlhs = 2;
  in.props = {3, 2, 200, 0.3, 0.1};
  const auto both = run_plate_shell(in);
  ASSERT_FALSE(both.result.failed) << both.result.error;
  EXPECT_EQ(both.point[0], 45);
  EXPECT_EQ(both.point[1], 45);
  EXPECT_EQ(both.integ[4], 0);
  in.nlhs = 1;
  in.kind = 1;
  // The comparison is exact: asking for one matrix has to give the same bits as asking for both.
  EXPECT_EQ(both.out1, plate_shell_values(in));
  in.kind = 2;
  EXPECT_EQ(both.out2, plate_shell_values(in));
  in.kind = 4;
  in.length = 45; // the scaled stiffness is sized by the caller
  const auto scaled = plate_shell_values(in);
  // The expected factor 2 equals the second props entry set above.
  for (std::size_t k = 0; k < scaled.size(); ++k) EXPECT_EQ(scaled[k], 2 * both.out1[k]);
}

TEST(DktElement, RefusesArraysTooSmallBeforeWritingAnything) {
  std::vector<Refusal> cases;
  {
    PlateShellInput in = dkt(1, distorted);
    // Eight values in four rows: the columns are complete, but the triangle has only three nodes.
    in.coords = {0, 1, 1, 0, 0, 0, 1, 1};
    in.rows = 4;
    cases.push_back({"four rows of coords", in, "dktp needs coords with one row per node"});
  }
  {
    PlateShellInput in = dkt(1, distorted);
    in.props = {1, 1, 200, 0.3};
    cases.push_back({"no thickness", in, "stiffness (bending data) reads props(3:5)"});
  }
  {
    PlateShellInput in = dkt(0, distorted);
    in.params = {3};
    // Two leading entries and three constants make five, while the six given constants reach up to
    // entry 8.
    in.props = {1, 1, 1, 0, 1};
    cases.push_back({"five given constants", in, "reads props(3:8)"});
  }
  {
    PlateShellInput in = dkt(2, distorted);
    in.props = {1};
    cases.push_back({"no thickness for the mass", in, "mass (density and thickness)"});
  }
  {
    PlateShellInput in = dkt(100, distorted);
    in.input6 = {0};
    in.input7 = {1, 1};
    cases.push_back({"two pressures", in, "load (nodal pressures) reads input 7(1:3)"});
  }
  {
    // The length is left unset on purpose. The next case sets it to 3, so that its missing ninth
    // DOF value is what gets refused.
    PlateShellInput in = dkt(200, distorted);
    in.input6 = {0};
    in.input7 = std::vector<double>(9, 0.1);
    cases.push_back({"no length for the moments", in, "writes 3 values, but output 1 has 0"});
  }
  {
    PlateShellInput in = dkt(200, distorted);
    in.length = 3;
    in.input6 = {0};
    in.input7 = std::vector<double>(8, 0.1);
    cases.push_back({"eight DOF values", in, "moments (DOF values) reads input 7(1:9)"});
  }
  expect_refusals(cases);
}

} // namespace
