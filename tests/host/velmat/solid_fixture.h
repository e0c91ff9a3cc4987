// Shared fixture of the solid element tests: reference node positions typed in from the
// element definitions, distorted geometries, element calls through the host layer, and the
// small dense algebra the checks need.
#pragma once

#include "mexhost/harness.h"
#include "support/module_call.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace solid_test {

using Vec3 = std::array<double, 3>;

struct SolidCase {
  std::string name;
  std::vector<Vec3> corners;
  std::vector<std::array<int, 2>> edges; // mid-edge nodes, corners numbered from 0
  double volume;                         // of the reference element
  int faces;
  int face_slot;       // values per face slot of the load data
  int pressure_offset; // where the face pressures start in input 6
  std::vector<double> face_area;
  std::vector<Vec3> face_normal; // outward unit normals of the reference faces
  // Node pairs exchanged by a reflection of the reference element (mirror node order).
  std::vector<std::array<int, 2>> mirror;
  std::vector<Vec3> nodes() const {
    std::vector<Vec3> all = corners;
    for (const auto& e : edges) {
      Vec3 mid;
      for (int d = 0; d < 3; ++d) mid[d] = 0.5 * (corners[e[0]][d] + corners[e[1]][d]);
      all.push_back(mid);
    }
    return all;
  }
  int node_count() const { return static_cast<int>(corners.size() + edges.size()); }
  int dofs() const { return 3 * node_count(); }
};

inline const std::vector<SolidCase>& solids() {
  const std::vector<Vec3> tet = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const std::vector<Vec3> wedge = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0},
                                   {0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
  const std::vector<Vec3> cube = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                  {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  const double r3 = std::sqrt(3.0) / 2, r2 = std::sqrt(2.0);
  const double i3 = 1 / std::sqrt(3.0), i2 = 1 / std::sqrt(2.0);
  const std::vector<Vec3> tet_normals = {{0, 0, -1}, {-1, 0, 0}, {0, -1, 0}, {i3, i3, i3}};
  const std::vector<Vec3> cube_normals = {{0, 0, -1}, {-1, 0, 0}, {0, -1, 0},
                                          {0, 0, 1},  {1, 0, 0},  {0, 1, 0}};
  const std::vector<Vec3> wedge_normals = {
      {0, 0, -1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {i2, i2, 0}};
  static const std::vector<SolidCase> cases = {
      {"tetra4", tet, {}, 1.0 / 6, 4, 3, 36, {0.5, 0.5, 0.5, r3}, tet_normals, {{1, 2}}},
      {"hexa8",
       cube,
       {},
       1,
       6,
       4,
       72,
       {1, 1, 1, 1, 1, 1},
       cube_normals,
       {{0, 4}, {1, 5}, {2, 6}, {3, 7}}},
      {"penta6",
       wedge,
       {},
       0.5,
       5,
       4,
       60,
       {0.5, 1, 1, 0.5, r2},
       wedge_normals,
       {{0, 3}, {1, 4}, {2, 5}}},
      {"tetra10",
       tet,
       {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}},
       1.0 / 6,
       4,
       6,
       72,
       {0.5, 0.5, 0.5, r3},
       tet_normals,
       {{1, 2}, {4, 6}, {8, 9}}},
      {"hexa20",
       cube,
       {{0, 1},
        {1, 2},
        {2, 3},
        {3, 0},
        {0, 4},
        {1, 5},
        {2, 6},
        {3, 7},
        {4, 5},
        {5, 6},
        {6, 7},
        {7, 4}},
       1,
       6,
       8,
       144,
       {1, 1, 1, 1, 1, 1},
       cube_normals,
       {{0, 4}, {1, 5}, {2, 6}, {3, 7}, {8, 16}, {9, 17}, {10, 18}, {11, 19}}},
      {"penta15",
       wedge,
       {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 4}, {2, 5}, {3, 4}, {4, 5}, {5, 3}},
       0.5,
       5,
       8,
       120,
       {0.5, 1, 1, 0.5, r2},
       wedge_normals,
       {{0, 3}, {1, 4}, {2, 5}, {6, 12}, {7, 13}, {8, 14}}},
  };
  return cases;
}

