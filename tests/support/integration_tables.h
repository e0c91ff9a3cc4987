// Element constants of 3D linear elasticity for the integration engine, shared by its tests,
// fuzz seeds and benchmark: shape tables of a reference cell at a rule's points and the rule
// tables of the isotropic stiffness and of the consistent mass.
#pragma once

#include "velmat/elements/reference/rules.h"

#include <cstdint>
#include <vector>

namespace integration_tables {

namespace ref = velmat::reference;

// Shape tables Nw-by-Nnode column-major; w is Nw-by-4 (r, s, t, weight).
struct Tables {
  int nodes = 0, points = 0;
  std::vector<double> N, Nr, Ns, Nt, w;
};

template <int P> Tables tables_of(ref::Shape shape, const ref::Rule<P>& rule) {
  Tables t;
  t.nodes = ref::node_count(shape);
  t.points = P;
  const std::size_t size = static_cast<std::size_t>(t.nodes) * P;
  t.N.resize(size), t.Nr.resize(size), t.Ns.resize(size), t.Nt.resize(size);
  t.w.resize(4 * P);
  ref::Dual N[20] = {};
  for (int i = 0; i < P; ++i) {
    ref::shape_functions(shape, rule.x[i], N);
    for (int j = 0; j < t.nodes; ++j) {
      t.N[i + j * P] = N[j].v;
      t.Nr[i + j * P] = N[j].d[0];
      t.Ns[i + j * P] = N[j].d[1];
      t.Nt[i + j * P] = N[j].d[2];
    }
    for (int d = 0; d < 3; ++d) t.w[i + d * P] = rule.x[i][d];
    t.w[i + 3 * P] = rule.w[i];
  }
  return t;
}

// The classical elements' rules: 2x2x2 Gauss points on the unit cube, the corners of the unit
// tetrahedron (weight 1/24), 2x2 Gauss points on the unit square.
inline Tables hexa8_tables() {
  return tables_of(ref::Shape::hexa8, ref::tensor<3>(ref::gauss2));
}
inline Tables tetra4_tables() {
  const ref::Rule<4> corners = {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                                {1.0 / 24, 1.0 / 24, 1.0 / 24, 1.0 / 24}};
  return tables_of(ref::Shape::tetra4, corners);
}
inline Tables quad4_tables() {
  return tables_of(ref::Shape::quad4, ref::tensor<2>(ref::gauss2));
}

// props of the rule tables: rho, lambda + 2 mu, lambda, mu (0-based 0 .. 3).
inline std::vector<double> elastic_props(double E, double nu, double rho) {
  const double mu = E / (2 * (1 + nu)), la = E * nu / ((1 + nu) * (1 - 2 * nu));
  return {rho, la + 2 * mu, la, mu};
}

// Rule rows (column-major, 8 columns) of 3D elasticity: K(a Nnode + i, c Nnode + j) = sum over
// b, d of dN_i/dx_b D(V(a,b), V(c,d)) dN_j/dx_d with the isotropic D (Voigt order xx, yy, zz,
// yz, zx, xy).
inline std::vector<std::int32_t> elasticity_rule(int Nnode, int Nw) {
  const int V[3][3] = {{0, 5, 4}, {5, 1, 3}, {4, 3, 2}};
  std::vector<std::vector<std::int32_t>> rows;
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b)
      for (int c = 0; c < 3; ++c)
        for (int d = 0; d < 3; ++d) {
          const int p = V[a][b], q = V[c][d];
          int k;
          if (p < 3 && q < 3)
            k = p == q ? 1 : 2;
          else if (p == q)
            k = 3;
          else
            continue;
          rows.push_back({a * Nnode, c * Nnode, (1 + b) * Nw, (1 + d) * Nw, k, 0, Nw, 0});
        }
  std::vector<std::int32_t> column_major(8 * rows.size());
  for (std::size_t t = 0; t < rows.size(); ++t)
    for (int col = 0; col < 8; ++col) column_major[t + col * rows.size()] = rows[t][col];
  return column_major;
}

// Consistent mass: rho N^T N on each of the three fields.
inline std::vector<std::int32_t> mass_rule(int Nnode, int Nw) {
  std::vector<std::int32_t> r(24, 0);
  for (int a = 0; a < 3; ++a) {
    r[a] = a * Nnode;
    r[a + 3] = a * Nnode;
    r[a + 18] = Nw;
  }
  return r;
}

// VectMap of three fields: field-major row c*Nnode + j is node-major row 3j + c (1-based).
inline std::vector<std::int32_t> vect_map(int Nnode) {
  std::vector<std::int32_t> map(3 * Nnode);
  for (int c = 0; c < 3; ++c)
    for (int j = 0; j < Nnode; ++j) map[c * Nnode + j] = 3 * j + c + 1;
  return map;
}

// Position map (n-by-n, 1-based) from node-major element rows to the field-major element
// matrix of order n.
inline std::vector<std::int32_t> field_major_map(int Nnode) {
  const int n = 3 * Nnode;
  std::vector<std::int32_t> map(n * n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      map[j + n * i] = (j % 3) * Nnode + j / 3 + n * ((i % 3) * Nnode + i / 3) + 1;
  return map;
}

} // namespace integration_tables
