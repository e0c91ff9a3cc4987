// The shared reference cells over every shape: shape functions are one at their own node and
// zero at the others, sum to one, and have the derivatives of finite differences; the Gauss
// lines integrate the line shapes exactly; the corners of the solids' faces run along edges of
// the edge table and face outward.
#include "velmat/elements/dispatch.h"
#include "velmat/elements/families.h"
#include "velmat/elements/reference/rules.h"
#include "velmat/elements/solid/solid_element.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

namespace vr = velmat::reference;
using vr::Shape;

struct ShapeCase {
  const char* name;
  Shape shape;
  int dims;
};

const ShapeCase shapes[] = {
    {"tetra4", Shape::tetra4, 3},   {"tetra10", Shape::tetra10, 3}, {"penta6", Shape::penta6, 3},
    {"penta15", Shape::penta15, 3}, {"hexa8", Shape::hexa8, 3},     {"hexa20", Shape::hexa20, 3},
    {"tri3", Shape::tri3, 2},       {"tri6", Shape::tri6, 2},       {"quad4", Shape::quad4, 2},
    {"quad8", Shape::quad8, 2},     {"line2", Shape::line2, 1},     {"line3", Shape::line3, 1},
};

std::vector<vr::Dual> evaluate(Shape shape, const double (&x)[3]) {
  std::vector<vr::Dual> N(static_cast<std::size_t>(vr::node_count(shape)));
  vr::shape_functions(shape, x, N.data());
  return N;
}

TEST(ReferenceCells, ShapeFunctionsInterpolateSumToOneAndDifferentiate) {
  for (const ShapeCase& c : shapes) {
    const int n = vr::node_count(c.shape);
    for (int j = 0; j < n; ++j) {
      const double x[3] = {vr::node_position(c.shape, j, 0), vr::node_position(c.shape, j, 1),
                           vr::node_position(c.shape, j, 2)};
      const auto N = evaluate(c.shape, x);
      for (int m = 0; m < n; ++m) EXPECT_NEAR(N[m].v, m == j, 1e-14) << c.name << " node " << j;
    }
    // An inner point off every symmetry plane.
    const double x[3] = {0.21, c.dims > 1 ? 0.17 : 0, c.dims > 2 ? 0.29 : 0};
    const auto N = evaluate(c.shape, x);
    double sum = 0, slope[3] = {0, 0, 0};
    for (int m = 0; m < n; ++m) {
      sum += N[m].v;
      for (int d = 0; d < 3; ++d) slope[d] += N[m].d[d];
    }
    EXPECT_NEAR(sum, 1, 1e-14) << c.name;
    for (int d = 0; d < 3; ++d) EXPECT_NEAR(slope[d], 0, 1e-13) << c.name;
    const double h = 1e-6;
    for (int d = 0; d < c.dims; ++d) {
      double xp[3] = {x[0], x[1], x[2]}, xm[3] = {x[0], x[1], x[2]};
      xp[d] += h;
      xm[d] -= h;
      const auto Np = evaluate(c.shape, xp), Nm = evaluate(c.shape, xm);
      for (int m = 0; m < n; ++m)
        EXPECT_NEAR(N[m].d[d], (Np[m].v - Nm[m].v) / (2 * h), 1e-8) << c.name << " d" << d;
    }
    // Directions beyond the cell's own carry no derivative.
    for (int d = c.dims; d < 3; ++d)
      for (int m = 0; m < n; ++m) EXPECT_EQ(N[m].d[d], 0) << c.name;
  }
}

TEST(ReferenceCells, GaussLinesIntegrateTheLineShapesExactly) {
  constexpr auto two = vr::line_tables<2, 2>(Shape::line2, vr::gauss2);
  constexpr auto three = vr::line_tables<3, 3>(Shape::line3, vr::gauss3);
  // Integrals over [0,1]: 1/2 per linear function; 1/6, 1/6 and 2/3 for the quadratic ones.
  const double linear[2] = {0.5, 0.5}, quadratic[3] = {1.0 / 6, 1.0 / 6, 2.0 / 3};
  for (int m = 0; m < 2; ++m) {
    double integral = 0, slope = 0;
    for (int k = 0; k < 2; ++k) {
      integral += two.weight[k] * two.N[k][m];
      slope += two.weight[k] * two.dN[k][m][0];
    }
    EXPECT_NEAR(integral, linear[m], 1e-15);
    EXPECT_NEAR(slope, m == 0 ? -1 : 1, 1e-15); // N(1) - N(0)
  }
  for (int m = 0; m < 3; ++m) {
    double integral = 0;
    for (int k = 0; k < 3; ++k) integral += three.weight[k] * three.N[k][m];
    EXPECT_NEAR(integral, quadratic[m], 1e-15);
  }
}

TEST(ReferenceCells, SolidFacesFollowTheEdgeTableAndFaceOutward) {
  namespace ve = velmat::elements;
  for (int s = 0; s < 6; ++s) {
    const ShapeCase& c = shapes[s];
    const ve::ElementRow* row = ve::find_element(c.name);
    ASSERT_NE(row, nullptr) << c.name;
    const auto& e = *static_cast<const velmat::solid::SolidElement*>(row->plane.element);
    const vr::Topology& t = vr::topology(c.shape);
    double centre[3] = {0, 0, 0};
    for (int k = 0; k < t.corners; ++k)
      for (int d = 0; d < 3; ++d) centre[d] += t.corner[k][d] / t.corners;
    for (int f = 0; f < e.faces; ++f) {
      const int* node = e.face_nodes + f * e.face_slot;
      const int size = e.face_size(f);
      const int corners = vr::quadratic(c.shape) ? size / 2 : size;
      ASSERT_TRUE(corners == 3 || corners == 4) << c.name << " face " << f;
      for (int k = size; k < e.face_slot; ++k) EXPECT_EQ(node[k], -1) << c.name << " face " << f;
      for (int k = 0; k < corners; ++k) {
        const int a = node[k], b = node[(k + 1) % corners];
        ASSERT_TRUE(a >= 0 && a < t.corners) << c.name << " face " << f;
        const int edge = vr::edge_between(t, a, b);
        EXPECT_GE(edge, 0) << c.name << " face " << f << ": corners " << a << ", " << b;
      }
      // Tangents along r (first to second corner) and s (first to last corner): their cross
      // product points away from the cell's centre.
      const double* p0 = t.corner[node[0]];
      const double* p1 = t.corner[node[1]];
      const double* p2 = t.corner[node[corners - 1]];
      const double r[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
      const double q[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
      const double normal[3] = {r[1] * q[2] - r[2] * q[1], r[2] * q[0] - r[0] * q[2],
                                r[0] * q[1] - r[1] * q[0]};
      double out = 0;
      for (int d = 0; d < 3; ++d) out += normal[d] * (p0[d] - centre[d]);
      EXPECT_GT(out, 0) << c.name << " face " << f;
    }
  }
}

} // namespace
