// Shared fixture of the plane and axisymmetric element tests: reference nodes, edge lists and
// load-data layouts typed in from the element definitions, mapped geometries, and element calls
// through the host layer (built on the solid fixture's call and algebra helpers).
#pragma once

#include "tests/host/velmat/solid_fixture.h"

#include <array>
#include <string>
#include <vector>

namespace planar_test {

using solid_test::ElementInput;
using Vec2 = std::array<double, 2>;

struct PlanarCase {
  std::string name;
  std::vector<Vec2> corners;
  std::vector<std::array<int, 2>> mids; // mid-edge nodes, corners numbered from 0
  bool centre;                          // q5p: a node inside, at the diagonals' intersection
  std::vector<std::vector<int>> edges;  // start, end, (mid)
  int pressure_offset;                  // edge pressures in input 6
  int plane_temperatures;               // plane load temperatures in input 6 (-1: none)
  int axisymmetric_temperatures;        // axisymmetric ones (-1: no axisymmetric element)
  int nodes() const { return static_cast<int>(corners.size() + mids.size()) + (centre ? 1 : 0); }
  int dofs() const { return 2 * nodes(); }
  int edge_nodes() const { return static_cast<int>(edges[0].size()); }
};

inline const std::vector<PlanarCase>& planar_cases() {
  const std::vector<Vec2> tri = {{0, 0}, {1, 0}, {0, 1}};
  const std::vector<Vec2> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  static const std::vector<PlanarCase> cases = {
      {"t3p", tri, {}, false, {{0, 1}, {1, 2}, {2, 0}}, 12, 18, 18},
      {"t6p", tri, {{0, 1}, {1, 2}, {2, 0}}, false, {{0, 1, 3}, {1, 2, 4}, {2, 0, 5}}, 18, 27, 27},
      {"q4p", square, {}, false, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}, 16, 24, 24},
      {"q8p",
       square,
       {{0, 1}, {1, 2}, {2, 3}, {3, 0}},
       false,
       {{0, 1, 4}, {1, 2, 5}, {2, 3, 6}, {3, 0, 7}},
       24,
       -1,
       36},
      {"q5p", square, {}, true, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}, 16, -1, -1},
  };
  return cases;
}

inline const PlanarCase& planar_case(const std::string& name) {
  for (const PlanarCase& c : planar_cases())
    if (c.name == name) return c;
  throw std::runtime_error("no such element");
}

// Coordinates (x column, then y column) of the corners mapped by x -> A x + shift, each corner
// moved by a small deterministic amount `wobble`; mid-edge nodes in the middle of their
// (straight) edges and the q5p centre node at the intersection of the diagonals.
inline std::vector<double> planar_geometry(const PlanarCase& c, double wobble,
                                           Vec2 shift = {0.3, -0.2}, double scale = 1) {
  const double A[2][2] = {{1.2, 0.3}, {-0.1, 0.9}};
  std::vector<Vec2> nodes;
  for (std::size_t m = 0; m < c.corners.size(); ++m) {
    Vec2 p;
    for (int d = 0; d < 2; ++d)
      p[d] = scale * (shift[d] + A[d][0] * c.corners[m][0] + A[d][1] * c.corners[m][1] +
                      wobble * std::sin(1.9 * m + 2.1 * d + 0.5));
    nodes.push_back(p);
  }
  for (const auto& e : c.mids)
    nodes.push_back(
        {0.5 * (nodes[e[0]][0] + nodes[e[1]][0]), 0.5 * (nodes[e[0]][1] + nodes[e[1]][1])});
  if (c.centre) {
    const Vec2 p1 = nodes[0], p2 = nodes[1], p3 = nodes[2], p4 = nodes[3];
    const double ax = p3[0] - p1[0], ay = p3[1] - p1[1], bx = p4[0] - p2[0], by = p4[1] - p2[1];
    const double t = ((p2[0] - p1[0]) * by - (p2[1] - p1[1]) * bx) / (ax * by - ay * bx);
    nodes.push_back({p1[0] + t * ax, p1[1] + t * ay});
  }
  const int n = static_cast<int>(nodes.size());
  std::vector<double> X(2 * n);
  for (int m = 0; m < n; ++m) X[m] = nodes[m][0], X[m + n] = nodes[m][1];
  return X;
}

// props from c+2: the elasticity data padded to six values, then the thermal vector at c+8.
inline std::vector<double> with_alpha(std::vector<double> elastic,
                                      const std::array<double, 3>& alpha) {
  elastic.resize(6, 0.0);
  elastic.insert(elastic.end(), alpha.begin(), alpha.end());
  return elastic;
}

// A call on element `c` with problem kind `problem`; fails the test when the call fails.
inline std::vector<double> planar_values(const PlanarCase& c, int kind, int problem,
                                         const std::vector<double>& coords, ElementInput in = {}) {
  in.name = c.name;
  in.kind = kind;
  in.problem = problem;
  in.coords = coords;
  in.rows = c.nodes();
  in.n = c.dofs();
  if (kind == 200 && in.length == 0) in.length = problem == 3 ? 4 : 3;
  auto out = solid_test::run_element(in);
  EXPECT_FALSE(out.result.failed) << c.name << " problem " << problem << ": " << out.result.error;
  EXPECT_FALSE(out.result.escaped);
  return out.out1;
}

} // namespace planar_test
