// Compile-time construction of the solid element tables: closed-form shape functions of the
// unit reference elements, differentiated forward (each value carries its three partial
// derivatives), and integration rules built from Gauss-Legendre lines, triangle orbits and
// tensor products. Only solid_tables.cpp includes this file.
#pragma once

namespace velmat {
namespace solid {
namespace reference {

// Square root by Newton's iteration, converged to rounding; usable in constant expressions.
constexpr double root(double x) {
  double y = x < 1 ? 1 : x;
  for (int k = 0; k < 200; ++k) {
    double next = 0.5 * (y + x / y);
    if (next == y) break;
    y = next;
  }
  return y;
}

// A value with its derivatives along r, s and t.
struct Dual {
  double v;
  double d[3];
};

constexpr Dual constant(double v) {
  return {v, {0, 0, 0}};
}
constexpr Dual variable(double v, int direction) {
  Dual x{v, {0, 0, 0}};
  x.d[direction] = 1;
  return x;
}
constexpr Dual operator+(Dual a, Dual b) {
  return {a.v + b.v, {a.d[0] + b.d[0], a.d[1] + b.d[1], a.d[2] + b.d[2]}};
}
constexpr Dual operator-(Dual a, Dual b) {
  return {a.v - b.v, {a.d[0] - b.d[0], a.d[1] - b.d[1], a.d[2] - b.d[2]}};
}
constexpr Dual operator*(Dual a, Dual b) {
  return {a.v * b.v,
          {a.d[0] * b.v + a.v * b.d[0], a.d[1] * b.v + a.v * b.d[1], a.d[2] * b.v + a.v * b.d[2]}};
}
constexpr Dual operator+(Dual a, double s) {
  return a + constant(s);
}
constexpr Dual operator+(double s, Dual a) {
  return constant(s) + a;
}
constexpr Dual operator-(Dual a, double s) {
  return a - constant(s);
}
constexpr Dual operator-(double s, Dual a) {
  return constant(s) - a;
}
constexpr Dual operator*(double s, Dual a) {
  return constant(s) * a;
}

// Reference shapes. The simplices have corners (0,0,0), (1,0,0), (0,1,0), (0,0,1); the wedges
// are that triangle in (r, s) times [0,1] in t; the hexahedra and the square are unit cubes.
// Quadratic elements add one node at the middle of each listed edge.
enum class Shape { tetra4, tetra10, penta6, penta15, hexa8, hexa20, tri3, tri6, quad4, quad8 };

struct Topology {
  int corners;
  int edges;
  double corner[8][3];
  int edge[12][2];
};

constexpr Topology tetra_topology = {4,
                                     6,
                                     {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                                     {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}}};
constexpr Topology wedge_topology = {
    6,
    9,
    {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}},
    {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 4}, {2, 5}, {3, 4}, {4, 5}, {5, 3}}};
constexpr Topology hexa_topology = {
    8,
    12,
    {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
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
     {7, 4}}};
constexpr Topology triangle_topology = {
    3, 3, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1}, {1, 2}, {2, 0}}};
constexpr Topology square_topology = {
    4, 4, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}};

constexpr const Topology& topology(Shape shape) {
  switch (shape) {
  case Shape::tetra4:
  case Shape::tetra10:
    return tetra_topology;
  case Shape::penta6:
  case Shape::penta15:
    return wedge_topology;
  case Shape::hexa8:
  case Shape::hexa20:
    return hexa_topology;
  case Shape::tri3:
  case Shape::tri6:
    return triangle_topology;
  default:
    return square_topology;
  }
}

constexpr bool quadratic(Shape shape) {
  return shape == Shape::tetra10 || shape == Shape::penta15 || shape == Shape::hexa20 ||
         shape == Shape::tri6 || shape == Shape::quad8;
}

constexpr int node_count(Shape shape) {
  const Topology& t = topology(shape);
  return t.corners + (quadratic(shape) ? t.edges : 0);
}

// Reference position of node k: a corner, or the middle of its edge.
constexpr double node_position(Shape shape, int k, int direction) {
  const Topology& t = topology(shape);
  if (k < t.corners) return t.corner[k][direction];
  const int* e = t.edge[k - t.corners];
  return 0.5 * (t.corner[e[0]][direction] + t.corner[e[1]][direction]);
}

