// The nine-node Lagrange (biquadratic) square on [-1,1]^2: corners (-1,-1), (1,-1), (1,1),
// (-1,1), mid-edge nodes (0,-1), (1,0), (0,1), (-1,0), centre (0,0); its 3x3 Gauss rule and the
// tables of its shape functions at that rule's points.
#pragma once

#include "velmat/elements/reference/rules.h"

namespace velmat {
namespace reference {

constexpr double lagrange9_node[9][2] = {{-1, -1}, {1, -1}, {1, 1},  {-1, 1}, {0, -1},
                                         {1, 0},   {0, 1},  {-1, 0}, {0, 0}};

// One-dimensional quadratic Lagrange function of the node at c in {-1, 0, 1}.
constexpr Dual lagrange_factor(Dual x, double c) {
  if (c < 0) return 0.5 * x * (x - 1);
  if (c > 0) return 0.5 * x * (x + 1);
  return 1 - x * x;
}

constexpr void lagrange9_functions(const double x[3], Dual* N) {
  const Dual r = variable(x[0], 0), s = variable(x[1], 1);
  for (int k = 0; k < 9; ++k)
    N[k] = lagrange_factor(r, lagrange9_node[k][0]) * lagrange_factor(s, lagrange9_node[k][1]);
}

// 3x3 Gauss-Legendre on [-1,1]^2: the rule on [0,1]^2 mapped, weights 25/81, 40/81, 64/81.
constexpr Rule<9> gauss3_symmetric_square() {
  Rule<9> rule = tensor<2>(gauss3);
  for (int k = 0; k < 9; ++k) {
    rule.x[k][0] = 2 * rule.x[k][0] - 1;
    rule.x[k][1] = 2 * rule.x[k][1] - 1;
    rule.w[k] *= 4;
  }
  return rule;
}

constexpr FaceTables<9, 9> lagrange9_tables() {
  FaceTables<9, 9> tables{};
  const Rule<9> rule = gauss3_symmetric_square();
  Dual N[9] = {};
  for (int k = 0; k < 9; ++k) {
    tables.weight[k] = rule.w[k];
    lagrange9_functions(rule.x[k], N);
    for (int m = 0; m < 9; ++m) {
      tables.N[k][m] = N[m].v;
      tables.dN[k][m][0] = N[m].d[0];
      tables.dN[k][m][1] = N[m].d[1];
    }
  }
  return tables;
}

} // namespace reference
} // namespace velmat
