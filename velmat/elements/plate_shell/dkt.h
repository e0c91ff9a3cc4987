// Kernels of the three-node discrete Kirchhoff plate triangle "dktp": coefficients of its
// explicit formulation, curvature matrix, stiffness, consistent mass, pressure load and the
// bending moments at the centroid. Degrees of freedom (w, theta_x, theta_y) node by node, with
// theta_x = dw/dy and theta_y = -dw/dx; only x and y of the nodes are read.
#pragma once

#include <cstdint>

namespace velmat {
namespace plate_shell {

constexpr int dkt_dofs = 9;
constexpr int dkt_packed = dkt_dofs * (dkt_dofs + 1) / 2;
constexpr int dkt_moments_count = 3;

// Edge vectors x_ij = x_i - x_j, y_ij = y_i - y_j of the edges 23, 31, 12 (index 0, 1, 2,
// the k = 4, 5, 6 of the formulation), twice the signed area, and the coefficients
// P_k = -6 x_ij / l^2, t_k = -6 y_ij / l^2, q_k = 3 x_ij y_ij / l^2, r_k = 3 y_ij^2 / l^2.
struct DktGeometry {
  double x[3], y[3];
  double two_area;
  double P[3], t[3], q[3], r[3];
};

// From coords stored column by column: x of nodes 1..3, then y of nodes 1..3.
DktGeometry dkt_geometry(const double* coords);

// Derivatives of the rotation fields beta_x (Hx) and beta_y (Hy) along the area coordinates
// xi (node 2) and eta (node 3), as nine coefficients each over the element DOFs.
struct DktDerivatives {
  double Hx_xi[9], Hx_eta[9], Hy_xi[9], Hy_eta[9];
};
DktDerivatives dkt_derivatives(const DktGeometry& g, double xi, double eta);

// Curvature matrix at (xi, eta) without its factor 1/(2A): rows kx, ky, kxy of 9 entries
// (B[i * 9 + a]).
void dkt_curvature(const DktGeometry& g, double xi, double eta, double B[27]);

// Packed 9 x 9 stiffness (45 values): the bending law of `selector` over the three edge
// midpoints. The isotropic law carries the factor 1/(6 * 2A) of the point weight and the
// strain matrix; the signed area makes a clockwise element's matrix negative.
void dkt_stiffness(const double* coords, const double* elastic, std::int32_t selector, double* out);

// Packed consistent mass of the cubic deflection: |2A| rho (times props[1], the thickness,
// unless the selector gives constants directly). `props` starts at the density.
void dkt_mass(const double* coords, const double* props, std::int32_t selector, double* out);

// Nodal forces of the pressures p1, p2, p3 at the nodes: (2A/6) p_k on each w.
void dkt_load(const double* coords, const double* pressures, double* out);

// Moments (Mx, My, Mxy) at the centroid from the nine DOF values, E, nu, h at elastic[0..2].
void dkt_moments(const double* coords, const double* elastic, const double* u, double* out);

} // namespace plate_shell
} // namespace velmat
