// Integration rules built from Gauss-Legendre lines, tensor products and triangle orbits, and
// the routines that evaluate shape-function tables at a rule's points, at compile time.
#pragma once

#include "velmat/elements/reference/cells.h"

namespace velmat {
namespace reference {

// Integration rules: points in the order of summation, with their weights.
template <int P> struct Rule {
  double x[P][3];
  double w[P];
};

template <int P> struct Line {
  double x[P];
  double w[P];
};

// Gauss-Legendre on [0,1]: abscissae (1 -+ 1/sqrt(3))/2; (1 -+ sqrt(3/5))/2 and 1/2 with
// weights 5/18, 8/18, 5/18.
constexpr Line<2> gauss2 = {{(1 - 1 / root(3)) / 2, (1 + 1 / root(3)) / 2}, {0.5, 0.5}};
constexpr Line<3> gauss3 = {{(1 - root(0.6)) / 2, 0.5, (1 + root(0.6)) / 2},
                            {5.0 / 18, 8.0 / 18, 5.0 / 18}};

// Tensor product on the square (dims 2) or cube (dims 3), r running fastest.
template <int Dims, int P>
constexpr Rule<(Dims == 3 ? P * P * P : P * P)> tensor(const Line<P>& g) {
  Rule<(Dims == 3 ? P * P * P : P * P)> rule{};
  int k = 0;
  for (int c = 0; c < (Dims == 3 ? P : 1); ++c)
    for (int b = 0; b < P; ++b)
      for (int a = 0; a < P; ++a, ++k) {
        rule.x[k][0] = g.x[a];
        rule.x[k][1] = g.x[b];
        rule.x[k][2] = Dims == 3 ? g.x[c] : 0;
        rule.w[k] = g.w[a] * g.w[b] * (Dims == 3 ? g.w[c] : 1);
      }
  return rule;
}

// Point of the reference triangle from barycentric coordinates of corners 1, 2, 3.
constexpr void triangle_point(double (&x)[3], double L1, double L2, double L3) {
  (void)L1;
  x[0] = L2;
  x[1] = L3;
  x[2] = 0;
}

// Seven-point fifth-degree triangle rule: (1-2a, a, a) and rotations, (b, b, 1-2b) and
// rotations, then the centroid, with a = (6 - sqrt(15))/21, b = (6 + sqrt(15))/21.
constexpr Rule<7> seven_point_triangle() {
  const double a = (6 - root(15)) / 21, b = (6 + root(15)) / 21;
  Rule<7> rule{};
  triangle_point(rule.x[0], 1 - 2 * a, a, a);
  triangle_point(rule.x[1], a, 1 - 2 * a, a);
  triangle_point(rule.x[2], a, a, 1 - 2 * a);
  triangle_point(rule.x[3], b, b, 1 - 2 * b);
  triangle_point(rule.x[4], 1 - 2 * b, b, b);
  triangle_point(rule.x[5], b, 1 - 2 * b, b);
  triangle_point(rule.x[6], 1.0 / 3, 1.0 / 3, 1.0 / 3);
  return rule;
}

// Triangle rule times a Gauss line in t: triangle points fastest, t levels ascending, weights
// the products (overridden where stored weights are required).
template <int T, int L> constexpr Rule<T * L> prism(const Rule<T>& triangle, const Line<L>& line) {
  Rule<T * L> rule{};
  for (int level = 0; level < L; ++level)
    for (int p = 0; p < T; ++p) {
      const int k = level * T + p;
      rule.x[k][0] = triangle.x[p][0];
      rule.x[k][1] = triangle.x[p][1];
      rule.x[k][2] = line.x[level];
      rule.w[k] = triangle.w[p] * line.w[level];
    }
  return rule;
}

// Weights, shape-function values and their first `Dims` derivatives at the rule's points, into
// the `weight`, `N` and `dN` members of a table.
template <int Nodes, int Points, int Dims, class Tables>
constexpr void fill_point_tables(Shape shape, const Rule<Points>& rule, Tables& tables) {
  Dual N[Nodes] = {};
  for (int k = 0; k < Points; ++k) {
    tables.weight[k] = rule.w[k];
    shape_functions(shape, rule.x[k], N);
    for (int m = 0; m < Nodes; ++m) {
      tables.N[k][m] = N[m].v;
      for (int d = 0; d < Dims; ++d) tables.dN[k][m][d] = N[m].d[d];
    }
  }
}

// Shape-function tables of a volume element: at the rule's points and at its own nodes.
template <int Nodes, int Points> struct VolumeTables {
  double weight[Points];
  double N[Points][Nodes];
  double dN[Points][Nodes][3];
  double node_dN[Nodes][Nodes][3];
  double node_position[Nodes][3];
};

template <int Nodes, int Points>
constexpr VolumeTables<Nodes, Points> volume_tables(Shape shape, const Rule<Points>& rule) {
  VolumeTables<Nodes, Points> tables{};
  fill_point_tables<Nodes, Points, 3>(shape, rule, tables);
  Dual N[Nodes] = {};
  for (int j = 0; j < Nodes; ++j) {
    const double x[3] = {node_position(shape, j, 0), node_position(shape, j, 1),
                         node_position(shape, j, 2)};
    for (int d = 0; d < 3; ++d) tables.node_position[j][d] = x[d];
    shape_functions(shape, x, N);
    for (int m = 0; m < Nodes; ++m)
      for (int d = 0; d < 3; ++d) tables.node_dN[j][m][d] = N[m].d[d];
  }
  return tables;
}

// Weights, shape-function values and their first `Dims` derivatives at a rule's points.
template <int Nodes, int Points, int Dims> struct RuleTables {
  double weight[Points];
  double N[Points][Nodes];
  double dN[Points][Nodes][Dims];
};

// A face shape's tables (derivatives along r and s), and a line shape's (along r).
template <int Nodes, int Points> using FaceTables = RuleTables<Nodes, Points, 2>;
template <int Nodes, int Points> using LineTables = RuleTables<Nodes, Points, 1>;

// Shape-function tables of a face shape at its rule's points.
template <int Nodes, int Points>
constexpr FaceTables<Nodes, Points> face_tables(Shape shape, const Rule<Points>& rule) {
  FaceTables<Nodes, Points> tables{};
  fill_point_tables<Nodes, Points, 2>(shape, rule, tables);
  return tables;
}

// Shape-function tables of a line shape at a Gauss line's points.
template <int Nodes, int Points>
constexpr LineTables<Nodes, Points> line_tables(Shape shape, const Line<Points>& line) {
  Rule<Points> rule{};
  for (int k = 0; k < Points; ++k) {
    rule.x[k][0] = line.x[k];
    rule.w[k] = line.w[k];
  }
  LineTables<Nodes, Points> tables{};
  fill_point_tables<Nodes, Points, 1>(shape, rule, tables);
  return tables;
}

} // namespace reference
} // namespace velmat
