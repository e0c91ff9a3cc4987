// "hyperelastic": 3D solid with an invariant-based strain energy (two volumetric forms), its
// total-Lagrangian tangent and its internal forces.
#pragma once

#include "velmat/integration/laws/law_input.h"

#include <cstddef>

namespace velmat {
namespace laws {

// Element constants: entries 1 to 4 of the element's block (entry 0 is the density).
struct HyperelasticConstants {
  int form; // volumetric form, 0 or 1
  double C1, C2, K;
};
constexpr int hyperelastic_block_size = 5;

// Deformation of one point: F = I + H, C = F^T F (3 x 3 column-major), the invariants I1, I2,
// I3, their first derivatives in Voigt order and the second derivative of I3 (6 x 6).
struct HyperKinematics {
  double F[9];
  double C[9];
  double I[3];
  double dI[3][6];
  double d2I3[36];
};

// H(c, d) = sum_n U(3n + c) dN_n/dx_d, dN the derivative rows of a node-interleaved point block
// (4 values per node: N, d/dx, d/dy, d/dz).
void hyper_kinematics(const double* point_ndn, const double* U, int nodes, HyperKinematics& k);

// First derivatives W1, W2, W3 of the energy with respect to the invariants and Q, four times
// the second derivatives (3 x 3 column-major).
void hyper_energy_derivatives(const HyperelasticConstants& m, const double I[3], double W[3],
                              double Q[9]);

// Second Piola-Kirchhoff stress S (6 Voigt values) and material tangent D (6 x 6), added.
void hyper_stress_tangent(const HyperKinematics& k, const double W[3], const double Q[9],
                          double S[6], double D[36]);

// Work values tl_element_tangent needs: the strain-displacement block and a 3 x Nnode product.
std::size_t tl_work_size(int nodes);

// Tangent and internal force of one point, coef = w jdet: K (field-major, leading dimension ld)
// += coef (B^T D B + geometric term), f (field-major) += coef B^T S.
void tl_element_tangent(double* K, double* f, const double F[9], const double D[36],
                        const double S[6], double coef, const double* point_ndn, int nodes, int ld,
                        double* work);

// Work values of one element: internal forces, gathered DOF values and tl_element_tangent's.
std::size_t hyperelastic_work_size(int nodes);

// One element (node-interleaved NDN, 3 DOFs per node): tangent added into K (leading dimension
// ld >= 3 Nnode), internal forces added into the right-hand side of its DOFs.
void hyperelastic_element(const LawInput& e, const HyperelasticConstants& m, double* work,
                          double* K, int ld);

} // namespace laws
} // namespace velmat
