// Reference cells shared by every element family and the integration engine: topology, node
// positions and closed-form shape functions (with their derivatives) of the line, the triangle,
// the quadrilateral and the solids, linear and quadratic; face node lists from the edge table.
#pragma once

#include "velmat/elements/reference/dual.h"

namespace velmat {
namespace reference {

// Reference shapes. The simplices have corners (0,0,0), (1,0,0), (0,1,0), (0,0,1); the wedges
// are that triangle in (r, s) times [0,1] in t; the hexahedra and the square are unit cubes; the
// line is [0,1] in r. Quadratic elements add one node at the middle of each listed edge.
enum class Shape {
  tetra4,
  tetra10,
  penta6,
  penta15,
  hexa8,
  hexa20,
  tri3,
  tri6,
  quad4,
  quad8,
  line2,
  line3
};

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

constexpr Topology line_topology = {2, 1, {{0, 0, 0}, {1, 0, 0}}, {{0, 1}}};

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
  case Shape::line2:
  case Shape::line3:
    return line_topology;
  default:
    return square_topology;
  }
}

constexpr bool quadratic(Shape shape) {
  return shape == Shape::tetra10 || shape == Shape::penta15 || shape == Shape::hexa20 ||
         shape == Shape::tri6 || shape == Shape::quad8 || shape == Shape::line3;
}

constexpr int node_count(Shape shape) {
  const Topology& t = topology(shape);
  return t.corners + (quadratic(shape) ? t.edges : 0);
}

// Index of the edge joining corners a and b (either way round) in the topology, or -1.
constexpr int edge_between(const Topology& t, int a, int b) {
  for (int e = 0; e < t.edges; ++e)
    if ((t.edge[e][0] == a && t.edge[e][1] == b) || (t.edge[e][0] == b && t.edge[e][1] == a))
      return e;
  return -1;
}

// Node lists of the faces of a quadratic cell, [face][slot]: the corners of each face as listed
// in `corners` (a shorter face ends with -1), then the mid-edge node of the edge from each
// corner to the next, the last back to the first; the slot is twice that of `corners`.
template <int Faces, int Corners> struct FaceNodes { int node[Faces][2 * Corners]; };

template <int Faces, int Corners>
constexpr FaceNodes<Faces, Corners> quadratic_faces(Shape shape,
                                                    const int (&corners)[Faces][Corners]) {
  const Topology& t = topology(shape);
  FaceNodes<Faces, Corners> faces{};
  for (int f = 0; f < Faces; ++f) {
    int count = 0;
    while (count < Corners && corners[f][count] >= 0) ++count;
    for (int k = 0; k < 2 * Corners; ++k) faces.node[f][k] = -1;
    for (int k = 0; k < count; ++k) {
      faces.node[f][k] = corners[f][k];
      const int e = edge_between(t, corners[f][k], corners[f][(k + 1) % count]);
      faces.node[f][count + k] = e < 0 ? -1 : t.corners + e;
    }
  }
  return faces;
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
  case Shape::tri6:
  case Shape::line2:
  case Shape::line3: {
    // Barycentric coordinates L = (1-r-s-t, r, s, t) (t absent on the triangle, s and t on the
    // line).
    const bool solid = shape == Shape::tetra4 || shape == Shape::tetra10;
    const bool line = shape == Shape::line2 || shape == Shape::line3;
    const Dual L[4] = {solid ? 1 - r - s - t : line ? 1 - r : 1 - r - s, r, s, t};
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

} // namespace reference
} // namespace velmat
