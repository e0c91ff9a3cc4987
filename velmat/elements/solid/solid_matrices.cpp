// Stiffness and consistent mass of the 3D solids: one integration loop for all six elements,
// driven by the element description, plus the geometric step that the load and stress
// routines share.
#include "velmat/elements/solid/solid_element.h"
#include "velmat/materials/elasticity.h"

#include <algorithm>

namespace velmat {
namespace solid {
namespace {

// Position (from 0) of entry (p, q), p <= q, of a packed upper triangle, numbered from 0.
inline std::int64_t packed(std::int64_t p, std::int64_t q) {
  return p + q * (q + 1) / 2;
}

} // namespace

double geometric_step(int nodes, const double* coords, const double* dN, double* P,
                      int node_stride) {
  const double* x = coords;
  const double* y = coords + nodes;
  const double* z = coords + 2 * nodes;
  // J(a, b) = sum over nodes of dN(a) X_b: row a is the reference direction r, s, t.
  double j00 = 0, j01 = 0, j02 = 0, j10 = 0, j11 = 0, j12 = 0, j20 = 0, j21 = 0, j22 = 0;
  for (int m = 0; m < nodes; ++m) {
    const double dr = dN[3 * m], ds = dN[3 * m + 1], dt = dN[3 * m + 2];
    j00 += dr * x[m], j01 += dr * y[m], j02 += dr * z[m];
    j10 += ds * x[m], j11 += ds * y[m], j12 += ds * z[m];
    j20 += dt * x[m], j21 += dt * y[m], j22 += dt * z[m];
  }
  // Cofactors cof(a, b) of J.
  const double c00 = j11 * j22 - j12 * j21, c01 = j12 * j20 - j10 * j22,
               c02 = j10 * j21 - j11 * j20;
  const double c10 = j02 * j21 - j01 * j22, c11 = j00 * j22 - j02 * j20,
               c12 = j01 * j20 - j00 * j21;
  const double c20 = j01 * j12 - j02 * j11, c21 = j02 * j10 - j00 * j12,
               c22 = j00 * j11 - j01 * j10;
  const double det = c00 * j00 + c10 * j10 + c20 * j20; // expansion along the first column
  if (P) {
    // The inverse Jacobian is cof^T / det, so det * dN/dx_i = sum_a cof(a, i) dN(a).
    for (int m = 0; m < nodes; ++m) {
      const double dr = dN[3 * m], ds = dN[3 * m + 1], dt = dN[3 * m + 2];
      double* p = P + static_cast<std::int64_t>(m) * node_stride;
      p[0] = c00 * dr + c10 * ds + c20 * dt;
      p[1] = c01 * dr + c11 * ds + c21 * dt;
      p[2] = c02 * dr + c12 * ds + c22 * dt;
    }
  }
  return det;
}

// K = sum over points of w B^T D B / det, B built from the products P = det * dN/dx, with the
// strain order (exx, eyy, ezz, gxy, gyz, gzx). For a node pair (j, i), j <= i, the sums
// g_cd = sum_k (w_k / det_k) P_c(j, k) P_d(i, k) give the 3-by-3 block: a same-direction entry
// combines g_xx, g_yy, g_zz with the normal and shear constants of that direction; an entry
// (a, b), a != b, is C_ab g_ab + G_ab g_ba with the normal coupling C_ab and the shear modulus
// G_ab of the (a, b) plane.
void stiffness(const SolidElement& e, const double* coords, const double* elastic, std::int32_t law,
               double* out) {
  // Derivative products, node by node ([node][point][3]) so that the pair loop reads two
  // contiguous runs; on the stack, so the routine is reentrant.
  double products[max_nodes * max_points * 3];
  double scaled_products[max_nodes * max_points * 3];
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
  elasticity::elasticity_vector(law, elastic, D);
  const double d1 = D[0], d2 = D[1], d3 = D[2], d4 = D[3], d5 = D[4], d6 = D[5];
  const double d7 = D[6], d8 = D[7], d9 = D[8];

  for (int i = 0; i < nodes; ++i) {
    const double* p = products + i * stride;
    // Packed start of the columns x_i, y_i, z_i.
    const std::int64_t cx = packed(0, 3 * i), cy = packed(0, 3 * i + 1), cz = packed(0, 3 * i + 2);
    for (int j = 0; j <= i; ++j) {
      const double* q = scaled_products + j * stride;
      double gxx = 0, gxy = 0, gxz = 0, gyx = 0, gyy = 0, gyz = 0, gzx = 0, gzy = 0, gzz = 0;
      for (int k = 0; k < stride; k += 3) {
        const double qx = q[k], qy = q[k + 1], qz = q[k + 2];
        const double px = p[k], py = p[k + 1], pz = p[k + 2];
        gxx += qx * px, gxy += qx * py, gxz += qx * pz;
        gyx += qy * px, gyy += qy * py, gyz += qy * pz;
        gzx += qz * px, gzy += qz * py, gzz += qz * pz;
      }
      const std::int64_t row = 3 * j;
      out[cx + row] = d1 * gxx + d7 * gyy + d9 * gzz;
      out[cy + row] = d2 * gxy + d7 * gyx;
      out[cy + row + 1] = d7 * gxx + d3 * gyy + d8 * gzz;
      out[cz + row] = d4 * gxz + d9 * gzx;
      out[cz + row + 1] = d5 * gyz + d8 * gzy;
      out[cz + row + 2] = d9 * gxx + d8 * gyy + d6 * gzz;
      if (j == i) continue; // the rest of a diagonal block lies in the lower triangle
      out[cx + row + 1] = d2 * gyx + d7 * gxy;
      out[cx + row + 2] = d4 * gzx + d9 * gxz;
      out[cy + row + 2] = d5 * gzy + d8 * gyz;
    }
  }
}

// M = sum over points of rho w det N^T N on each direction: entry (d_j, d_i) for every node
// pair and direction d, nothing between different directions.
void mass(const SolidElement& e, const double* coords, double density, double* out) {
  const int nodes = e.nodes, points = e.points;
  std::fill(out, out + e.packed_size(), 0.0);
  double point_factor[max_points];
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
