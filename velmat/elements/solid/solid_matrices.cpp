// Stiffness and consistent mass of the 3D solids: one integration loop for all six elements,
// driven by the element description, plus the geometric step and the elasticity vector that
// the load and stress routines share.
#include "velmat/elements/solid/solid_element.h"

#include <algorithm>

namespace velmat {
namespace solid {
namespace {

// Work storage for the life of the module, rewritten by every call (the element routines are
// not re-entrant). Derivative products are stored node by node, [node][point][3], so that the
// pair loop of the stiffness reads two contiguous runs.
double point_factor[max_points];
double products[max_nodes * max_points * 3];
double scaled_products[max_nodes * max_points * 3];

// Position (from 0) of entry (p, q), p <= q, of a packed upper triangle, numbered from 0.
inline std::int64_t packed(std::int64_t p, std::int64_t q) {
  return p + q * (q + 1) / 2;
}

} // namespace

void elasticity_vector(std::int32_t law, const double* elastic, double D[9]) {
  if (law != isotropic_law) {
    std::copy(elastic, elastic + 9, D);
    return;
  }
  const double E = elastic[0], nu = elastic[1];
  const double mu = E / (2 * (1 + nu));
  const double lambda = E * nu / ((1 + nu) * (1 - 2 * nu));
  D[0] = D[2] = D[5] = lambda + 2 * mu;
  D[1] = D[3] = D[4] = lambda;
  D[6] = D[7] = D[8] = mu;
}

double geometric_step(int nodes, const double* coords, const double* dN, double* P,
                      int node_stride) {
  const double* x = coords;
  const double* y = coords + nodes;
  const double* z = coords + 2 * nodes;
  // J(a, b) = sum over nodes of dN(a) X_b: row a is the reference direction r, s, t.
  double J[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  for (int m = 0; m < nodes; ++m)
    for (int a = 0; a < 3; ++a) {
      const double d = dN[3 * m + a];
      J[a][0] += d * x[m];
      J[a][1] += d * y[m];
      J[a][2] += d * z[m];
    }
  double cof[3][3];
  cof[0][0] = J[1][1] * J[2][2] - J[1][2] * J[2][1];
  cof[0][1] = J[1][2] * J[2][0] - J[1][0] * J[2][2];
  cof[0][2] = J[1][0] * J[2][1] - J[1][1] * J[2][0];
  cof[1][0] = J[0][2] * J[2][1] - J[0][1] * J[2][2];
  cof[1][1] = J[0][0] * J[2][2] - J[0][2] * J[2][0];
  cof[1][2] = J[0][1] * J[2][0] - J[0][0] * J[2][1];
  cof[2][0] = J[0][1] * J[1][2] - J[0][2] * J[1][1];
  cof[2][1] = J[0][2] * J[1][0] - J[0][0] * J[1][2];
  cof[2][2] = J[0][0] * J[1][1] - J[0][1] * J[1][0];
  const double det = cof[0][0] * J[0][0] + cof[1][0] * J[1][0] + cof[2][0] * J[2][0];
  if (P) {
    // The inverse Jacobian is cof^T / det, so det * dN/dx_i = sum_a cof(a, i) dN(a).
    for (int m = 0; m < nodes; ++m) {
      const double* d = dN + 3 * m;
      double* p = P + static_cast<std::int64_t>(m) * node_stride;
      for (int i = 0; i < 3; ++i) p[i] = cof[0][i] * d[0] + cof[1][i] * d[1] + cof[2][i] * d[2];
    }
  }
  return det;
}

// K = sum over points of w B^T D B / det, B built from the products P = det * dN/dx, with the
// strain order (exx, eyy, ezz, gxy, gyz, gzx). For a node pair (j, i), j <= i, the sums
// G(c, d) = sum_k (w_k / det_k) P_c(j, k) P_d(i, k) give the 3-by-3 block:
//   same direction a:       sum_c Dd(a, c) G(c, c)
//   directions a != b:      Dn(a, b) G(a, b) + Ds(a, b) G(b, a)
// with Dd the normal-and-shear weights of each direction, Dn the normal couplings (C12, C13,
// C23) and Ds the shear modulus of the (a, b) plane.
void stiffness(const SolidElement& e, const double* coords, const double* elastic, std::int32_t law,
               double* out) {
  const int nodes = e.nodes, points = e.points, stride = 3 * points;
  for (int k = 0; k < points; ++k) {
    const double det =
        geometric_step(nodes, coords, e.dN + 3 * nodes * k, products + 3 * k, stride);
    const double factor = e.weight[k] / det;
    for (int m = 0; m < nodes; ++m)
      for (int i = 0; i < 3; ++i) {
        const int at = m * stride + 3 * k + i;
        scaled_products[at] = products[at] * factor;
      }
  }
  double D[9];
  elasticity_vector(law, elastic, D);
  const double Dd[3][3] = {{D[0], D[6], D[8]}, {D[6], D[2], D[7]}, {D[8], D[7], D[5]}};
  const double Dn[3][3] = {{0, D[1], D[3]}, {D[1], 0, D[4]}, {D[3], D[4], 0}};
  const double Ds[3][3] = {{0, D[6], D[8]}, {D[6], 0, D[7]}, {D[8], D[7], 0}};

  for (int i = 0; i < nodes; ++i) {
    const double* p = products + i * stride;
    for (int j = 0; j <= i; ++j) {
      const double* q = scaled_products + j * stride;
      double G[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
      for (int k = 0; k < stride; k += 3)
        for (int c = 0; c < 3; ++c)
          for (int d = 0; d < 3; ++d) G[c][d] += q[k + c] * p[k + d];
      for (int b = 0; b < 3; ++b) {
        const std::int64_t column = 3 * i + b;
        for (int a = 0; a < 3; ++a) {
          if (j == i && a > b) continue; // lower half of a diagonal block
          const double value = a == b ? Dd[a][0] * G[0][0] + Dd[a][1] * G[1][1] + Dd[a][2] * G[2][2]
                                      : Dn[a][b] * G[a][b] + Ds[a][b] * G[b][a];
          out[packed(3 * j + a, column)] = value;
        }
      }
    }
  }
}

// M = sum over points of rho w det N^T N on each direction: entry (d_j, d_i) for every node
// pair and direction d, nothing between different directions.
void mass(const SolidElement& e, const double* coords, double density, double* out) {
  const int nodes = e.nodes, points = e.points;
  std::fill(out, out + e.packed_size(), 0.0);
  for (int k = 0; k < points; ++k)
    point_factor[k] =
        geometric_step(nodes, coords, e.dN + 3 * nodes * k, nullptr, 0) * density * e.weight[k];
  for (int i = 0; i < nodes; ++i)
    for (int j = 0; j <= i; ++j) {
      double m = 0;
      for (int k = 0; k < points; ++k)
        m += e.N[k * nodes + j] * point_factor[k] * e.N[k * nodes + i];
      for (int d = 0; d < 3; ++d) out[packed(3 * j + d, 3 * i + d)] = m;
    }
}

} // namespace solid
} // namespace velmat
