// Rules along the edge of a plane element (parameter s in [0,1] from the start node to the end
// node) and the edge shape functions at their points, linear (start, end) or quadratic (start,
// end, mid-edge node).
#pragma once

namespace velmat {
namespace reference {

// Points and weights of an edge rule, with the values and s-derivatives of the edge shape
// functions at each point: N[point][edge node], at most three of each.
struct EdgeRule {
  int points;
  int nodes;
  double s[3];
  double w[3];
  double N[3][3];
  double dN[3][3];
};

// Linear: 1 - s, s. Quadratic: (1-s)(1-2s), s(2s-1), 4s(1-s).
constexpr EdgeRule edge_rule(int nodes, int points, const double (&s)[3], const double (&w)[3]) {
  EdgeRule rule{points, nodes, {}, {}, {}, {}};
  for (int p = 0; p < points; ++p) {
    const double t = s[p];
    rule.s[p] = t;
    rule.w[p] = w[p];
    if (nodes == 2) {
      rule.N[p][0] = 1 - t, rule.N[p][1] = t;
      rule.dN[p][0] = -1, rule.dN[p][1] = 1;
    } else {
      rule.N[p][0] = (1 - t) * (1 - 2 * t), rule.N[p][1] = t * (2 * t - 1);
      rule.N[p][2] = 4 * t * (1 - t);
      rule.dN[p][0] = 4 * t - 3, rule.dN[p][1] = 4 * t - 1, rule.dN[p][2] = 4 - 8 * t;
    }
  }
  return rule;
}

// Nodal rules: the end nodes with weights 1/2 (trapezoid); the end nodes and the mid-edge node
// with weights 1/6, 1/6, 2/3 (Simpson). Each edge node receives its own load times its weight.
constexpr EdgeRule trapezoid_edge = edge_rule(2, 2, {0, 1, 0}, {0.5, 0.5, 0});
constexpr EdgeRule simpson_edge = edge_rule(3, 3, {0, 1, 0.5}, {1.0 / 6, 1.0 / 6, 2.0 / 3});

// Two- and three-point Gauss rules on [0,1] with the stored abscissae and weights the
// axisymmetric edge loads are defined with (the exact values to about ten and seven digits).
constexpr EdgeRule linear_edge_gauss =
    edge_rule(2, 2, {0.211324865404, 0.788675134593, 0}, {0.5, 0.5, 0});
constexpr EdgeRule quadratic_edge_gauss =
    edge_rule(3, 3, {0.1127015, 0.5, 0.8872985}, {0.277777777777, 0.444444444444, 0.277777777777});

} // namespace reference
} // namespace velmat
