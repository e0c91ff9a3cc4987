// Rules on the reference triangle (corners (0,0), (1,0), (0,1), area 1/2) used by the plane and
// axisymmetric elements, beside the seven-point rule of rules.h.
#pragma once

#include "velmat/elements/reference/rules.h"

namespace velmat {
namespace reference {

// One point at the centroid; the three corners; the three mid-edge points (1/2,0), (1/2,1/2),
// (0,1/2). The corner and mid-edge rules have weights 1/6 (exact for degree 1 and 2).
constexpr Rule<1> triangle_centroid_rule = {{{1.0 / 3, 1.0 / 3, 0}}, {0.5}};
constexpr Rule<3> triangle_corner_rule = {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                                          {1.0 / 6, 1.0 / 6, 1.0 / 6}};
constexpr Rule<3> triangle_mid_edge_rule = {{{0.5, 0, 0}, {0.5, 0.5, 0}, {0, 0.5, 0}},
                                            {1.0 / 6, 1.0 / 6, 1.0 / 6}};

// The seven-point rule with the stored weights of the axisymmetric six-node triangle:
// (155 -+ sqrt(15))/2400 to about seventeen digits near the corners and the edge midpoints,
// and 0.11249999701976776, the single-precision value of 9/80, at the centroid.
constexpr Rule<7> stored_seven_point_triangle() {
  Rule<7> rule = seven_point_triangle();
  for (int p = 0; p < 3; ++p) {
    rule.w[p] = 0.062969590272413584;
    rule.w[p + 3] = 0.066197076394253096;
  }
  rule.w[6] = 0.11249999701976776;
  return rule;
}

// Four-point Gauss-Legendre on [0,1]: xi = -+sqrt(3/7 -+ (2/7) sqrt(6/5)) on [-1,1] with weights
// (18 +- sqrt(30))/36, mapped and halved.
constexpr Line<4> gauss4_line() {
  const double inner = root(3.0 / 7 - 2.0 / 7 * root(6.0 / 5));
  const double outer = root(3.0 / 7 + 2.0 / 7 * root(6.0 / 5));
  const double w_inner = (18 + root(30)) / 36, w_outer = (18 - root(30)) / 36;
  return {{(1 - outer) / 2, (1 - inner) / 2, (1 + inner) / 2, (1 + outer) / 2},
          {w_outer / 2, w_inner / 2, w_inner / 2, w_outer / 2}};
}

// Collapsed-square rule of 16 points, exact for polynomials of degree 6 on the triangle: the
// square (u, v) mapped by (r, s) = (u, v (1 - u)), whose Jacobian 1 - u joins the weights.
constexpr Rule<16> collapsed_triangle_rule() {
  const Line<4> g = gauss4_line();
  Rule<16> rule{};
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b) {
      const int k = 4 * a + b;
      rule.x[k][0] = g.x[a];
      rule.x[k][1] = g.x[b] * (1 - g.x[a]);
      rule.x[k][2] = 0;
      rule.w[k] = g.w[a] * g.w[b] * (1 - g.x[a]);
    }
  return rule;
}

} // namespace reference
} // namespace velmat
