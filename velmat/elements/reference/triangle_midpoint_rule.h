// Three-point triangle rule at the edge midpoints, exact for quadratics: (1/2, 0), (1/2, 1/2),
// (0, 1/2) on the reference triangle, weight 1/6 each; and the centroid.
#pragma once

#include "velmat/elements/reference/rules.h"

namespace velmat {
namespace reference {

constexpr Rule<3> edge_midpoint_triangle = {{{0.5, 0, 0}, {0.5, 0.5, 0}, {0, 0.5, 0}},
                                            {1.0 / 6, 1.0 / 6, 1.0 / 6}};

constexpr double triangle_centroid[3] = {1.0 / 3, 1.0 / 3, 0};

} // namespace reference
} // namespace velmat
