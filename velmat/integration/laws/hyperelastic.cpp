// "hyperelastic" per point: kinematics and invariants, energy derivatives, stress and material
// tangent, then the total-Lagrangian element tangent and internal force; and the law's row of the
// law table with the checks made before the element loop.
#include "velmat/integration/laws/hyperelastic.h"

#include "common/blas.h"
#include "common/error.h"
#include "velmat/integration/laws/law_rows.h"
#include "velmat/integration/laws/law_strategy.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velmat {
namespace laws {

// Evaluates an invariant-based strain energy at each integration point and turns it into element
// stiffness and internal forces. Displacements give F, C and the invariants with their
// derivatives; the energy derivatives then combine with these into S and D, and the
// total-Lagrangian step projects both onto the nodes. The stress and tangent steps add to their
// outputs, so the element loop starts S and D from zero at each point. Forces build up in the work
// array by field and reach the right-hand side after the last point. The prepare function checks
// sizes and props before this runs.
void hyper_kinematics(const double* point_ndn, const double* U, int nodes, HyperKinematics& k) {
  double H[9] = {0};
  for (int n = 0; n < nodes; ++n)
    for (int d = 0; d < 3; ++d)
      for (int c = 0; c < 3; ++c) H[c + 3 * d] += U[3 * n + c] * point_ndn[4 * n + 1 + d];
  // Entries 0, 4 and 8 are the diagonal of a column-major 3 x 3 matrix.
  for (int j = 0; j < 9; ++j) k.F[j] = H[j] + (j % 4 == 0 ? 1 : 0);
  for (int b = 0; b < 3; ++b)
    for (int a = 0; a < 3; ++a) {
      double v = 0;
      for (int c = 0; c < 3; ++c) v += k.F[c + 3 * a] * k.F[c + 3 * b];
      k.C[a + 3 * b] = v;
    }
  // Cij with 1-based indices, as the invariants are usually written.
  const double* C = k.C;
  const double C11 = C[0], C21 = C[1], C31 = C[2], C12 = C[3], C22 = C[4], C32 = C[5], C13 = C[6],
               C23 = C[7], C33 = C[8];
  // At zero displacement C is the identity and the invariants are 3, 3 and 1.
  const double I1 = C11 + C22 + C33;
  const double I2 = C11 * C22 + C22 * C33 + C11 * C33 - C12 * C21 - C23 * C32 - C13 * C31;
  const double I3 =
      C11 * (C22 * C33 - C23 * C32) - C12 * (C21 * C33 - C23 * C31) + C13 * (C21 * C32 - C22 * C31);
  k.I[0] = I1, k.I[1] = I2, k.I[2] = I3;
  // Written entry by entry: GCC 12 with AVX-512 vectorises the copy of a constant
  // {1, 1, 1, 0, 0, 0} into a struct wrongly (a 1 lands in the fourth entry).
  double* dI1 = k.dI[0];
  double* dI2 = k.dI[1];
  double* dI3 = k.dI[2];
  dI1[0] = dI1[1] = dI1[2] = 1;
  dI1[3] = dI1[4] = dI1[5] = 0;
  // Shear entries are derivatives for one tensor component, such as -C23, not twice that; the
  // factor 2 in the stress relies on this.
  dI2[0] = I1 - C11, dI2[1] = I1 - C22, dI2[2] = I1 - C33;
  dI2[3] = -C23, dI2[4] = -C13, dI2[5] = -C12;
  dI3[0] = C22 * C33 - C23 * C32, dI3[1] = C11 * C33 - C13 * C31, dI3[2] = C11 * C22 - C12 * C21;
  dI3[3] = C21 * C13 - C23 * C11, dI3[4] = C12 * C23 - C13 * C22, dI3[5] = C13 * C32 - C12 * C33;
  double* d = k.d2I3;
  std::fill(d, d + 36, 0.0);
  auto at = [d](int row, int col) -> double& { return d[row + 6 * col]; };
  at(1, 0) = at(0, 1) = C33;
  at(2, 0) = at(0, 2) = C22;
  at(2, 1) = at(1, 2) = C11;
  at(3, 0) = at(0, 3) = -C23;
  at(4, 1) = at(1, 4) = -C13;
  at(5, 2) = at(2, 5) = -C12;
  // D multiplies engineering shear, which equals the change of C23 itself, while a normal strain
  // is half the change of C11. The common factor 4 applied later is therefore halved in the shear
  // columns: the derivative -C11 becomes -C11 / 2.
  at(3, 3) = -C11 / 2;
  at(4, 4) = -C22 / 2;
  at(5, 5) = -C33 / 2;
  at(4, 3) = C21 / 2;
  at(5, 3) = C31 / 2;
  at(3, 4) = C12 / 2;
  at(5, 4) = C32 / 2;
  at(3, 5) = C13 / 2;
  at(4, 5) = C23 / 2;
}

// Needs I3 > 0, since the negative powers are not finite at 0. I3 is the square of det F, so its
// sign does not reveal an inverted element.
void hyper_energy_derivatives(const HyperelasticConstants& m, const double I[3], double W[3],
                              double Q[9]) {
  const double I1 = I[0], I2 = I[1], I3 = I[2];
  const auto J = [I3](double x) { return std::pow(I3, x); };
  const double C1 = m.C1, C2 = m.C2, K = m.K;
  W[0] = C1 * J(-1.0 / 3);
  W[1] = C2 * J(-2.0 / 3);
  // Comes from scaling I1 by I3^(-1/3) and I2 by I3^(-2/3). At the undeformed state it equals -C1
  // - 2 C2, which cancels the terms of W[0] and W[1] in the normal stress: 2 (-C1 - 2 C2 + 2 C2 +
  // C1) = 0.
  const double deviatoric = -C1 * I1 * J(-4.0 / 3) / 3 - 2 * C2 * I2 * J(-5.0 / 3) / 3;
  const double deviatoric2 = 40.0 / 9 * C2 * I2 * J(-8.0 / 3) + 16.0 / 9 * C1 * I1 * J(-7.0 / 3);
  // The energy is linear in I1 and I2, so their four mutual second derivatives stay zero.
  std::fill(Q, Q + 9, 0.0);
  Q[2] = Q[6] = -4.0 / 3 * C1 * J(-4.0 / 3);
  Q[5] = Q[7] = -8.0 / 3 * C2 * J(-5.0 / 3);
  // With j = sqrt(I3), form 0 differentiates K (j - 1)^2 and form 1 differentiates K (j - ln j).
  // Both volumetric parts of W[2] vanish at j = 1, which keeps the undeformed state free of
  // stress. Each pair W[2] and Q[8] must be changed together, as Q[8] is four times the derivative
  // of W[2].
  if (m.form == 0) {
    W[2] = K * (1 - J(-0.5)) + deviatoric;
    Q[8] = deviatoric2 + 2 * K * J(-1.5);
  } else {
    W[2] = K * J(-0.5) / 2 + deviatoric - K * J(-1) / 2;
    Q[8] = deviatoric2 - K * J(-1.5) + 2 * K * J(-2);
  }
}

void hyper_stress_tangent(const HyperKinematics& k, const double W[3], const double Q[9],
                          double S[6], double D[36]) {
  for (int j = 0; j < 6; ++j)
    S[j] += 2 * (W[2] * k.dI[2][j] + W[1] * k.dI[1][j] + W[0] * k.dI[0][j]);
  // The constant second derivative of I2: 1 between different normal components, -1/2 on the
  // shear diagonal.
  for (int col = 0; col < 6; ++col)
    for (int row = 0; row < 6; ++row) {
      double d2I2 = 0;
      if (row < 3 && col < 3 && row != col) d2I2 = 1;
      if (row >= 3 && row == col) d2I2 = -0.5;
      D[row + 6 * col] += 4 * (W[1] * d2I2 + W[2] * k.d2I3[row + 6 * col]);
    }
  // Adds Q(alpha, beta) dI_alpha dI_beta^T for the nine pairs. Q already carries the factor 4, and
  // its symmetry keeps D symmetric.
  const int six = 6, one = 1;
  for (int beta = 0; beta < 3; ++beta)
    for (int alpha = 0; alpha < 3; ++alpha)
      dger_(&six, &six, &Q[alpha + 3 * beta], k.dI[alpha], &one, k.dI[beta], &one, D, &six);
}

// 18 values per node for B and 3 for the product W.
std::size_t tl_work_size(int nodes) {
  return static_cast<std::size_t>(21) * nodes;
}

void tl_element_tangent(double* K, double* f, const double F[9], const double D[36],
                        const double S[6], double coef, const double* point_ndn, int nodes, int ld,
                        double* work) {
  // M(3c + d, k): derivative of Green-Lagrange strain k (engineering shear) along du_c/dx_d.
  double M[54] = {0};
  auto m = [&M](int row, int k) -> double& { return M[row + 9 * k]; };
  // The strain variation is the symmetric part of F^T dH, so a normal strain takes one entry of F
  // per component and a shear strain takes two.
  for (int c = 0; c < 3; ++c) {
    m(3 * c, 0) = F[c];
    m(3 * c + 1, 1) = F[c + 3];
    m(3 * c + 2, 2) = F[c + 6];
    m(3 * c + 1, 3) = F[c + 6], m(3 * c + 2, 3) = F[c + 3];
    m(3 * c, 4) = F[c + 6], m(3 * c + 2, 4) = F[c];
    m(3 * c, 5) = F[c + 3], m(3 * c + 1, 5) = F[c];
  }
  // G = M D M^T, then the stress on the diagonal blocks.
  double MD[54] = {0};
  for (int l = 0; l < 6; ++l)
    for (int k = 0; k < 6; ++k)
      for (int row = 0; row < 9; ++row) MD[row + 9 * l] += M[row + 9 * k] * D[k + 6 * l];
  double G[81] = {0};
  for (int col = 0; col < 9; ++col)
    for (int l = 0; l < 6; ++l)
      for (int row = 0; row < 9; ++row) G[row + 9 * col] += MD[row + 9 * l] * M[col + 9 * l];
  // The geometric term does not mix displacement components: the same 3 x 3 stress is added to the
  // three diagonal blocks of G.
  for (int c = 0; c < 3; ++c)
    for (int e = 0; e < 3; ++e)
      for (int d = 0; d < 3; ++d) G[3 * c + d + 9 * (3 * c + e)] += S[voigt[d][e]];

  const int three = 3, four = 4, six = 6, nine = 9, one = 1, dofs = 3 * nodes;
  const double unit = 1, zero = 0;
  const double* dN = point_ndn + 1; // 3 x Nnode, leading dimension 4
  double* B = work;                 // 6 x 3 Nnode
  double* W = work + 18 * static_cast<std::int64_t>(nodes);
  const std::int64_t block = nodes;
  // K is filled by blocks of nodes x nodes, one per pair of components. For c = 1 and e = 2 the
  // product reads G at offset 6 + 27 = 33, which is row 6, column 3. Reading the transposed block
  // is valid because G is symmetric, and that requires a symmetric D.
  for (int c = 0; c < 3; ++c) {
    for (int e = 0; e < 3; ++e) {
      // W = G(3c.., 3e..) dN, read as the transpose of the symmetric block (3e.., 3c..).
      dgemm_("T", "N", &three, &nodes, &three, &unit, G + 3 * e + 27 * c, &nine, dN, &four, &zero,
             W, &three);
      dgemm_("T", "N", &nodes, &nodes, &three, &coef, dN, &four, W, &three, &unit,
             K + c * block + e * block * ld, &ld);
    }
    dgemm_("T", "N", &six, &nodes, &three, &unit, M + 3 * c, &nine, dN, &four, &zero,
           B + 6 * c * block, &six);
  }
  // Row k of B is walked with stride 6. B has its columns by field, so f comes out by field too.
  for (int k = 0; k < 6; ++k) {
    const double alpha = coef * S[k];
    daxpy_(&dofs, &alpha, B + k, &six, f, &one);
  }
}

// Laid out as f, then U, then the tangent's part: 27 values per node, or 216 for 8 nodes.
std::size_t hyperelastic_work_size(int nodes) {
  return static_cast<std::size_t>(6) * nodes + tl_work_size(nodes);
}

void hyperelastic_element(const LawInput& e, const HyperelasticConstants& m, double* work,
                          double* K, int ld) {
  const int n3 = 3 * e.nodes;
  double* f = work;
  double* U = work + n3;
  std::fill(f, f + n3, 0.0);
  // U is ordered by node while f is ordered by field; the two must not be exchanged.
  for (int k = 0; k < n3; ++k) U[k] = e.value(k);
  for (int ip = 0; ip < e.points; ++ip) {
    // One point takes 4 values per node, so with 8 nodes point 2 starts at value 64.
    const double* point = e.ndn + 4 * static_cast<std::int64_t>(e.nodes) * ip;
    HyperKinematics kin;
    hyper_kinematics(point, U, e.nodes, kin);
    double W[3], Q[9], S[6] = {0}, D[36] = {0};
    hyper_energy_derivatives(m, kin.I, W, Q);
    hyper_stress_tangent(kin, W, Q, S, D);
    tl_element_tangent(K, f, kin.F, D, S, e.weights[ip] * e.jdet[ip], point, e.nodes, ld,
                       work + 2 * n3);
  }
  // Maps the field order of f back to the node order of the DOF table.
  for (int n = 0; n < e.nodes; ++n)
    for (int c = 0; c < 3; ++c) e.add_force(3 * n + c, f[c * e.nodes + n]);
}

// ---- the strategy of the matrix integration

namespace {

const char hyperelastic_name[] = "hyperelastic";

// Any nonzero form becomes 1; the prepare function has already refused values other than 0 and 1.
HyperelasticConstants constants_of(const double* block) {
  return {block[1] == 0 ? 0 : 1, block[2], block[3], block[4]};
}

std::int64_t prepare_hyperelastic(const integration::LawSetup& s) {
  check_topology_class(s);
  check_law_sizes(s, 3, hyperelastic_name);
  check_ndn_mode(s, integration::ndn_mode_volume, hyperelastic_name, "the 3D solid law");
  check_values_readable(s, hyperelastic_name);
  check_forces_reach_caller(s, hyperelastic_name);
  check_props_extent(s, hyperelastic_block_size, hyperelastic_name,
                     "the volumetric form, C1, C2 and K");
  // Runs after the extent check, which makes entry 1 of each block readable. The test is written
  // with != so that a NaN form is refused as well.
  for (std::int64_t e = s.first_element; e < s.first_element + s.element_count; ++e) {
    const double form = element_block(s, e)[1];
    if (form != 0 && form != 1)
      mexkit::fail("material 'hyperelastic': element %lld has volumetric form %g (entry 1 of its "
                   "props block); it must be 0 or 1",
                   static_cast<long long>(e + 1), form);
  }
  return static_cast<std::int64_t>(hyperelastic_work_size(static_cast<int>(s.Nnode)));
}

void hyperelastic_strategy(const integration::LawElement& e) {
  hyperelastic_element(law_input(e), constants_of(e.props), e.work, e.K, static_cast<int>(e.ld));
}

} // namespace

const integration::Law hyperelastic_law = {hyperelastic_name, integration::NdnLayout::by_node,
                                           prepare_hyperelastic, hyperelastic_strategy};

} // namespace laws
} // namespace velmat
