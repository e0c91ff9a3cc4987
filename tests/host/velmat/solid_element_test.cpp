// The six solids through the host layer (and their tables directly): rules and shape
// functions, rigid-body modes, energy of linear fields for both laws, mass totals, scaling and
// mirror order, loads and stresses.
#include "tests/host/velmat/solid_fixture.h"

#include "velmat/elements/families.h"
#include "velmat/elements/solid/solid_element.h"
#include "velmat/materials/elasticity.h"

#include <algorithm>

namespace {

using namespace solid_test;
namespace vs = velmat::solid;

// The description that the element table's row of `name` hands to the solid routines.
const vs::SolidElement& description(const std::string& name) {
  const velmat::elements::ElementRow* row = velmat::elements::find_element(name.c_str());
  if (!row || row->plane.family != &velmat::elements::solid_family)
    throw std::runtime_error("no such element");
  return *static_cast<const vs::SolidElement*>(row->plane.element);
}

double factorial(int k) {
  return k <= 1 ? 1 : k * factorial(k - 1);
}

// Exact integral of r^a s^b t^c over the reference element of `name`.
double monomial_integral(const std::string& name, int a, int b, int c) {
  if (name.rfind("hexa", 0) == 0) return 1.0 / ((a + 1) * (b + 1) * (c + 1));
  if (name.rfind("tetra", 0) == 0)
    return factorial(a) * factorial(b) * factorial(c) / factorial(a + b + c + 3);
  return factorial(a) * factorial(b) / factorial(a + b + 2) / (c + 1);
}

// Highest degree integrated exactly: total degree for simplices, per direction for the cube,
// (triangle total, t) for the wedges.
bool rule_is_exact_for(const std::string& name, int a, int b, int c) {
  if (name == "tetra4") return a + b + c <= 1;
  if (name == "tetra10") return a + b + c <= 5;
  if (name == "hexa8") return std::max({a, b, c}) <= 3;
  if (name == "hexa20") return std::max({a, b, c}) <= 5;
  if (name == "penta6") return a + b <= 2 && c <= 3;
  return a + b <= 5 && c <= 5; // penta15
}

TEST(SolidTables, RulesIntegrateExactlyAndShapeFunctionsAreComplete) {
  for (const SolidCase& c : solids()) {
    const vs::SolidElement& e = description(c.name);
    ASSERT_EQ(e.nodes, c.node_count()) << c.name;
    const auto ref = c.nodes();
    const int n = e.nodes;
    // Points in reference coordinates, recovered through the shape functions.
    std::vector<Vec3> x(e.points, Vec3{0, 0, 0});
    for (int k = 0; k < e.points; ++k) {
      double sum = 0;
      double grad_sum[3] = {0, 0, 0};
      double jac[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
      for (int m = 0; m < n; ++m) {
        const double N = e.N[k * n + m];
        sum += N;
        for (int d = 0; d < 3; ++d) {
          x[k][d] += N * ref[m][d];
          grad_sum[d] += e.dN[(k * n + m) * 3 + d];
          for (int f = 0; f < 3; ++f) jac[d][f] += e.dN[(k * n + m) * 3 + d] * ref[m][f];
        }
      }
      EXPECT_NEAR(sum, 1, 1e-14) << c.name << " point " << k;
      for (int d = 0; d < 3; ++d) {
        EXPECT_NEAR(grad_sum[d], 0, 1e-13) << c.name;
        for (int f = 0; f < 3; ++f) EXPECT_NEAR(jac[d][f], d == f, 1e-13) << c.name;
      }
    }
    // Derivatives at the nodes (stress points) reproduce the reference coordinates too.
    for (int j = 0; j < n; ++j)
      for (int d = 0; d < 3; ++d)
        for (int f = 0; f < 3; ++f) {
          double v = 0;
          for (int m = 0; m < n; ++m) v += e.node_dN[(j * n + m) * 3 + d] * ref[m][f];
          EXPECT_NEAR(v, d == f, 1e-13) << c.name << " node " << j;
        }
    for (int a = 0; a <= 5; ++a)
      for (int b = 0; b <= 5; ++b)
        for (int cc = 0; cc <= 5; ++cc) {
          if (!rule_is_exact_for(c.name, a, b, cc)) continue;
          double q = 0;
          for (int k = 0; k < e.points; ++k)
            q += e.weight[k] * std::pow(x[k][0], a) * std::pow(x[k][1], b) * std::pow(x[k][2], cc);
          // The stored weights of the fifth-degree rules carry about eight digits.
          EXPECT_NEAR(q, monomial_integral(c.name, a, b, cc), 2e-8)
              << c.name << " r^" << a << " s^" << b << " t^" << cc;
        }
  }
}

TEST(SolidTables, FaceRulesCoverTheirReferenceFaces) {
  for (const SolidCase& c : solids()) {
    const vs::SolidElement& e = description(c.name);
    ASSERT_EQ(e.faces, c.faces);
    EXPECT_EQ(e.pressure_offset, c.pressure_offset);
    for (int f = 0; f < e.faces; ++f) {
      const vs::FaceRule& r = *e.face_rule[f];
      double w = 0;
      for (int k = 0; k < r.points; ++k) {
        w += r.weight[k];
        double sum = 0, dr = 0, ds = 0;
        for (int m = 0; m < r.nodes; ++m) {
          sum += r.N[k * r.nodes + m];
          dr += r.dN[(k * r.nodes + m) * 2];
          ds += r.dN[(k * r.nodes + m) * 2 + 1];
        }
        EXPECT_NEAR(sum, 1, 1e-14);
        EXPECT_NEAR(dr, 0, 1e-13);
        EXPECT_NEAR(ds, 0, 1e-13);
      }
      EXPECT_NEAR(w, r.nodes == 3 || r.nodes == 6 ? 0.5 : 1.0, 1e-8) << c.name << " face " << f;
    }
  }
}

TEST(SolidTables, IsotropicElasticityVector) {
  double D[9];
  const double e_nu0[2] = {7, 0};
  velmat::elasticity::elasticity_vector(2, e_nu0, D);
  EXPECT_EQ(std::vector<double>(D, D + 9), (std::vector<double>{7, 0, 7, 0, 0, 7, 3.5, 3.5, 3.5}));
  const double given[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  velmat::elasticity::elasticity_vector(5, given, D);
  EXPECT_EQ(std::vector<double>(D, D + 9), std::vector<double>(given, given + 9));
}

// Rigid translations and rotations at the nodes.
std::vector<std::vector<double>> rigid_modes(const std::vector<double>& X, int n) {
  std::vector<std::vector<double>> modes;
  for (int d = 0; d < 3; ++d) {
    const double H[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    double t[3] = {0, 0, 0};
    t[d] = 1;
    modes.push_back(linear_field(X, n, H, t));
  }
  const double zero[3] = {0, 0, 0};
  const double Rz[3][3] = {{0, -1, 0}, {1, 0, 0}, {0, 0, 0}};
  const double Rx[3][3] = {{0, 0, 0}, {0, 0, -1}, {0, 1, 0}};
  const double Ry[3][3] = {{0, 0, 1}, {0, 0, 0}, {-1, 0, 0}};
  modes.push_back(linear_field(X, n, Rz, zero));
  modes.push_back(linear_field(X, n, Rx, zero));
  modes.push_back(linear_field(X, n, Ry, zero));
  return modes;
}

// Cholesky of K + s R R^T: succeeds with pivots well away from zero exactly when K is
// positive semi-definite with the rigid modes as its only null space.
double smallest_pivot_ratio(std::vector<double> A, const std::vector<std::vector<double>>& R,
                            int n) {
  double scale = 0;
  for (int i = 0; i < n; ++i) scale = std::max(scale, A[i + i * n]);
  for (const auto& r : R) {
    const double norm2 = dot(r, r);
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) A[i + j * n] += scale * r[i] * r[j] / norm2;
  }
  double smallest = 1e300;
  for (int j = 0; j < n; ++j) {
    double d = A[j + j * n];
    for (int k = 0; k < j; ++k) d -= A[j + k * n] * A[j + k * n];
    if (d <= 0) return d / scale;
    smallest = std::min(smallest, d / scale);
    const double l = std::sqrt(d);
    A[j + j * n] = l;
    for (int i = j + 1; i < n; ++i) {
      double v = A[i + j * n];
      for (int k = 0; k < j; ++k) v -= A[i + k * n] * A[j + k * n];
      A[i + j * n] = v / l;
    }
  }
  return smallest;
}

TEST(SolidStiffness, NullSpaceIsExactlyTheRigidBodyModes) {
  for (const SolidCase& c : solids()) {
    const int n = c.dofs();
    const auto X = geometry(c, 0.05);
    const auto K = unpack(element_values(c, 1, X), n);
    const double scale = max_abs(K);
    const auto modes = rigid_modes(X, c.node_count());
    for (std::size_t r = 0; r < modes.size(); ++r)
      EXPECT_LT(max_abs(multiply(K, modes[r])), 1e-12 * scale * max_abs(modes[r]))
          << c.name << " mode " << r;
    EXPECT_GT(smallest_pivot_ratio(K, modes, n), 1e-6) << c.name;
  }
}

TEST(SolidStiffness, LinearFieldEnergyFollowsTheLaw) {
  // Isotropic law (selector 2), the same material as nine constants, and a material whose
  // nine constants all differ, so that each constant must land in its own place.
  const std::vector<double> iso = isotropic_constants(200, 0.3);
  const std::vector<double> nine = {300, 40, 250, 35, 55, 280, 70, 60, 90};
  const double H[3][3] = {{1e-3, 4e-4, -2e-4}, {-3e-4, 2e-3, 5e-4}, {6e-4, -1e-4, -1.5e-3}};
  const double t[3] = {0.2, -0.1, 0.05};
  for (const SolidCase& c : solids()) {
    const int n = c.dofs();
    const auto X = geometry(c, 0.05);
    ElementInput in;
    in.density = 1;
    const auto M = element_values(c, 2, X, in);
    double volume = 0;
    for (int q = 0; q < n; q += 3)
      for (int p = 0; p < n; p += 3) volume += unpack(M, n)[p + q * n];

    const auto u = linear_field(X, c.node_count(), H, t);
    const auto strain = strain_of(H);
    in.elastic = {200, 0.3};
    const auto K_iso = element_values(c, 1, X, in);
    in.law = 7;
    in.elastic = iso;
    const auto K_nine_iso = element_values(c, 1, X, in);
    for (std::size_t k = 0; k < K_iso.size(); ++k)
      ASSERT_NEAR(K_nine_iso[k], K_iso[k], 1e-12 * max_abs(K_iso)) << c.name << " value " << k;

    for (const auto* D : {&iso, &nine}) {
      in.elastic = *D;
      const auto K = unpack(element_values(c, 1, X, in), n);
      const auto sigma = stress_of(*D, strain);
      double expected = 0;
      for (int k = 0; k < 6; ++k) expected += volume * sigma[k] * strain[k];
      EXPECT_NEAR(dot(u, multiply(K, u)), expected, 1e-10 * expected) << c.name;
    }
  }
}

TEST(SolidMass, DirectionBlocksSumToTheElementMass) {
  const double rho = 2.5;
  for (const SolidCase& c : solids()) {
    const int n = c.dofs();
    ElementInput in;
    in.density = rho;
    const auto M = unpack(element_values(c, 2, geometry(c, 0), in), n);
    const double mass = rho * c.volume * affine_det();
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b) {
        double sum = 0;
        for (int q = b; q < n; q += 3)
          for (int p = a; p < n; p += 3) sum += M[p + q * n];
        // tetra10 and penta15 integrate with weights stored to about eight digits.
        EXPECT_NEAR(sum, a == b ? mass : 0, 3e-8 * mass) << c.name << " block " << a << b;
      }
  }
}

TEST(SolidMass, ReferenceElementValues) {
  const SolidCase& tet = solids()[0];
  // On the reference corners the corner rule gives a quarter of the mass on each diagonal.
  std::vector<double> ref_coords = {0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const auto diag = element_values(tet, 2, ref_coords);
  for (int q = 0; q < 12; ++q)
    for (int p = 0; p <= q; ++p)
      EXPECT_DOUBLE_EQ(diag[p + q * (q + 1) / 2], p == q ? 1.0 / 24 : 0.0);

  const SolidCase& cube = solids()[1];
  std::vector<double> X(24);
  const auto nodes = cube.nodes();
  for (int k = 0; k < 8; ++k)
    for (int d = 0; d < 3; ++d) X[k + 8 * d] = nodes[k][d];
  const auto M = unpack(element_values(cube, 2, X), 24);
  EXPECT_NEAR(M[0], 1.0 / 27, 1e-15);
  EXPECT_NEAR(M[0 + 3 * 24], 1.0 / 54, 1e-15);   // x1, x2
  EXPECT_NEAR(M[0 + 18 * 24], 1.0 / 216, 1e-15); // x1, x7
}

// Node order of the same element seen in a mirror: the permutation of the reflection.
std::vector<int> mirror_permutation(const SolidCase& c) {
  std::vector<int> p(c.node_count());
  for (int m = 0; m < c.node_count(); ++m) p[m] = m;
  for (const auto& pair : c.mirror) std::swap(p[pair[0]], p[pair[1]]);
  return p;
}

TEST(SolidMatrices, ScaleWithTheGeometryAndReverseInMirrorOrder) {
  const double s = 2.5;
  for (const SolidCase& c : solids()) {
    const int n = c.dofs(), nodes = c.node_count();
    const auto X = geometry(c, 0.05);
    const auto K = element_values(c, 1, X), M = element_values(c, 2, X);
    const auto Ks = element_values(c, 1, geometry(c, 0.05, s));
    const auto Ms = element_values(c, 2, geometry(c, 0.05, s));
    for (std::size_t k = 0; k < K.size(); ++k) {
      ASSERT_NEAR(Ks[k], s * K[k], 1e-11 * max_abs(K) * s) << c.name;
      ASSERT_NEAR(Ms[k], s * s * s * M[k], 1e-11 * max_abs(M) * s * s * s) << c.name;
    }

    const auto p = mirror_permutation(c);
    std::vector<double> Xm(X.size());
    for (int m = 0; m < nodes; ++m)
      for (int d = 0; d < 3; ++d) Xm[m + d * nodes] = X[p[m] + d * nodes];
    const auto Km = unpack(element_values(c, 1, Xm), n), Mm = unpack(element_values(c, 2, Xm), n);
    const auto Kf = unpack(K, n), Mf = unpack(M, n);
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        const int pi = 3 * p[i / 3] + i % 3, pj = 3 * p[j / 3] + j % 3;
        ASSERT_NEAR(Km[i + j * n], -Kf[pi + pj * n], 1e-11 * max_abs(K)) << c.name;
        ASSERT_NEAR(Mm[i + j * n], -Mf[pi + pj * n], 1e-11 * max_abs(M)) << c.name;
      }
  }
}

// ---- loads

ElementInput load_input(const SolidCase& c) {
  ElementInput in;
  in.flags.assign(2 * c.faces, 0);
  in.input6.assign(c.pressure_offset + c.faces * c.face_slot, 0.0);
  in.input7.assign(c.dofs(), 0.0);
  return in;
}

Vec3 resultant(const std::vector<double>& f) {
  Vec3 r = {0, 0, 0};
  for (std::size_t k = 0; k < f.size(); ++k) r[k % 3] += f[k];
  return r;
}

TEST(SolidTables, FifthDegreeRulesUseTheirStoredWeights) {
  // On the reference element (det = 1, rho = 1) a direction block of the mass sums to the sum
  // of the volume weights, and a unit pressure on a triangular face of tetra10 or penta15 to
  // the sum of the seven-point face weights (the face maps the reference triangle with area
  // factor 1). The stored weights differ from the exact ones by about 1e-8 relative, far more
  // than the rounding allowed here.
  const double tetra10_volume = 0.019753087311983102 + 4 * 0.011989513963169799 +
                                4 * 0.011511367871045401 + 6 * 0.0088183423504233395;
  const double penta15_volume =
      2 * (3 * 0.017491552853448201 + 3 * 0.0183880767761814 + 0.031249999172157698) +
      3 * 0.027986484565517101 + 3 * 0.029420922841890299 + 0.049999998675452302;
  const double triangle_face =
      3 * (155 - std::sqrt(15.0)) / 2400 + 3 * (155 + std::sqrt(15.0)) / 2400 + 0.112499997019768;
  const struct {
    const SolidCase& c;
    double volume;
  } cases[] = {{solids()[3], tetra10_volume}, {solids()[5], penta15_volume}};
  for (const auto& k : cases) {
    const SolidCase& c = k.c;
    const int n = c.dofs(), nodes = c.node_count();
    std::vector<double> X(n);
    for (int m = 0; m < nodes; ++m)
      for (int d = 0; d < 3; ++d) X[m + d * nodes] = c.nodes()[m][d];
    const auto M = unpack(element_values(c, 2, X), n);
    double sum = 0;
    for (int q = 0; q < n; q += 3)
      for (int p = 0; p < n; p += 3) sum += M[p + q * n];
    EXPECT_NEAR(sum, k.volume, 1e-15) << c.name;

    // Face 1 lies in the plane z = 0 with the outward normal -z.
    ElementInput in = load_input(c);
    in.flags[c.faces] = 1;
    std::fill_n(in.input6.begin() + c.pressure_offset, 6, 1.0);
    EXPECT_NEAR(resultant(element_values(c, 100, X, in))[2], -triangle_face, 1e-15) << c.name;
  }
}

TEST(SolidLoads, FaceResultantsAreAreaTimesOutwardNormal) {
  const double s = 2; // reference element scaled by 2 and moved: areas x4
  const Vec3 traction = {1, -2, 3};
  for (const SolidCase& c : solids()) {
    std::vector<double> X(c.dofs());
    const auto ref = c.nodes();
    for (int m = 0; m < c.node_count(); ++m)
      for (int d = 0; d < 3; ++d) X[m + d * c.node_count()] = s * ref[m][d] + d - 1;
    for (int f = 0; f < c.faces; ++f) {
      ElementInput in = load_input(c);
      std::fill(in.input6.begin() + c.pressure_offset + c.face_slot * f,
                in.input6.begin() + c.pressure_offset + c.face_slot * (f + 1), 1.0);
      for (int k = 0; k < c.face_slot; ++k)
        for (int d = 0; d < 3; ++d) in.input6[3 * c.face_slot * f + 3 * k + d] = traction[d];
      in.flags[c.faces + f] = 1;
      const Vec3 P = resultant(element_values(c, 100, X, in));
      in.flags[c.faces + f] = 0;
      in.flags[f] = 1;
      const auto loads = element_values(c, 100, X, in);
      const Vec3 T = resultant(loads);
      const double area = s * s * c.face_area[f];
      // Work of the face loads on the field u = x: the pressure gives area times n.x on the
      // face plane (the largest n.x over the element's nodes), so every load must sit on a
      // node of that face.
      double work = 0, plane = -1e300;
      const auto pressure_loads = [&] {
        in.flags[f] = 0;
        in.flags[c.faces + f] = 1;
        return element_values(c, 100, X, in);
      }();
      for (int m = 0; m < c.node_count(); ++m) {
        double nx = 0;
        for (int d = 0; d < 3; ++d) {
          work += pressure_loads[3 * m + d] * X[m + d * c.node_count()];
          nx += c.face_normal[f][d] * X[m + d * c.node_count()];
        }
        plane = std::max(plane, nx);
      }
      EXPECT_NEAR(work, area * plane, 3e-8 * area * std::fabs(plane) + 1e-12)
          << c.name << " face " << f + 1;
      for (int d = 0; d < 3; ++d) {
        // The centroid weight of the seven-point face rule is a single-precision value.
        EXPECT_NEAR(P[d], area * c.face_normal[f][d], 3e-8 * area) << c.name << " face " << f + 1;
        EXPECT_NEAR(T[d], area * traction[d], 3e-8 * area * 3) << c.name << " face " << f + 1;
      }
    }
  }
}

TEST(SolidLoads, ClosedSurfaceAndVolumeForces) {
  const Vec3 force = {0.5, -1, 2};
  for (const SolidCase& c : solids()) {
    const auto X = geometry(c, 0.05); // curved faces: the unit pressures still balance
    ElementInput in = load_input(c);
    std::fill(in.flags.begin() + c.faces, in.flags.end(), 1);
    std::fill(in.input6.begin() + c.pressure_offset, in.input6.end(), 1.0);
    const Vec3 P = resultant(element_values(c, 100, X, in));
    for (int d = 0; d < 3; ++d) EXPECT_NEAR(P[d], 0, 1e-8) << c.name; // stored face weights

    in = load_input(c);
    for (int m = 0; m < c.node_count(); ++m)
      for (int d = 0; d < 3; ++d) in.input7[3 * m + d] = force[d];
    const double volume = c.volume * affine_det();
    const auto Xa = geometry(c, 0);
    const auto loads = element_values(c, 100, Xa, in);
    const Vec3 F = resultant(loads);
    for (int d = 0; d < 3; ++d) EXPECT_NEAR(F[d], volume * force[d], 1e-7 * volume) << c.name;
    // Work on u = x: volume times force . centroid (the mean of the corners).
    double work = 0, expected = 0;
    const int n = c.node_count(), corners = static_cast<int>(c.corners.size());
    for (int m = 0; m < n; ++m)
      for (int d = 0; d < 3; ++d) work += loads[3 * m + d] * Xa[m + d * n];
    for (int d = 0; d < 3; ++d) {
      double centroid = 0;
      for (int m = 0; m < corners; ++m) centroid += Xa[m + d * n] / corners;
      expected += volume * force[d] * centroid;
    }
    EXPECT_NEAR(work, expected, 1e-7 * std::fabs(expected)) << c.name;
  }
}

TEST(SolidLoads, ReferenceCasesAndFaceFlags) {
  const SolidCase& tet = solids()[0];
  ElementInput in = load_input(tet);
  for (int m = 0; m < 4; ++m) in.input7[3 * m + 2] = -6;
  const auto t = element_values(tet, 100, {0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, in);
  for (int m = 0; m < 4; ++m)
    EXPECT_EQ(std::vector<double>(t.begin() + 3 * m, t.begin() + 3 * m + 3),
              (std::vector<double>{0, 0, -0.25}));

  // Unit cube, face 4 (t = 1): traction (0, 0, 1) and pressure 1 on its four nodes, other
  // faces carrying tractions that their zero flags must keep out.
  const SolidCase& cube = solids()[1];
  std::vector<double> X(24);
  for (int k = 0; k < 8; ++k)
    for (int d = 0; d < 3; ++d) X[k + 8 * d] = cube.nodes()[k][d];
  struct FlagCase {
    int traction, pressure;
    double z; // load on each of nodes 5 to 8
  };
  const FlagCase cases[] = {{0, 0, 0},  {1, 0, 0.25}, {0, 1, 0.25}, {1, -1, 0.5},
                            {-1, 0, 0}, {-1, 1, 0.5}, {2, 0, 0.25}, {0, -1, 0}};
  for (const FlagCase& fc : cases) {
    ElementInput in = load_input(cube);
    std::fill(in.input6.begin(), in.input6.begin() + 72, 5.0);
    for (int k = 0; k < 4; ++k) {
      in.input6[3 * 4 * 3 + 3 * k] = 0;
      in.input6[3 * 4 * 3 + 3 * k + 1] = 0;
      in.input6[3 * 4 * 3 + 3 * k + 2] = 1;
      in.input6[72 + 4 * 3 + k] = 1;
    }
    in.flags[3] = fc.traction;
    in.flags[6 + 3] = fc.pressure;
    const auto f = element_values(cube, 100, X, in);
    for (int m = 0; m < 8; ++m)
      for (int d = 0; d < 3; ++d)
        EXPECT_NEAR(f[3 * m + d], m >= 4 && d == 2 ? fc.z : 0, 1e-15)
            << "T=" << fc.traction << " P=" << fc.pressure << " node " << m + 1;
  }
}

// ---- stresses

TEST(SolidStresses, UniformStrainGivesTheMaterialResponseAtEveryNode) {
  const double H[3][3] = {{1e-3, 4e-4, -2e-4}, {-3e-4, 2e-3, 5e-4}, {6e-4, -1e-4, -1.5e-3}};
  const double t[3] = {0.1, 0.2, -0.3};
  const double rotation[3][3] = {{0, -2e-3, 1e-3}, {2e-3, 0, -5e-4}, {-1e-3, 5e-4, 0}};
  const std::vector<double> nine = {300, 40, 250, 35, 55, 280, 70, 60, 90};
  for (const SolidCase& c : solids()) {
    const auto X = geometry(c, 0.05);
    const int nodes = c.node_count();
    for (int law : {2, 7}) {
      ElementInput in;
      in.law = law;
      in.elastic = law == 2 ? std::vector<double>{200, 0.3} : nine;
      const std::vector<double> D = law == 2 ? isotropic_constants(200, 0.3) : nine;
      in.input6 = {0};
      in.input7 = linear_field(X, nodes, H, t);
      const auto s = element_values(c, 200, X, in);
      ASSERT_EQ(s.size(), static_cast<std::size_t>(6 * nodes));
      const auto expected = stress_of(D, strain_of(H));
      for (int m = 0; m < nodes; ++m)
        for (int k = 0; k < 6; ++k)
          EXPECT_NEAR(s[6 * m + k], expected[k],
                      1e-10 * max_abs({expected.begin(), expected.end()}))
              << c.name << " law " << law << " node " << m + 1 << " component " << k;

      in.input7 = linear_field(X, nodes, rotation, t); // rigid motion
      EXPECT_LT(max_abs(element_values(c, 200, X, in)), 1e-12) << c.name;
    }
  }
}

TEST(SolidStresses, NodalStressesFollowAFieldThatVariesOverTheElement) {
  // A quadratic field on the quadratic elements (affine geometry) and a bilinear one on the
  // reference cube: the elements reproduce them, so the stress at node j is D times the strain
  // at that node's position.
  const double H[3][3] = {{1e-3, 4e-4, -2e-4}, {-3e-4, 2e-3, 5e-4}, {6e-4, -1e-4, -1.5e-3}};
  double Q[3][3][3];
  for (int d = 0; d < 3; ++d)
    for (int e = 0; e < 3; ++e)
      for (int f = 0; f < 3; ++f) Q[d][e][f] = 1e-3 * std::sin(1.0 + d + 2.0 * e + 3.7 * f);
  const std::vector<double> D = {300, 40, 250, 35, 55, 280, 70, 60, 90};
  for (const SolidCase& c : solids()) {
    const bool cube = c.name == "hexa8";
    if (!cube && c.edges.empty()) continue;
    const int n = c.node_count();
    std::vector<double> X = geometry(c, 0);
    if (cube)
      for (int m = 0; m < n; ++m)
        for (int d = 0; d < 3; ++d) X[m + d * n] = c.nodes()[m][d];
    // Gradient of u at a point: H + (Q + Q^T in the last two indices) x, or for the cube the
    // field (xy, yz, zx) times 1e-3.
    auto gradient = [&](const Vec3& x, double G[3][3]) {
      for (int d = 0; d < 3; ++d)
        for (int e = 0; e < 3; ++e) {
          G[d][e] = cube ? 0 : H[d][e];
          if (!cube)
            for (int f = 0; f < 3; ++f) G[d][e] += (Q[d][e][f] + Q[d][f][e]) * x[f];
        }
      if (cube) {
        G[0][0] = 1e-3 * x[1], G[0][1] = 1e-3 * x[0];
        G[1][1] = 1e-3 * x[2], G[1][2] = 1e-3 * x[1];
        G[2][2] = 1e-3 * x[0], G[2][0] = 1e-3 * x[2];
      }
    };
    ElementInput in;
    in.law = 1;
    in.elastic = D;
    in.input6 = {0};
    in.input7.resize(3 * n);
    for (int m = 0; m < n; ++m) {
      const Vec3 x = {X[m], X[m + n], X[m + 2 * n]};
      for (int d = 0; d < 3; ++d) {
        double u = 0;
        if (cube) {
          u = 1e-3 * x[d] * x[(d + 1) % 3];
        } else {
          for (int e = 0; e < 3; ++e) {
            u += H[d][e] * x[e];
            for (int f = 0; f < 3; ++f) u += Q[d][e][f] * x[e] * x[f];
          }
        }
        in.input7[3 * m + d] = u;
      }
    }
    const auto s = element_values(c, 200, X, in);
    for (int m = 0; m < n; ++m) {
      double G[3][3];
      gradient({X[m], X[m + n], X[m + 2 * n]}, G);
      const auto expected = stress_of(D, strain_of(G));
      for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(s[6 * m + k], expected[k], 1e-10) << c.name << " node " << m + 1 << " " << k;
    }
  }
}

} // namespace
