// Shared fixture of the constitutive-law tests: point tables of a solid element (weights,
// Jacobians, physical derivatives in block and node-interleaved layout) built from the element
// descriptions, isotropic elasticity, smooth test fields and finite differences.
#pragma once

#include "velmat/elements/solid/solid_element.h"
#include "velmat/integration/laws/law_input.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace law_test {

using velmat::laws::voigt;

// What the shape-derivative step gives for one element.
struct PointTables {
  int nodes = 0, points = 0;
  std::vector<double> weights, jdet;
  std::vector<double> block;       // Nnode x 4 Nw: N, d/dx, d/dy, d/dz blocks
  std::vector<double> interleaved; // 4 Nnode per point
};

// `coords` column by column (x of every node, then y, then z).
inline PointTables point_tables(const velmat::solid::SolidElement& e,
                                const std::vector<double>& coords) {
  PointTables t;
  t.nodes = e.nodes, t.points = e.points;
  const int n = e.nodes, w = e.points;
  t.weights.assign(e.weight, e.weight + w);
  t.jdet.resize(w);
  t.block.assign(static_cast<std::size_t>(4) * n * w, 0.0);
  t.interleaved.assign(t.block.size(), 0.0);
  std::vector<double> P(3 * n);
  for (int ip = 0; ip < w; ++ip) {
    const double det =
        velmat::solid::geometric_step(n, coords.data(), e.dN + 3 * n * ip, P.data(), 3);
    t.jdet[ip] = det;
    for (int j = 0; j < n; ++j) {
      const double values[4] = {e.N[ip * n + j], P[3 * j] / det, P[3 * j + 1] / det,
                                P[3 * j + 2] / det};
      for (int b = 0; b < 4; ++b) {
        t.block[j + (b * w + ip) * n] = values[b];
        t.interleaved[4 * n * ip + 4 * j + b] = values[b];
      }
    }
  }
  return t;
}

// Element input over the tables, DOF k of the element at row k of `u` and `forces`.
struct ElementData {
  std::vector<std::int32_t> dofs;
  std::vector<double> u, forces;
  velmat::laws::LawInput view(const PointTables& t, bool interleaved) {
    velmat::laws::LawInput e{};
    e.nodes = t.nodes, e.points = t.points;
    e.ndn = interleaved ? t.interleaved.data() : t.block.data();
    e.weights = t.weights.data(), e.jdet = t.jdet.data();
    e.dofs = dofs.data(), e.u = u.data(), e.forces = forces.data();
    return e;
  }
};

inline ElementData identity_dofs(int count, const std::vector<double>& u) {
  ElementData d;
  for (int k = 0; k < count; ++k) d.dofs.push_back(k);
  d.u = u;
  d.forces.assign(count, 0.0);
  return d;
}

// A smooth, deterministic field of `count` values of size `amplitude`.
inline std::vector<double> wavy(int count, double amplitude, double phase = 0) {
  std::vector<double> v(count);
  for (int k = 0; k < count; ++k) v[k] = amplitude * std::sin(1.3 * k + 0.7 + phase);
  return v;
}

// Isotropic 6 x 6 matrix (Voigt order, engineering shear) from the shear and bulk moduli.
inline std::vector<double> isotropic(double mu, double kappa) {
  const double lambda = kappa - 2 * mu / 3;
  std::vector<double> D(36, 0.0);
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) D[a + 6 * b] = lambda + (a == b ? 2 * mu : 0);
  for (int a = 3; a < 6; ++a) D[a + 6 * a] = mu;
  return D;
}

// A square matrix over node-major DOFs (3 per node) reordered field-major.
inline std::vector<double> field_major(const std::vector<double>& J, int nodes) {
  const int n = 3 * nodes;
  std::vector<double> K(J.size());
  for (int col = 0; col < n; ++col)
    for (int row = 0; row < n; ++row)
      K[(row % 3) * nodes + row / 3 + ((col % 3) * nodes + col / 3) * n] = J[row + col * n];
  return K;
}

// Classical stiffness of the element for the isotropic law, reordered field-major.
inline std::vector<double> classical_stiffness(const velmat::solid::SolidElement& e,
                                               const std::vector<double>& coords, double mu,
                                               double kappa) {
  const double E = 9 * kappa * mu / (3 * kappa + mu);
  const double nu = (3 * kappa - 2 * mu) / (2 * (3 * kappa + mu));
  const double elastic[2] = {E, nu};
  const int n = e.nodes, dofs = 3 * n;
  std::vector<double> packed(static_cast<std::size_t>(dofs) * (dofs + 1) / 2);
  velmat::solid::stiffness(e, coords.data(), elastic, 2, packed.data());
  std::vector<double> K(static_cast<std::size_t>(dofs) * dofs);
  for (int q = 0; q < dofs; ++q)
    for (int p = 0; p <= q; ++p) K[p + q * dofs] = K[q + p * dofs] = packed[p + q * (q + 1) / 2];
  K = field_major(K, n);
  return K;
}

inline double max_abs(const std::vector<double>& a) {
  double m = 0;
  for (double v : a) m = std::max(m, std::fabs(v));
  return m;
}

// Largest entry of a - b relative to the largest entry of b.
inline double relative_difference(const std::vector<double>& a, const std::vector<double>& b) {
  double m = 0;
  for (std::size_t k = 0; k < a.size(); ++k) m = std::max(m, std::fabs(a[k] - b[k]));
  return m / max_abs(b);
}

// Central-difference Jacobian of forces(u) (n values to m values, column k the derivative
// along u(k)).
inline std::vector<double>
jacobian(const std::function<std::vector<double>(const std::vector<double>&)>& forces,
         const std::vector<double>& u, double h) {
  std::vector<double> J;
  std::vector<double> x = u;
  for (std::size_t k = 0; k < u.size(); ++k) {
    x[k] = u[k] + h;
    const std::vector<double> plus = forces(x);
    x[k] = u[k] - h;
    const std::vector<double> minus = forces(x);
    x[k] = u[k];
    for (std::size_t r = 0; r < plus.size(); ++r) J.push_back((plus[r] - minus[r]) / (2 * h));
  }
  return J;
}

} // namespace law_test
