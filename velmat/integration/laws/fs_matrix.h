// "fs_matrix": fluid-structure terms of a surface with four DOFs per node (three displacements,
// then the pressure): follower-pressure forces and their tangent, or the coupling blocks.
#pragma once

#include "velmat/integration/laws/law_element.h"

#include <cstddef>

namespace velmat {
namespace laws {

// Call kind that forms the follower-pressure forces and tangent.
constexpr int follower_pressure_kind = 5;

// Work values of the follower-pressure step: pressure forces and deformed coordinates.
std::size_t fs_work_size(int nodes);

// Kind 5: clears the first (4 Nnode)^2 entries of K; forces g = sum P nu N w with nu = x_r x x_s
// on the deformed surface and P the interpolated pressure, added into the right-hand side of the
// displacement DOFs; K (leading dimension 4 Nnode) receives the derivative of g with respect to
// the displacements. Reads N, Nr, Ns, the weights, the coordinates and the DOF values.
void fs_follower_pressure(const LawElement& e, double* work, double* K);

// Other kinds: clears the first (4 Nnode)^2 entries of K, then kind 1 subtracts
// e3_c jdet w N_i N_j at (c Nnode + i, 3 Nnode + j) and kind 2 adds it at (3 Nnode + j,
// c Nnode + i), e3 the normal of the point's basis (rows 6 to 8 of bas); any other kind leaves K
// zero.
void fs_coupling(int kind, const LawElement& e, double* K);

} // namespace laws
} // namespace velmat
