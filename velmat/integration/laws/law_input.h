// What one element hands a constitutive law of the integration engine: its point tables after
// the shape-derivative step, its node coordinates, and the DOF values it reads and the forces it
// adds. Every array is a plain column-major view; the laws never see host arrays.
#pragma once

#include "velmat/integration/rhs_target.h"

#include <cstdint>

namespace velmat {
namespace laws {

// Voigt index of the symmetric tensor position (c, d): xx, yy, zz, yz, zx, xy.
constexpr int voigt[3][3] = {{0, 5, 4}, {5, 1, 3}, {4, 3, 2}};

struct LawInput {
  int nodes;                     // Nnode
  int points;                    // Nw
  const double* ndn;             // Nnode x (k Nw) block layout, or node-interleaved (hyperelastic)
  const double* weights;         // one integration weight per point
  const double* jdet;            // one Jacobian determinant per point
  const double* N;               // Nw x Nnode shape values (fs_matrix)
  const double* Nr;              // Nw x Nnode derivatives along r (fs_matrix)
  const double* Ns;              // Nw x Nnode derivatives along s (fs_matrix)
  const double* bas;             // 9 x Nw local bases of a surface (fs_matrix coupling), or null
  const double* coords;          // Nnode x 3 node coordinates (fs_matrix)
  const std::int32_t* dofs;      // node-major rows of the element's DOFs in u; negative: not in u
  const double* u;               // current DOF values (column 0), or null when they are all zero
  integration::RhsTarget forces; // right-hand-side column (column 1) or a log; empty: none

  // Current value of element DOF k (0 for a DOF outside the system or without values).
  double value(int k) const {
    if (!u || !dofs || dofs[k] < 0) return 0;
    return u[dofs[k]];
  }
  // Adds v to the right-hand side of element DOF k, when it is in the system.
  void add_force(int k, double v) const {
    if (forces && dofs && dofs[k] >= 0) forces.add(dofs[k], v);
  }
};

} // namespace laws
} // namespace velmat
