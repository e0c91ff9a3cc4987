// The discrete Kirchhoff triangle in its explicit form: derivative vectors written from the
// coefficients P, t, q, r of the three edges, curvatures through the Jacobian of the area
// coordinates, the stiffness through the library's B^T D B step.
#include "velmat/elements/plate_shell/dkt.h"

#include "velmat/elements/packed_btdb.h"
#include "velmat/elements/reference/triangle_midpoint_rule.h"
#include "velmat/materials/plate_bending.h"

#include <algorithm>
#include <cmath>

namespace velmat {
namespace plate_shell {
namespace {

// Consistent mass of the cubic deflection on the reference triangle, per unit |2A|, in the
// DOFs (w, derivative towards the next node, derivative towards the previous node) of each
// node. The ten values are the stored six-digit figures of the element's definition.
constexpr double ma = 0.0960317, mb = 0.0103175, mc = 0.0353175, md = 0.00376984, me = 0.00674603,
                 mf = 0.0015377, mg = 0.00094246, mh = 0.000644841, mi = 0.00124008,
                 mj = 0.000545635;
constexpr double reference_mass[9][9] = {
    {ma, mb, mb, mc, md, me, mc, me, md}, {mb, mf, mg, me, mh, mi, md, mh, mj},
    {mb, mg, mf, md, mj, mh, me, mi, mh}, {mc, me, md, ma, mb, mb, mc, md, me},
    {md, mh, mj, mb, mf, mg, me, mh, mi}, {me, mi, mh, mb, mg, mf, md, mj, mh},
    {mc, md, me, mc, me, md, ma, mb, mb}, {me, mh, mi, md, mh, mj, mb, mf, mg},
    {md, mj, mh, me, mi, mh, mb, mg, mf}};

} // namespace

DktGeometry dkt_geometry(const double* coords) {
  DktGeometry g{};
  const double* X = coords;
  const double* Y = coords + 3;
  // Edges 23, 31, 12: node pairs (i, j) = (1, 2), (2, 0), (0, 1) from 0.
  const int from[3] = {1, 2, 0}, to[3] = {2, 0, 1};
  for (int k = 0; k < 3; ++k) {
    const double xij = X[from[k]] - X[to[k]], yij = Y[from[k]] - Y[to[k]];
    const double l2 = xij * xij + yij * yij;
    g.x[k] = xij;
    g.y[k] = yij;
    g.P[k] = -6 * xij / l2;
    g.t[k] = -6 * yij / l2;
    g.q[k] = 3 * xij * yij / l2;
    g.r[k] = 3 * yij * yij / l2;
  }
  g.two_area = g.x[1] * g.y[2] - g.x[2] * g.y[1]; // x31 y12 - x12 y31
  return g;
}

DktDerivatives dkt_derivatives(const DktGeometry& g, double xi, double eta) {
  const double *P = g.P, *t = g.t, *q = g.q, *r = g.r;
  const double a = 1 - 2 * xi, b = 1 - 2 * eta;
  // Index 0, 1, 2 stands for the edges k = 4, 5, 6.
  const double P4 = P[0], P5 = P[1], P6 = P[2], t4 = t[0], t5 = t[1], t6 = t[2];
  const double q4 = q[0], q5 = q[1], q6 = q[2], r4 = r[0], r5 = r[1], r6 = r[2];
  return {{P6 * a + (P5 - P6) * eta, q6 * a - (q5 + q6) * eta,
           -4 + 6 * (xi + eta) + r6 * a - eta * (r5 + r6), -P6 * a + eta * (P4 + P6),
           q6 * a - eta * (q6 - q4), -2 + 6 * xi + r6 * a + eta * (r4 - r6), -eta * (P5 + P4),
           eta * (q4 - q5), -eta * (r5 - r4)},
          {-P5 * b - xi * (P6 - P5), q5 * b - xi * (q5 + q6),
           -4 + 6 * (xi + eta) + r5 * b - xi * (r5 + r6), xi * (P4 + P6), xi * (q4 - q6),
           -xi * (r6 - r4), P5 * b - xi * (P4 + P5), q5 * b + xi * (q4 - q5),
           -2 + 6 * eta + r5 * b + xi * (r4 - r5)},
          {t6 * a + eta * (t5 - t6), 1 + r6 * a - eta * (r5 + r6), -q6 * a + eta * (q5 + q6),
           -t6 * a + eta * (t4 + t6), -1 + r6 * a + eta * (r4 - r6), -q6 * a - eta * (q4 - q6),
           -eta * (t5 + t4), eta * (r4 - r5), -eta * (q4 - q5)},
          {-t5 * b - xi * (t6 - t5), 1 + r5 * b - xi * (r5 + r6), -q5 * b + xi * (q5 + q6),
           xi * (t4 + t6), xi * (r4 - r6), -xi * (q4 - q6), t5 * b - xi * (t4 + t5),
           -1 + r5 * b + xi * (r4 - r5), -q5 * b - xi * (q4 - q5)}};
}

// d/dx = (y31 d/dxi + y12 d/deta) / 2A and d/dy = -(x31 d/dxi + x12 d/deta) / 2A.
void dkt_curvature(const DktGeometry& g, double xi, double eta, double B[27]) {
  const DktDerivatives H = dkt_derivatives(g, xi, eta);
  const double x31 = g.x[1], x12 = g.x[2], y31 = g.y[1], y12 = g.y[2];
  for (int a = 0; a < 9; ++a) {
    B[a] = y31 * H.Hx_xi[a] + y12 * H.Hx_eta[a];
    B[9 + a] = -x31 * H.Hy_xi[a] - x12 * H.Hy_eta[a];
    B[18 + a] = -x31 * H.Hx_xi[a] - x12 * H.Hx_eta[a] + y31 * H.Hy_xi[a] + y12 * H.Hy_eta[a];
  }
}

void dkt_stiffness(const double* coords, const double* elastic, std::int32_t selector,
                   double* out) {
  const DktGeometry g = dkt_geometry(coords);
  double D[6];
  plate_bending::bending_matrix(selector, elastic, 1 / (6 * g.two_area), D);
  std::fill(out, out + dkt_packed, 0.0);
  double B[27];
  for (const auto& x : reference::edge_midpoint_triangle.x) {
    dkt_curvature(g, x[0], x[1], B);
    elements::add_btdb(dkt_dofs, 3, B, D, 1, out);
  }
}

void dkt_mass(const double* coords, const double* props, std::int32_t selector, double* out) {
  const DktGeometry g = dkt_geometry(coords);
  const double x23 = g.x[0], x31 = g.x[1], x12 = g.x[2];
  const double y23 = g.y[0], y31 = g.y[1], y12 = g.y[2];
  // Per node: w, then the derivatives towards the next and the previous node in terms of
  // (theta_x, theta_y).
  const double block[3][2][2] = {
      {{-y12, x12}, {y31, -x31}}, {{-y23, x23}, {y12, -x12}}, {{-y31, x31}, {y23, -x23}}};
  double T[9][9] = {};
  for (int n = 0; n < 3; ++n) {
    T[3 * n][3 * n] = 1;
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) T[3 * n + 1 + i][3 * n + 1 + j] = block[n][i][j];
  }
  double factor = std::fabs(g.two_area) * props[0];
  if (selector != plate_bending::given_constants) factor *= props[1];
  double MT[9][9]; // Mc T
  for (int i = 0; i < 9; ++i)
    for (int q = 0; q < 9; ++q) {
      double v = 0;
      for (int k = 0; k < 9; ++k) v += reference_mass[i][k] * T[k][q];
      MT[i][q] = v;
    }
  for (int q = 0; q < 9; ++q)
    for (int p = 0; p <= q; ++p) {
      double v = 0;
      for (int k = 0; k < 9; ++k) v += T[k][p] * MT[k][q];
      out[elements::packed_index(p, q)] = factor * v;
    }
}

void dkt_load(const double* coords, const double* pressures, double* out) {
  const double share = dkt_geometry(coords).two_area / 6;
  std::fill(out, out + dkt_dofs, 0.0);
  for (int n = 0; n < 3; ++n) out[3 * n] = share * pressures[n];
}

void dkt_moments(const double* coords, const double* elastic, const double* u, double* out) {
  const DktGeometry g = dkt_geometry(coords);
  const double nu = elastic[1];
  const double Db = plate_bending::rigidity(elastic[0], nu, elastic[2]);
  double B[27];
  const double* c = reference::triangle_centroid;
  dkt_curvature(g, c[0], c[1], B);
  double kappa[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    for (int a = 0; a < 9; ++a) kappa[i] += B[9 * i + a] * u[a];
    kappa[i] /= g.two_area;
  }
  out[0] = Db * kappa[0] + nu * Db * kappa[1];
  out[1] = nu * Db * kappa[0] + Db * kappa[1];
  out[2] = -(1 - nu) / 2 * Db * kappa[2];
}

} // namespace plate_shell
} // namespace velmat
