// The bilinear square written on [-1, 1]^2 (corners (-1,-1), (1,-1), (1,1), (-1,1)): its shape
// functions and their derivatives from the unit-square cell, the 2 x 2 Gauss points taken
// corner by corner, and the midpoints of its edges in the order bottom, top, left, right.
#pragma once

#include "velmat/elements/reference/cells.h"

namespace velmat {
namespace reference {

// Gauss abscissa of the two-point rule on [-1, 1]: 1/sqrt(3).
constexpr double centred_gauss = 1 / root(3);

// 2 x 2 Gauss points (weight 1 each) in the order of the corners they lie next to.
constexpr double centred_gauss_points[4][2] = {{-centred_gauss, -centred_gauss},
                                               {centred_gauss, -centred_gauss},
                                               {centred_gauss, centred_gauss},
                                               {-centred_gauss, centred_gauss}};

// Edge midpoints: s = -1, s = 1, r = -1, r = 1.
constexpr double centred_edge_midpoints[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};

// N_k(r, s) = (1 + r_k r)(1 + s_k s)/4 with its derivatives along r and s: the unit-square
// functions at x = (r + 1)/2, whose derivatives carry the factor dx/dr = 1/2.
constexpr void centred_quad4(double r, double s, double N[4], double dN[4][2]) {
  const double x[3] = {(r + 1) / 2, (s + 1) / 2, 0};
  Dual v[4] = {};
  shape_functions(Shape::quad4, x, v);
  for (int k = 0; k < 4; ++k) {
    N[k] = v[k].v;
    dN[k][0] = v[k].d[0] / 2;
    dN[k][1] = v[k].d[1] / 2;
  }
}

} // namespace reference
} // namespace velmat
