// The observation matrix of one element: stress (or strain) components at every integration
// point as linear combinations of the element's DOF values, from a table of terms.
#pragma once

#include <cstdint>

namespace velmat {
namespace integration {

// Columns of an observation term table (one row per term, int32, column-major).
enum ObservationColumn : int {
  observe_component = 0, // output row of the first integration point
  observe_block = 1,     // NDN column block (b Nw) of the derivative used
  observe_constant = 2,  // index of the coefficient in the element's constant block
  observe_direction = 3, // DOF direction: node a's DOF is column direction + a dim
  observe_step = 4,      // output row step from one point to the next
  observe_width = 5
};

// For each term (c0 .. c4) and node a < nodes, point ip < Nw:
// out(c0 + ip c4, c3 + a dim) += constants[c2] NDN(a, c1 + ip). NDN has `nodes` rows (block
// layout), out has out_rows rows. Weights and Jacobians are not applied.
void observe_stress(const std::int32_t* terms, std::int64_t term_rows, const double* constants,
                    const double* NDN, std::int64_t nodes, std::int64_t Nw, int dim, double* out,
                    std::int64_t out_rows);

} // namespace integration
} // namespace velmat