// Coordinates column by column (x of every node, then y, then z) of x -> A x + shift + a small
// deterministic perturbation of each node (amplitude `wobble`).
inline std::vector<double> geometry(const SolidCase& c, double wobble, double scale = 1) {
  const double A[3][3] = {{1.1, 0.2, -0.1}, {0.1, 0.9, 0.15}, {-0.05, 0.1, 1.3}};
  const double shift[3] = {0.3, -0.7, 2.0};
  const auto nodes = c.nodes();
  const int n = c.node_count();
  std::vector<double> X(3 * n);
  for (int m = 0; m < n; ++m)
    for (int d = 0; d < 3; ++d) {
      double v = shift[d] + wobble * std::sin(1.7 * m + 2.3 * d + 0.4);
      for (int e = 0; e < 3; ++e) v += A[d][e] * nodes[m][e];
      X[m + d * n] = scale * v;
    }
  return X;
}

inline double affine_det() {
  const double A[3][3] = {{1.1, 0.2, -0.1}, {0.1, 0.9, 0.15}, {-0.05, 0.1, 1.3}};
  return A[0][0] * (A[1][1] * A[2][2] - A[1][2] * A[2][1]) -
         A[0][1] * (A[1][0] * A[2][2] - A[1][2] * A[2][0]) +
         A[0][2] * (A[1][0] * A[2][1] - A[1][1] * A[2][0]);
}

// One element call: point = [len1 len2 0 0 kind b c 0 flags...], integ block at b holding
// [.. .. n .. kind .. problem law], props block at c holding [rho factor elastic...].
struct ElementInput {
  std::string name;
  int kind = 1;
  std::vector<double> coords;
  int rows = 0;
  std::vector<double> elastic = {200.0, 0.3};
  int law = 2;
  double density = 1;
  double factor = 1;
  int problem = 0;
  int n = 0;
  int b = 0, c = 0;
  std::vector<std::int32_t> flags = std::vector<std::int32_t>(12, 0);
  std::vector<double> input6, input7;
  int nlhs = 1;
  int length = 0, length2 = 0;        // point(1) and point(2); 0 asks for the default
  int integ_drop = 0, props_drop = 0; // entries cut from the end of integ and props
};

struct ElementOutput {
  mexhost::CallResult result;
  std::vector<std::int32_t> point, integ;
  std::vector<double> out1, out2;
};

inline ElementOutput run_element(const ElementInput& in) {
  std::vector<std::int32_t> point = {in.length, in.length2, 0, 0, in.kind, in.b, in.c, 0};
  point.insert(point.end(), in.flags.begin(), in.flags.end());
  std::vector<std::int32_t> integ(std::max(in.b, 0), -9);
  const std::vector<std::int32_t> block = {0, 0, in.n, 0, -1, 0, in.problem, in.law};
  integ.insert(integ.end(), block.begin(), block.end());
  std::vector<double> props(std::max(in.c, 0), -9.0);
  props.push_back(in.density);
  props.push_back(in.factor);
  props.insert(props.end(), in.elastic.begin(), in.elastic.end());
  integ.resize(integ.size() - in.integ_drop);
  props.resize(props.size() - in.props_drop);

  auto name = mexhost::make_string(in.name);
  auto p = mexhost::make_int32_column(point);
  auto q = mexhost::make_int32_column(integ);
  auto r = mexhost::make_column(props);
  const int rows = in.rows;
  auto x = mexhost::make_double(rows, rows ? in.coords.size() / rows : 0, in.coords);
  std::vector<const mxArray*> inputs = {name.get(), p.get(), q.get(), r.get(), x.get()};
  auto i6 = mexhost::make_column(in.input6);
  auto i7 = mexhost::make_column(in.input7);
  if (!in.input6.empty() || !in.input7.empty()) {
    inputs.push_back(i6.get());
    inputs.push_back(i7.get());
  }
  ElementOutput out;
  out.result = test_support::velmat(in.nlhs, inputs);
  out.point = mexhost::int32_values(p.get());
  out.integ = mexhost::int32_values(q.get());
  if (!out.result.failed) {
    out.out1 = mexhost::values(out.result.out(0));
    if (in.nlhs >= 2) out.out2 = mexhost::values(out.result.out(1));
  }
  return out;
}

