// The MITC4 shell: geometry of the degenerated shell at the tying and integration points,
// covariant strains (in-plane as polynomials in the thickness coordinate, transverse shear
// tied to the edge midpoints), the contravariant law, and the 20-DOF stiffness formed by the
// library's B^T D B step, then turned into one of the six-DOF forms; and the surface load.
#include "velmat/elements/plate_shell/mitc4.h"

#include "common/host.h"
#include "common/vec3.h"
#include "velmat/elements/packed_btdb.h"
#include "velmat/elements/reference/centred_square.h"
#include "velmat/materials/shell_contravariant.h"

#include <algorithm>
#include <cmath>

namespace velmat {
namespace plate_shell {
namespace {

using elements::packed_index;

constexpr int nodes = mitc4_nodes;
constexpr int dofs = mitc4_five_dofs;
constexpr double director_penalty = 100000; // times E, on phi along the director
constexpr double drilling_factor = 100;     // times E A h_n, on (omega_n - phi_n)^2

using mexkit::vec3::cross;
using mexkit::vec3::dot;

// Where the shape table keeps the values of point p (0..3) of a set (0 integration, 1 tying).
const double* table_N(const double* table, int set, int p) {
  return table + 16 * set + 4 * p;
}
const double* table_dN(const double* table, int set, int p) {
  return table + 32 + 32 * set + 8 * p;
}

// Geometry of the shell at one point of the mid-surface: covariant base vectors a_r, a_s,
// director d = sum N_k (h_k/2) V3_k and its derivatives, thickness h and t2 = sum N_k h_k^2/4.
struct PointGeometry {
  const double* N;  // N_k
  const double* dN; // (dN_k/dr, dN_k/ds)
  double ar[3], as[3], d[3], dr[3], ds[3];
  double h, t2;
};

PointGeometry point_geometry(const double* coords, const double* thickness, const double* directors,
                             const double* N, const double* dN) {
  PointGeometry g{N, dN, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0, 0};
  for (int k = 0; k < nodes; ++k) {
    const double half = thickness[k] / 2;
    g.h += N[k] * thickness[k];
    g.t2 += N[k] * half * half;
    for (int c = 0; c < 3; ++c) {
      const double X = coords[k + nodes * c], V = half * directors[3 * k + c];
      g.ar[c] += dN[2 * k] * X;
      g.as[c] += dN[2 * k + 1] * X;
      g.d[c] += N[k] * V;
      g.dr[c] += dN[2 * k] * V;
      g.ds[c] += dN[2 * k + 1] * V;
    }
  }
  return g;
}

// The nodal director increments as vectors: W_k = (h_k/2) V1_k for alpha, (h_k/2) V2_k for beta.
struct IncrementVectors {
  double alpha[nodes][3], beta[nodes][3];
};

IncrementVectors increment_vectors(const double* thickness, const NodalFrames& f) {
  IncrementVectors w{};
  for (int k = 0; k < nodes; ++k)
    for (int c = 0; c < 3; ++c) {
      w.alpha[k][c] = thickness[k] / 2 * f.V1[k][c];
      w.beta[k][c] = thickness[k] / 2 * f.V2[k][c];
    }
  return w;
}

// Transverse strain row at the mid-surface, e4 = a_r.U_zeta + d.U_r (direction 0) or
// e5 = a_s.U_zeta + d.U_s (direction 1), over the DOFs node by node.
void transverse_row(const PointGeometry& g, const IncrementVectors& w, int direction, double scale,
                    double* row) {
  const double* a = direction == 0 ? g.ar : g.as;
  for (int k = 0; k < nodes; ++k) {
    const double dNk = g.dN[2 * k + direction];
    for (int c = 0; c < 3; ++c) row[5 * k + c] += scale * g.d[c] * dNk;
    row[5 * k + 3] += scale * g.N[k] * dot(a, w.alpha[k]);
    row[5 * k + 4] += scale * g.N[k] * dot(a, w.beta[k]);
  }
}

// In-plane strain rows e1 = g_r.U_r, e2 = g_s.U_s, e3 = g_r.U_s + g_s.U_r as B0 + z B1 + z^2 B2
// (three rows of 20 each), g_r = a_r + z d_r and g_s = a_s + z d_s.
struct InPlaneRows {
  double B0[3 * dofs], B1[3 * dofs], B2[3 * dofs];
};

InPlaneRows in_plane_rows(const PointGeometry& g, const IncrementVectors& w) {
  InPlaneRows b{};
  for (int k = 0; k < nodes; ++k) {
    const double Nr = g.dN[2 * k], Ns = g.dN[2 * k + 1];
    for (int c = 0; c < 3; ++c) {
      const int a = 5 * k + c;
      b.B0[a] = Nr * g.ar[c];
      b.B1[a] = Nr * g.dr[c];
      b.B0[dofs + a] = Ns * g.as[c];
      b.B1[dofs + a] = Ns * g.ds[c];
      b.B0[2 * dofs + a] = Ns * g.ar[c] + Nr * g.as[c];
      b.B1[2 * dofs + a] = Ns * g.dr[c] + Nr * g.ds[c];
    }
    const double* W[2] = {w.alpha[k], w.beta[k]};
    for (int i = 0; i < 2; ++i) {
      const int a = 5 * k + 3 + i;
      b.B1[a] = Nr * dot(g.ar, W[i]);
      b.B2[a] = Nr * dot(g.dr, W[i]);
      b.B1[dofs + a] = Ns * dot(g.as, W[i]);
      b.B2[dofs + a] = Ns * dot(g.ds, W[i]);
      b.B1[2 * dofs + a] = Ns * dot(g.ar, W[i]) + Nr * dot(g.as, W[i]);
      b.B2[2 * dofs + a] = Ns * dot(g.dr, W[i]) + Nr * dot(g.ds, W[i]);
    }
  }
  return b;
}

// The 20-DOF stiffness, node-major, into a packed triangle of 210 values.
void five_dof_stiffness(const double* coords, const double* elastic, std::int32_t formulation,
                        const double* table, const double* directors, const NodalFrames& frames,
                        double* K) {
  const double E = elastic[0], nu = elastic[1];
  const double* thickness = elastic + 2;
  const IncrementVectors w = increment_vectors(thickness, frames);
  PointGeometry tying[4];
  for (int p = 0; p < 4; ++p)
    tying[p] =
        point_geometry(coords, thickness, directors, table_N(table, 1, p), table_dN(table, 1, p));
  std::fill(K, K + dofs * (dofs + 1) / 2, 0.0);
  const double z_points[2] = {-reference::centred_gauss, reference::centred_gauss};
  for (int p = 0; p < 4; ++p) {
    const PointGeometry g =
        point_geometry(coords, thickness, directors, table_N(table, 0, p), table_dN(table, 0, p));
    const double r = reference::centred_gauss_points[p][0];
    const double s = reference::centred_gauss_points[p][1];
    // Transverse shear rows, at the point itself or tied to the edge midpoints.
    double shear[2 * dofs] = {};
    if (formulation == assumed_shear_off) {
      transverse_row(g, w, 0, 1, shear);
      transverse_row(g, w, 1, 1, shear + dofs);
    } else {
      transverse_row(tying[0], w, 0, (1 - s) / 2, shear);
      transverse_row(tying[1], w, 0, (1 + s) / 2, shear);
      transverse_row(tying[2], w, 1, (1 - r) / 2, shear + dofs);
      transverse_row(tying[3], w, 1, (1 + r) / 2, shear + dofs);
    }
    const InPlaneRows b = in_plane_rows(g, w);
    for (const double z : z_points) {
      double B[5 * dofs];
      for (int a = 0; a < 3 * dofs; ++a) B[a] = b.B0[a] + z * (b.B1[a] + z * b.B2[a]);
      std::copy(shear, shear + 2 * dofs, B + 3 * dofs);
      double gr[3], gs[3];
      for (int c = 0; c < 3; ++c) {
        gr[c] = g.ar[c] + z * g.dr[c];
        gs[c] = g.as[c] + z * g.ds[c];
      }
      const double g11 = dot(gr, gr), g12 = dot(gr, gs), g22 = dot(gs, gs);
      const double delta = g11 * g22 - g12 * g12;
      double C[15];
      shell_law::contravariant_law(E, nu, g22 / delta, -g12 / delta, g11 / delta, g.h, C);
      elements::add_btdb(dofs, 5, B, C, std::sqrt(delta * g.t2), K);
    }
  }
}

double packed_value(const double* K, int p, int q) {
  return p <= q ? K[packed_index(p, q)] : K[packed_index(q, p)];
}

// T^T K20 T with T_k = [[I3, 0], [0, V1_k^T; V2_k^T]], plus the penalty on phi along V3_k.
// Column q of T holds one entry (a translation) or two (phi_c: V1_c at alpha, V2_c at beta).
void global_six_dofs(const double* K20, const NodalFrames& f, const double* directors, double E,
                     double* out) {
  constexpr int n6 = mitc4_six_dofs;
  int row[n6][2];
  double value[n6][2];
  int entries[n6];
  for (int k = 0; k < nodes; ++k)
    for (int c = 0; c < 3; ++c) {
      const int t = 6 * k + c, phi = 6 * k + 3 + c;
      entries[t] = 1, row[t][0] = 5 * k + c, value[t][0] = 1;
      entries[phi] = 2, row[phi][0] = 5 * k + 3, row[phi][1] = 5 * k + 4;
      value[phi][0] = f.V1[k][c], value[phi][1] = f.V2[k][c];
    }
  double KT[dofs][n6]; // K20 T
  for (int a = 0; a < dofs; ++a)
    for (int q = 0; q < n6; ++q) {
      double v = 0;
      for (int e = 0; e < entries[q]; ++e) v += packed_value(K20, a, row[q][e]) * value[q][e];
      KT[a][q] = v;
    }
  for (int q = 0; q < n6; ++q)
    for (int p = 0; p <= q; ++p) {
      double v = 0;
      for (int e = 0; e < entries[p]; ++e) v += value[p][e] * KT[row[p][e]][q];
      out[packed_index(p, q)] = v;
    }
  for (int k = 0; k < nodes; ++k) {
    const double* V3 = directors + 3 * k;
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i <= j; ++i)
        out[packed_index(6 * k + 3 + i, 6 * k + 3 + j)] += director_penalty * E * V3[i] * V3[j];
  }
}

// The 20-DOF values with node n's five DOFs at 6n .. 6n+4 (from 0), and the drilling energy
// 100 E A sum_n h_n (omega_n - phi_n)^2, omega_n the mean rigid rotation of node n's two edges.
// A is the area in x, y whatever the node order: signed, a clockwise element would take away
// drilling energy while its 20-DOF part stays as it is.
void drilling_six_dofs(const double* K20, const double* coords, const double* elastic,
                       double* out) {
  constexpr int n6 = mitc4_six_dofs;
  std::fill(out, out + n6 * (n6 + 1) / 2, 0.0);
  for (int q = 0; q < dofs; ++q)
    for (int p = 0; p <= q; ++p)
      out[packed_index(6 * (p / 5) + p % 5, 6 * (q / 5) + q % 5)] = K20[packed_index(p, q)];
  const double* x = coords;
  const double* y = coords + nodes;
  double area = 0;
  for (int i = 0; i < nodes; ++i) {
    const int j = (i + 1) % nodes;
    area += x[i] * y[j] - x[j] * y[i];
  }
  area = std::fabs(area) / 2;
  // Edges (1,2), (2,3), (3,4), (1,4) from 0, and the two edges of each node.
  const int edge[4][2] = {{0, 1}, {1, 2}, {2, 3}, {0, 3}};
  const int node_edges[4][2] = {{0, 3}, {0, 1}, {1, 2}, {2, 3}};
  double c[4], s[4];
  for (int e = 0; e < 4; ++e) {
    const int i = edge[e][0], j = edge[e][1];
    const double dx = x[j] - x[i], dy = y[j] - y[i];
    const double twice_l2 = 2 * (dx * dx + dy * dy);
    c[e] = -dy / twice_l2;
    s[e] = dx / twice_l2;
  }
  const double E = elastic[0];
  const double* thickness = elastic + 2;
  for (int n = 0; n < nodes; ++n) {
    double r[n6] = {};
    for (const int e : node_edges[n]) {
      const int i = edge[e][0], j = edge[e][1];
      r[6 * j] += c[e];
      r[6 * i] -= c[e];
      r[6 * j + 1] += s[e];
      r[6 * i + 1] -= s[e];
    }
    r[6 * n + 5] -= 1;
    const double factor = drilling_factor * E * area * thickness[n];
    for (int q = 0; q < n6; ++q)
      for (int p = 0; p <= q; ++p) out[packed_index(p, q)] += factor * r[p] * r[q];
  }
}

// Axis index (0 x, 1 y, 2 z) of a selector.
int preferred_axis(std::int32_t selector) {
  return selector == -2 ? 1 : selector == -3 ? 2 : 0;
}

constexpr double parallel_tolerance = 0.001;

} // namespace

int nodal_frames(const double* directors, std::int32_t selector, bool report, NodalFrames& frames) {
  for (int k = 0; k < nodes; ++k) {
    const double* V3 = directors + 3 * k;
    int axis = preferred_axis(selector);
    double V1[3];
    for (int tried = 1;; ++tried) {
      const double e[3] = {axis == 0 ? 1.0 : 0.0, axis == 1 ? 1.0 : 0.0, axis == 2 ? 1.0 : 0.0};
      cross(V3, e, V1);
      // A direction that is not a number passes: it gives non-finite values, as degenerate
      // geometry does.
      if (!(std::sqrt(dot(V1, V1)) <= parallel_tolerance)) break;
      if (tried == 3) return k;
      if (report) mexPrintf("attention direction parallele normale");
      axis = (axis + 1) % 3;
      if (report) mexPrintf(" nouvel axe privilegie e_");
    }
    const double n1 = std::sqrt(dot(V1, V1));
    double V2[3];
    for (int c = 0; c < 3; ++c) frames.V1[k][c] = V1[c] / n1;
    cross(V3, frames.V1[k], V2);
    const double n2 = std::sqrt(dot(V2, V2));
    for (int c = 0; c < 3; ++c) frames.V2[k][c] = V2[c] / n2;
  }
  return -1;
}

void mitc4_stiffness(const double* coords, const double* elastic, const std::int32_t* integer,
                     const double* table, const double* directors, double* out) {
  NodalFrames frames;
  nodal_frames(directors, integer[1], true, frames);
  const std::int32_t mode = integer[2];
  if (mode == five_dof_output) {
    five_dof_stiffness(coords, elastic, integer[0], table, directors, frames, out);
    return;
  }
  double K20[dofs * (dofs + 1) / 2];
  five_dof_stiffness(coords, elastic, integer[0], table, directors, frames, K20);
  if (mode == drilling_output)
    drilling_six_dofs(K20, coords, elastic, out);
  else
    global_six_dofs(K20, frames, directors, elastic[0], out);
}

void mitc4_load(const double* coords, const double* densities, const std::int32_t* integer,
                const double* table, const double* directors, double* out) {
  NodalFrames frames;
  nodal_frames(directors, integer[1], true, frames);
  double F[dofs] = {};
  for (int p = 0; p < 4; ++p) {
    const double* N = table_N(table, 0, p);
    const double* dN = table_dN(table, 0, p);
    double ar[3] = {0, 0, 0}, as[3] = {0, 0, 0};
    for (int k = 0; k < nodes; ++k)
      for (int c = 0; c < 3; ++c) {
        ar[c] += dN[2 * k] * coords[k + nodes * c];
        as[c] += dN[2 * k + 1] * coords[k + nodes * c];
      }
    const double a11 = dot(ar, ar), a22 = dot(as, as), a12 = dot(ar, as);
    const double dA = std::sqrt(a11 * a22 - a12 * a12);
    for (int c = 0; c < 5; ++c) {
      double q = 0;
      for (int m = 0; m < nodes; ++m) q += N[m] * densities[5 * m + c];
      for (int k = 0; k < nodes; ++k) F[5 * k + c] += q * dA * N[k];
    }
  }
  if (integer[2] == five_dof_output) {
    std::copy(F, F + dofs, out);
    return;
  }
  for (int k = 0; k < nodes; ++k)
    for (int c = 0; c < 3; ++c) {
      out[6 * k + c] = F[5 * k + c];
      out[6 * k + 3 + c] = F[5 * k + 3] * frames.V1[k][c] + F[5 * k + 4] * frames.V2[k][c];
    }
}

} // namespace plate_shell
} // namespace velmat
