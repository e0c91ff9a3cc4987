// The five shape-derivative computations of the integration engine.
#include "velmat/integration/shape_derivatives.h"

#include "common/blas.h"

#include <cmath>

namespace velmat {
namespace integration {
namespace {

// Sums over the nodes of a parametric derivative table at point i times one coordinate column.
inline double node_sum(const double* dN, std::int64_t Nw, std::int64_t i, const double* x,
                       std::int64_t Nnode) {
  double s = 0;
  // Point i's entries lie Nw apart in the table, while the coordinate column is contiguous.
  // Callers choose y or z by passing coords + rows or coords + 2 * rows.
  for (std::int64_t j = 0; j < Nnode; ++j) s += dN[i + j * Nw] * x[j];
  return s;
}

// NDN(j, i) = N(i, j): the value block of the block layout.
void copy_values(const double* N, double* NDN, std::int64_t Nw, std::int64_t Nnode) {
  // The table is transposed so that the node values of one point become contiguous, the order in
  // which the derivative blocks are filled too.
  for (std::int64_t i = 0; i < Nw; ++i)
    for (std::int64_t j = 0; j < Nnode; ++j) NDN[j + i * Nnode] = N[i + j * Nw];
}

// The cofactors a(row, column) of the Jacobian (rows r, s, t; columns x, y, z) and its
// determinant, from the nine sums j[3*direction + coordinate].
struct Cofactors {
  // Indexed a[axis][direction]: the first index is x, y or z and the second r, s or t, so a / det
  // is the inverse Jacobian and multiplies parametric derivatives directly.
  double a[3][3];
  double det;
};

inline Cofactors cofactors(const double j[9]) {
  const double xr = j[0], yr = j[1], zr = j[2], xs = j[3], ys = j[4], zs = j[5], xt = j[6],
               yt = j[7], zt = j[8];
  Cofactors c;
  c.a[0][0] = ys * zt - yt * zs;
  c.a[0][1] = yt * zr - yr * zt;
  c.a[0][2] = yr * zs - ys * zr;
  c.a[1][0] = xt * zs - xs * zt;
  c.a[1][1] = xr * zt - xt * zr;
  c.a[1][2] = xs * zr - xr * zs;
  c.a[2][0] = xs * yt - xt * ys;
  c.a[2][1] = xt * yr - xr * yt;
  c.a[2][2] = xr * ys - xs * yr;
  // Expansion along the x column, reusing the first row of a. With xr = 2, ys = 3, zt = 4 and all
  // other sums zero, a[0][0] is 12 and det is 24.
  c.det = c.a[0][0] * xr + c.a[0][1] * xs + c.a[0][2] * xt;
  return c;
}

} // namespace

void ndn_plane(const double* N, const double* Nr, const double* Ns, const double* coords,
               double* jdet, double* NDN, std::int64_t Nw, std::int64_t rows, std::int64_t Nnode) {
  copy_values(N, NDN, Nw, Nnode);
  const double* X = coords;
  const double* Y = coords + rows;
  double* dx = NDN + Nw * Nnode;
  double* dy = NDN + 2 * Nw * Nnode;
  for (std::int64_t i = 0; i < Nw; ++i) {
    const double xr = node_sum(Nr, Nw, i, X, Nnode), xs = node_sum(Ns, Nw, i, X, Nnode);
    const double yr = node_sum(Nr, Nw, i, Y, Nnode), ys = node_sum(Ns, Nw, i, Y, Nnode);
    const double det = xr * ys - yr * xs;
    // The sign is kept: reversing the node order turns jdet negative, yet the derivatives below
    // stay right because their numerators change sign with it.
    jdet[i] = det;
    for (std::int64_t j = 0; j < Nnode; ++j) {
      const double r = Nr[i + j * Nw], s = Ns[i + j * Nw];
      // Solves r = xr dx + yr dy and s = xs dx + ys dy for the two physical derivatives by
      // Cramer's rule.
      dx[j + i * Nnode] = (ys * r - yr * s) / det;
      dy[j + i * Nnode] = (xr * s - xs * r) / det;
    }
  }
}

void ndn_volume(const double* N, const double* Nr, const double* Ns, const double* Nt,
                const double* coords, double* jdet, double* NDN, std::int64_t Nw, std::int64_t rows,
                std::int64_t Nnode) {
  copy_values(N, NDN, Nw, Nnode);
  const double* tables[3] = {Nr, Ns, Nt};
  double* d[3] = {NDN + Nw * Nnode, NDN + 2 * Nw * Nnode, NDN + 3 * Nw * Nnode};
  for (std::int64_t i = 0; i < Nw; ++i) {
    double sums[9];
    for (int r = 0; r < 3; ++r)
      for (int x = 0; x < 3; ++x)
        sums[3 * r + x] = node_sum(tables[r], Nw, i, coords + x * rows, Nnode);
    const Cofactors c = cofactors(sums);
    jdet[i] = c.det;
    for (std::int64_t j = 0; j < Nnode; ++j) {
      const double r = Nr[i + j * Nw], s = Ns[i + j * Nw], t = Nt[i + j * Nw];
      for (int x = 0; x < 3; ++x)
        d[x][j + i * Nnode] = (c.a[x][0] * r + c.a[x][1] * s + c.a[x][2] * t) / c.det;
    }
  }
}

void ndn_volume_by_node(const double* N, const double* Nr, const double* Ns, const double* Nt,
                        const double* coords, double* jdet, double* NDN, std::int64_t Nw,
                        std::int64_t rows, std::int64_t Nnode) {
  const double* tables[3] = {Nr, Ns, Nt};
  // BLAS takes its sizes and strides as int through pointers, hence the narrowed copies. A stride
  // of Nw makes ddot run along row i of a table.
  const int n = static_cast<int>(Nnode), stride = static_cast<int>(Nw), one = 1;
  for (std::int64_t i = 0; i < Nw; ++i) {
    // Each point owns 4 * Nnode consecutive values. With 8 nodes, point 1 starts at 32 and the x
    // derivative of its node 2 sits at 32 + 4 * 2 + 1 = 41.
    double* block = NDN + 4 * Nnode * i;
    double sums[9];
    for (int r = 0; r < 3; ++r)
      for (int x = 0; x < 3; ++x)
        sums[3 * r + x] = ddot_(&n, tables[r] + i, &stride, coords + x * rows, &one);
    const Cofactors c = cofactors(sums);
    jdet[i] = c.det;
    for (std::int64_t j = 0; j < Nnode; ++j) {
      const double r = Nr[i + j * Nw], s = Ns[i + j * Nw], t = Nt[i + j * Nw];
      block[4 * j] = N[i + j * Nw];
      for (int x = 0; x < 3; ++x)
        block[4 * j + 1 + x] = (c.a[x][0] * r + c.a[x][1] * s + c.a[x][2] * t) / c.det;
    }
  }
}

void jdet_line(const double* Nr, const double* coords, double* jdet, std::int64_t Nw,
               std::int64_t rows, std::int64_t Nnode) {
  for (std::int64_t i = 0; i < Nw; ++i) {
    const double tx = node_sum(Nr, Nw, i, coords, Nnode);
    const double ty = node_sum(Nr, Nw, i, coords + rows, Nnode);
    const double tz = node_sum(Nr, Nw, i, coords + 2 * rows, Nnode);
    // A length has no orientation, so this jdet is never negative: a tangent of (3, 4, 0) gives 5.
    jdet[i] = std::sqrt(tx * tx + ty * ty + tz * tz);
  }
}

void ndn_surface(const double* N, const double* Nr, const double* Ns, const double* coords,
                 double* jdet, double* NDN, std::int64_t Nw, std::int64_t rows, std::int64_t Nnode,
                 double* bas, double* J) {
  copy_values(N, NDN, Nw, Nnode);
  double* d1 = NDN + Nw * Nnode;
  double* d2 = NDN + 2 * Nw * Nnode;
  for (std::int64_t i = 0; i < Nw; ++i) {
    double g1[3], g2[3];
    for (int x = 0; x < 3; ++x) {
      g1[x] = node_sum(Nr, Nw, i, coords + x * rows, Nnode);
      g2[x] = node_sum(Ns, Nw, i, coords + x * rows, Nnode);
    }
    const double a = std::sqrt(g1[0] * g1[0] + g1[1] * g1[1] + g1[2] * g1[2]);
    const double e1[3] = {g1[0] / a, g1[1] / a, g1[2] / a};
    const double c = g2[0] * e1[0] + g2[1] * e1[1] + g2[2] * e1[2];
    // Gram-Schmidt step: g2 loses its part along e1, so b must be measured after this loop. c is
    // kept because the derivatives along e2 and J need it.
    for (int x = 0; x < 3; ++x) g2[x] -= c * e1[x];
    const double b = std::sqrt(g2[0] * g2[0] + g2[1] * g2[1] + g2[2] * g2[2]);
    const double e2[3] = {g2[0] / b, g2[1] / b, g2[2] / b};
    const double e3[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                          e1[0] * e2[1] - e1[1] * e2[0]};
    // This is the area of the parallelogram spanned by the two tangents. For g1 = (2, 0, 0) and g2
    // = (1, 3, 0), a = 2, c = 1, b = 3 and det = 6.
    const double det = a * b;
    jdet[i] = det;
    for (std::int64_t j = 0; j < Nnode; ++j) {
      const double r = Nr[i + j * Nw], s = Ns[i + j * Nw];
      d1[j + i * Nnode] = r / a;
      // From s = c d1 + b d2 with d1 = r / a. In the example above this is s / 3 - r / 6.
      d2[j + i * Nnode] = s / b - (c / det) * r;
    }
    // Column-major 2-by-2 matrix taking (r, s) to (d1, d2): the first is J[0] r + J[2] s, the
    // second J[1] r + J[3] s. The zero reflects that e1 follows the r tangent.
    if (J) {
      J[4 * i] = b / det;
      J[4 * i + 1] = -c / det;
      J[4 * i + 2] = 0;
      J[4 * i + 3] = a / det;
    }
    if (bas)
      for (int x = 0; x < 3; ++x) {
        bas[9 * i + x] = e1[x];
        bas[9 * i + 3 + x] = e2[x];
        bas[9 * i + 6 + x] = e3[x];
      }
  }
}

bool element_derivatives(std::int32_t mode, NdnLayout layout, const ShapeTables& t,
                         const double* coords, std::int64_t rows, double* jdet, double* NDN,
                         double* bas, double* J) {
  switch (mode) {
  case ndn_mode_plane:
    ndn_plane(t.N, t.Nr, t.Ns, coords, jdet, NDN, t.Nw, rows, t.Nnode);
    return true;
  case ndn_mode_volume:
    // Only the volume mode looks at the layout; plane and surface elements are written in block
    // layout whatever is passed.
    if (layout == NdnLayout::by_node)
      ndn_volume_by_node(t.N, t.Nr, t.Ns, t.Nt, coords, jdet, NDN, t.Nw, rows, t.Nnode);
    else
      ndn_volume(t.N, t.Nr, t.Ns, t.Nt, coords, jdet, NDN, t.Nw, rows, t.Nnode);
    return true;
  case ndn_mode_surface:
    ndn_surface(t.N, t.Nr, t.Ns, coords, jdet, NDN, t.Nw, rows, t.Nnode, bas, J);
    return true;
  default:
    // Nothing has been written at this point. Line elements also end here, so their jdet has to
    // come from a separate call to jdet_line.
    return false;
  }
}

} // namespace integration
} // namespace velmat