// A stiffness-sized call of kind `kind` on a slightly distorted hexa8.
inline ElementInput hexa8_input(int kind) {
  ElementInput in;
  in.name = "hexa8";
  in.kind = kind;
  in.coords = geometry(solids()[1], 0.05);
  in.rows = 8;
  in.n = 24;
  return in;
}

// A call on the element `c` with the geometry `coords`; fails the test when the call fails.
inline std::vector<double> element_values(const SolidCase& c, int kind,
                                          const std::vector<double>& coords, ElementInput in = {}) {
  in.name = c.name;
  in.kind = kind;
  in.coords = coords;
  in.rows = c.node_count();
  in.n = c.dofs();
  if (kind == 200 && in.length == 0) in.length = 2 * c.dofs(); // six stresses per node
  auto out = run_element(in);
  EXPECT_FALSE(out.result.failed) << c.name << ": " << out.result.error;
  EXPECT_FALSE(out.result.escaped);
  return out.out1;
}

// Full symmetric n-by-n matrix (column-major) from a packed upper triangle.
inline std::vector<double> unpack(const std::vector<double>& packed, int n) {
  std::vector<double> full(static_cast<std::size_t>(n) * n);
  for (int q = 0; q < n; ++q)
    for (int p = 0; p <= q; ++p) {
      const double v = packed[p + q * (q + 1) / 2];
      full[p + q * n] = v;
      full[q + p * n] = v;
    }
  return full;
}

inline std::vector<double> multiply(const std::vector<double>& A, const std::vector<double>& u) {
  const std::size_t n = u.size();
  std::vector<double> y(n, 0.0);
  for (std::size_t j = 0; j < n; ++j)
    for (std::size_t i = 0; i < n; ++i) y[i] += A[i + j * n] * u[j];
  return y;
}

inline double dot(const std::vector<double>& a, const std::vector<double>& b) {
  double s = 0;
  for (std::size_t k = 0; k < a.size(); ++k) s += a[k] * b[k];
  return s;
}

inline double max_abs(const std::vector<double>& a) {
  double m = 0;
  for (double v : a) m = std::max(m, std::fabs(v));
  return m;
}

// Nodal displacements (degree-of-freedom order) of the field u(x) = H x + t.
inline std::vector<double> linear_field(const std::vector<double>& coords, int nodes,
                                        const double H[3][3], const double t[3]) {
  std::vector<double> u(3 * nodes);
  for (int m = 0; m < nodes; ++m)
    for (int d = 0; d < 3; ++d) {
      double v = t[d];
      for (int e = 0; e < 3; ++e) v += H[d][e] * coords[m + e * nodes];
      u[3 * m + d] = v;
    }
  return u;
}

// Engineering strain (exx, eyy, ezz, gxy, gyz, gzx) of the gradient H, and the 6-by-6 matrix
// of the nine elasticity constants in that order.
inline std::array<double, 6> strain_of(const double H[3][3]) {
  return {H[0][0], H[1][1], H[2][2], H[0][1] + H[1][0], H[1][2] + H[2][1], H[2][0] + H[0][2]};
}

inline std::array<double, 6> stress_of(const std::vector<double>& D,
                                       const std::array<double, 6>& e) {
  return {D[0] * e[0] + D[1] * e[1] + D[3] * e[2],
          D[1] * e[0] + D[2] * e[1] + D[4] * e[2],
          D[3] * e[0] + D[4] * e[1] + D[5] * e[2],
          D[6] * e[3],
          D[7] * e[4],
          D[8] * e[5]};
}

inline std::vector<double> isotropic_constants(double E, double nu) {
  const double mu = E / (2 * (1 + nu)), lambda = E * nu / ((1 + nu) * (1 - 2 * nu));
  const double a = lambda + 2 * mu;
  return {a, lambda, a, lambda, lambda, a, mu, mu, mu};
}

} // namespace solid_test
