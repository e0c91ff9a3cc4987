// Kernels of the four-node shell "mitc4" with assumed transverse shear: the shape table its
// routines read, the nodal frames (V1, V2) around the directors, the stiffness in its three
// output forms and the surface load. Five DOFs per node (u, v, w, alpha, beta), alpha and beta
// being director increments along V1 and V2; or six, with a global director increment phi
// (alpha = V1.phi, beta = V2.phi) or with a drilling rotation about z after the five.
#pragma once

#include <cstdint>

namespace velmat {
namespace plate_shell {

constexpr int mitc4_nodes = 4;
constexpr int mitc4_table_size = 96;
constexpr int mitc4_director_values = 3 * mitc4_nodes;
constexpr int mitc4_five_dofs = 20;
constexpr int mitc4_six_dofs = 24;
constexpr int mitc4_load_values = 5 * mitc4_nodes; // load densities, five per node
constexpr int mitc4_elastic_values = 6;            // E, nu, h1..h4

// Integer parameters, from the first entry of the element's block.
constexpr std::int32_t assumed_shear_off = 10; // formulation switch
constexpr std::int32_t five_dof_output = 5;    // output modes
constexpr std::int32_t drilling_output = 7;

// Number of DOFs an output mode writes: 20 in mode 5, 24 in any other.
inline int mitc4_output_dofs(std::int32_t mode) {
  return mode == five_dof_output ? mitc4_five_dofs : mitc4_six_dofs;
}

// The 96 values returned by "mitcinit": bilinear N_k at the four integration points, then at
// the four tying points, then (dN_k/dr, dN_k/ds) at the integration and the tying points.
const double* mitc4_shape_table();

// Orthonormal V1 = V3 x e / |V3 x e| and V2 = V3 x V1 at each node, e the preferred axis.
struct NodalFrames {
  double V1[mitc4_nodes][3];
  double V2[mitc4_nodes][3];
};

// Builds the frames from the directors (three values per node). The axis selector gives e:
// -2 the y axis, -3 the z axis, any other value the x axis. Where V3 x e is too short (at most
// 0.001) the next axis is tried, printing the two notices when `report` is set. Returns the
// node (from 0) whose director fits none of the three axes, or -1 when every frame is built.
int nodal_frames(const double* directors, std::int32_t selector, bool report, NodalFrames& frames);

// Packed stiffness: 210 values in mode 5, 300 in the other modes. `elastic` holds E, nu and
// the four nodal thicknesses; `integer` the formulation switch, axis selector and output mode.
void mitc4_stiffness(const double* coords, const double* elastic, const std::int32_t* integer,
                     const double* table, const double* directors, double* out);

// Load of the surface densities (five per node, interpolated bilinearly): 20 values in mode 5,
// else per node the three forces and the director moment as a global vector (24 values).
void mitc4_load(const double* coords, const double* densities, const std::int32_t* integer,
                const double* table, const double* directors, double* out);

} // namespace plate_shell
} // namespace velmat
