// "fs_matrix": fluid-structure terms of a surface with four DOFs per node (three displacements,
// then the pressure): follower-pressure forces and their tangent, or the coupling blocks.
#pragma once

#include "velmat/integration/laws/law_input.h"

#include <cstddef>

namespace velmat {
namespace laws {

// Call kind that forms the follower-pressure forces and tangent.
constexpr int follower_pressure_kind = 5;

// Work values of the follower-pressure step: pressure forces and deformed coordinates.
std::size_t fs_work_size(int nodes);

// K is field-major with leading dimension ld >= 4 Nnode; both steps first clear its leading
// 4 Nnode x 4 Nnode block.
//
// Kind 5: forces g = sum P nu N w with nu = x_r x x_s
// on the deformed surface and P the interpolated pressure, added into the right-hand side of the
// displacement DOFs; K receives the derivative of g with respect to
// the displacements. Reads N, Nr, Ns, the weights, the coordinates and the DOF values.
void fs_follower_pressure(const LawInput& e, double* work, double* K, int ld);

// Other kinds: kind 1 subtracts
// e3_c jdet w N_i N_j at (c Nnode + i, 3 Nnode + j) and kind 2 adds it at (3 Nnode + j,
// c Nnode + i), e3 the normal of the point's basis (rows 6 to 8 of bas); any other kind leaves K
// zero.
void fs_coupling(int kind, const LawInput& e, double* K, int ld);

} // namespace laws
} // namespace velmat