// Shape functions of `shape` at x = (r, s, t), with their derivatives.
constexpr void shape_functions(Shape shape, const double x[3], Dual* N) {
  const Topology& topo = topology(shape);
  const Dual r = variable(x[0], 0), s = variable(x[1], 1), t = variable(x[2], 2);
  switch (shape) {
  case Shape::tetra4:
  case Shape::tetra10:
  case Shape::tri3:
  case Shape::tri6: {
    // Barycentric coordinates L = (1-r-s-t, r, s, t) (t absent on the triangle).
    const bool solid = shape == Shape::tetra4 || shape == Shape::tetra10;
    const Dual L[4] = {solid ? 1 - r - s - t : 1 - r - s, r, s, t};
    if (!quadratic(shape)) {
      for (int k = 0; k < topo.corners; ++k) N[k] = L[k];
      return;
    }
    // Corner L(2L-1), mid-edge 4 La Lb.
    for (int k = 0; k < topo.corners; ++k) N[k] = L[k] * (2 * L[k] - 1);
    for (int k = 0; k < topo.edges; ++k)
      N[topo.corners + k] = 4 * L[topo.edge[k][0]] * L[topo.edge[k][1]];
    return;
  }
  case Shape::penta6:
  case Shape::penta15: {
    // Triangle coordinates L times a function of t; z = 2t - 1 for the quadratic wedge.
    const Dual L[3] = {1 - r - s, r, s};
    if (shape == Shape::penta6) {
      for (int k = 0; k < 3; ++k) {
        N[k] = L[k] * (1 - t);
        N[k + 3] = L[k] * t;
      }
      return;
    }
    const Dual z = 2 * t - 1;
    // Corners 0.5 L (1 -+ z)(2L -+ z - 2); triangle mid-edge 2 La Lb (1 -+ z); vertical
    // mid-edge L (1 - z^2).
    for (int k = 0; k < 3; ++k) {
      N[k] = 0.5 * L[k] * (1 - z) * (2 * L[k] - z - 2);
      N[k + 3] = 0.5 * L[k] * (1 + z) * (2 * L[k] + z - 2);
    }
    for (int k = 0; k < topo.edges; ++k) {
      const int a = topo.edge[k][0], b = topo.edge[k][1];
      if (a < 3 && b < 3)
        N[6 + k] = 2 * L[a] * L[b] * (1 - z);
      else if (a >= 3 && b >= 3)
        N[6 + k] = 2 * L[a - 3] * L[b - 3] * (1 + z);
      else
        N[6 + k] = L[a] * (1 - z * z);
    }
    return;
  }
  case Shape::hexa8:
  case Shape::quad4: {
    // Products of the linear factors 1 - x (node at 0) or x (node at 1).
    const int dims = shape == Shape::hexa8 ? 3 : 2;
    const Dual X[3] = {r, s, t};
    for (int k = 0; k < topo.corners; ++k) {
      Dual f = constant(1);
      for (int d = 0; d < dims; ++d) f = f * (topo.corner[k][d] > 0 ? X[d] : 1 - X[d]);
      N[k] = f;
    }
    return;
  }
  case Shape::hexa20:
  case Shape::quad8: {
    // Serendipity functions written on xi = 2x - 1 in [-1,1] with node coordinates xi_k:
    // corner prod(1 + xi xi_k) (sum(xi xi_k) - dims + 1) / 2^dims; a mid-edge node (one
    // coordinate 0) (1 - xi^2) prod over the other directions (1 + xi xi_k) / 2^(dims-1).
    const int dims = shape == Shape::hexa20 ? 3 : 2;
    const Dual xi[3] = {2 * r - 1, 2 * s - 1, 2 * t - 1};
    for (int k = 0; k < node_count(shape); ++k) {
      double c[3] = {0, 0, 0};
      int zero = -1;
      for (int d = 0; d < dims; ++d) {
        c[d] = 2 * node_position(shape, k, d) - 1;
        if (c[d] == 0) zero = d;
      }
      Dual f = constant(1);
      if (zero < 0) {
        Dual sum = constant(1.0 - dims);
        for (int d = 0; d < dims; ++d) {
          f = f * (1 + c[d] * xi[d]);
          sum = sum + c[d] * xi[d];
        }
        N[k] = (1.0 / (1 << dims)) * f * sum;
      } else {
        for (int d = 0; d < dims; ++d) f = f * (d == zero ? 1 - xi[d] * xi[d] : 1 + c[d] * xi[d]);
        N[k] = (1.0 / (1 << (dims - 1))) * f;
      }
    }
    return;
  }
  }
}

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

// Shape-function tables of a face shape at its rule's points (derivatives along r and s).
template <int Nodes, int Points> struct FaceTables {
  double weight[Points];
  double N[Points][Nodes];
  double dN[Points][Nodes][2];
};

template <int Nodes, int Points>
constexpr FaceTables<Nodes, Points> face_tables(Shape shape, const Rule<Points>& rule) {
  FaceTables<Nodes, Points> tables{};
  fill_point_tables<Nodes, Points, 2>(shape, rule, tables);
  return tables;
}

} // namespace reference
} // namespace solid
} // namespace velmat
