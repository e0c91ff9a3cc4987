// The kernels of the plane, axisymmetric and Fourier elements: one geometric step, one strain
// operator per scheme, and one loop each for stiffness, mass, loads and stresses.
#include "velmat/elements/planar/planar_element.h"

#include <algorithm>
#include <cmath>

namespace velmat {
namespace planar {
namespace {

// 2 pi and the value of pi the Fourier element's measure is defined with (as stored).
constexpr double two_pi = 6.283185307179586;
// This constant has fewer digits than half of two_pi, so replacing one by the other would change
// the last digits of the Fourier matrices.
constexpr double fourier_pi = 3.14159265358979;

// Columns follow one another, column q holding q + 1 entries, so the formula needs p <= q: entry
// (1, 2) lands at 1 + 2 * 3 / 2 = 4. Callers keep the smaller index first.
inline std::int64_t packed(std::int64_t p, std::int64_t q) {
  return p + q * (q + 1) / 2;
}

// Shape values, physical derivatives and temperature weights of every element node at one
// point (zero for nodes outside the point's shape), with det J and the point's coordinates.
struct PointValues {
  // x doubles as the radius r in the axisymmetric and Fourier schemes, and det keeps its sign;
  // measure() decides whether the sign counts.
  double N[max_nodes], gx[max_nodes], gy[max_nodes], T[max_nodes];
  double det, x, y;
};

// Coordinates come as all x, then all y, hence the offset of `nodes` for ym. The sums run over the
// point's own shape, but results are stored by element node, so later loops can run over every
// node whatever the shape. The Jacobian has to be non-singular at the point.
void evaluate(const PointSet& set, int p, int nodes, const double* coords, PointValues& v) {
  std::fill(v.N, v.N + nodes, 0.0);
  std::fill(v.gx, v.gx + nodes, 0.0);
  std::fill(v.gy, v.gy + nodes, 0.0);
  std::fill(v.T, v.T + nodes, 0.0);
  const int s = set.shape_nodes;
  const int* list = set.nodes + p * s;
  const double* N = set.N + p * s;
  const double* dN = set.dN + 2 * p * s;
  double j00 = 0, j01 = 0, j10 = 0, j11 = 0, x = 0, y = 0;
  for (int k = 0; k < s; ++k) {
    const double xm = coords[list[k]], ym = coords[list[k] + nodes];
    j00 += dN[2 * k] * xm, j01 += dN[2 * k] * ym;
    j10 += dN[2 * k + 1] * xm, j11 += dN[2 * k + 1] * ym;
    x += N[k] * xm, y += N[k] * ym;
  }
  const double det = j00 * j11 - j01 * j10;
  for (int k = 0; k < s; ++k) {
    const int m = list[k];
    v.N[m] += N[k];
    v.T[m] += set.temperature[p * s + k];
    // Inverse Jacobian applied to the reference derivatives, with j00 = dx/dr, j01 = dy/dr, j10 =
    // dx/ds and j11 = dy/ds. Dividing by the signed determinant keeps the gradients right for
    // either node orientation.
    v.gx[m] += (j11 * dN[2 * k] - j01 * dN[2 * k + 1]) / det;
    v.gy[m] += (j00 * dN[2 * k + 1] - j10 * dN[2 * k]) / det;
  }
  v.det = det, v.x = x, v.y = y;
}

// The plane measure keeps the sign of det J, so clockwise nodes give a negative one, while the two
// ring schemes take its absolute value. In the Fourier case the factor is the integral over the
// circle: 2 pi for the constant harmonic 0, pi for the squared sine or cosine of any other.
double measure(Scheme scheme, const PointValues& v, double weight, std::int32_t harmonic) {
  switch (scheme) {
  case Scheme::plane:
    return weight * v.det;
  case Scheme::axisymmetric:
    return two_pi * v.x * std::fabs(v.det) * weight;
  default:
    return (harmonic == 0 ? 2 * fourier_pi : fourier_pi) * v.x * std::fabs(v.det) * weight;
  }
}

// Strain operator B[strain][dof] of the scheme at a point (see Scheme for the orders).
void strain_operator(Scheme scheme, int nodes, const PointValues& v, std::int32_t harmonic,
                     double* B) {
  const int strains = strain_count(scheme);
  const int node_dofs = scheme == Scheme::fourier ? 3 : 2, dofs = node_dofs * nodes;
  // Only the non-zero entries are assigned below, so the rest must be cleared at each point.
  std::fill(B, B + strains * dofs, 0.0);
  auto at = [&](int strain, int dof) -> double& { return B[strain * dofs + dof]; };
  const double n = harmonic;
  for (int i = 0; i < nodes; ++i) {
    // The hoop term N / r is used by the axisymmetric and Fourier branches only; their integration
    // points must lie off the axis, where r is zero.
    const double gx = v.gx[i], gy = v.gy[i], hoop = v.N[i] / v.x;
    if (scheme == Scheme::plane) {
      at(0, 2 * i) = gx, at(1, 2 * i + 1) = gy;
      at(2, 2 * i) = gy, at(2, 2 * i + 1) = gx;
    } else if (scheme == Scheme::axisymmetric) {
      at(0, 2 * i + 1) = gy, at(1, 2 * i) = gx, at(2, 2 * i) = hoop;
      at(3, 2 * i) = gy, at(3, 2 * i + 1) = gx;
    } else {
      const int r = 3 * i, t = 3 * i + 1, z = 3 * i + 2;
      at(0, r) = gx, at(1, z) = gy;
      // The factors n come from differentiating along the angle, with u_r and u_z varying as cos(n
      // t) and u_t as sin(n t). For harmonic 0 they vanish, and u_t then appears only in grt and
      // gtz, uncoupled from u_r and u_z.
      at(2, r) = hoop, at(2, t) = n * hoop;
      at(3, r) = gy, at(3, z) = gx;
      at(4, r) = -n * hoop, at(4, t) = gx - hoop;
      at(5, t) = gy, at(5, z) = -n * hoop;
    }
  }
}

// out += factor * B^T D B on the packed upper triangle.
void add_btdb(int strains, int dofs, const double* B, const double* D, double factor, double* out) {
  // Forming D B first avoids repeating the product with D for each pair of dofs. D is a full
  // matrix here, and must be symmetric because only entries with a <= b are computed.
  double DB[max_strains * max_dofs];
  for (int s = 0; s < strains; ++s)
    for (int b = 0; b < dofs; ++b) {
      double v = 0;
      for (int t = 0; t < strains; ++t) v += D[s * strains + t] * B[t * dofs + b];
      DB[s * dofs + b] = v;
    }
  for (int b = 0; b < dofs; ++b)
    for (int a = 0; a <= b; ++a) {
      double v = 0;
      for (int s = 0; s < strains; ++s) v += B[s * dofs + a] * DB[s * dofs + b];
      out[packed(a, b)] += factor * v;
    }
}

// The element's coordinates as the kernels use them: the centre node of q5p placed at the
// intersection of the diagonals 1-3 and 2-4.
const double* working_coords(const PlanarElement& e, const double* coords, double* local) {
  // Without a centre node the caller's array is returned as is; otherwise the result is `local`,
  // which must hold 2 * nodes values and live as long as the returned pointer is used. The centre
  // coordinates supplied by the caller are ignored.
  if (!e.centre_node) return coords;
  const int n = e.nodes;
  std::copy(coords, coords + 2 * n, local);
  const double* x = coords;
  const double* y = coords + n;
  // P1 + t (P3 - P1) = P2 + u (P4 - P2).
  const double ax = x[2] - x[0], ay = y[2] - y[0], bx = x[3] - x[1], by = y[3] - y[1];
  const double cx = x[1] - x[0], cy = y[1] - y[0];
  // Solves the two equations for t by eliminating u; the diagonals must not be parallel. For the
  // unit square (0,0), (1,0), (1,1), (0,1): a = (1,1), b = (-1,1), c = (1,0), so t = 1 / 2 and the
  // centre is (0.5, 0.5).
  const double t = (cx * by - cy * bx) / (ax * by - ay * bx);
  local[n - 1] = x[0] + t * ax;
  local[2 * n - 1] = y[0] + t * ay;
  return local;
}

// Mid-edge nodes moved to the middle of their chords.
void straighten(const PlanarElement& e, const double* coords, double* local) {
  // Needs edges of three nodes, since list[2] is taken as the mid-edge node. Corners are copied
  // unchanged.
  const int n = e.nodes;
  std::copy(coords, coords + 2 * n, local);
  for (int edge = 0; edge < e.edges; ++edge) {
    const int* list = e.edge_list + edge * e.edge_nodes;
    for (int d = 0; d < 2; ++d)
      local[list[2] + d * n] = 0.5 * (coords[list[0] + d * n] + coords[list[1] + d * n]);
  }
}

// Initial stress per unit temperature, D alpha, with alpha in strain order.
void thermal_stress(const Formulation& f, const Law& law, const double* alpha, double* sigma0) {
  const int strains = law.strains;
  double a[max_strains];
  // A component marked -1 has no thermal expansion of its own, but may still receive stress
  // through the coupling terms of D.
  for (int s = 0; s < strains; ++s) a[s] = f.alpha_order[s] < 0 ? 0 : alpha[f.alpha_order[s]];
  for (int s = 0; s < strains; ++s) {
    double v = 0;
    for (int t = 0; t < strains; ++t) v += law.D[0][s * strains + t] * a[t];
    sigma0[s] = v;
  }
}

// Uses the temperature weights T, not the shape values N, so temperature may be interpolated
// differently from displacement.
double point_temperature(const PointValues& v, int nodes, const double* T) {
  double t = 0;
  for (int m = 0; m < nodes; ++m) t += v.T[m] * T[m];
  return t;
}

// Edge loads: the nodal loads (traction - pressure * normal) of each edge interpolated along it
// and integrated with the formulation's edge rule, times the tangent length and, in axisymmetry,
// 2 pi r.
void add_edge_loads(const PlanarElement& e, const Formulation& f, const double* coords,
                    const LoadData& data, double* out) {
  const int n = e.nodes, en = e.edge_nodes;
  const reference::EdgeRule& rule = *f.edge_rule;
  for (int edge = 0; edge < e.edges; ++edge) {
    const int* list = e.edge_list + edge * en;
    double X[3][2], normal[3][2], q[3][2];
    for (int k = 0; k < en; ++k) X[k][0] = coords[list[k]], X[k][1] = coords[list[k] + n];
    // Unit normal (dy, -dx)/L of the chord from a to b: outward for counter-clockwise nodes.
    auto chord_normal = [&](int a, int b, double* nv) {
      // An edge from (0,0) to (2,0) gives dx = 2, dy = 0, L = 2 and the normal (0, -1), which
      // points away from an element lying above it.
      const double dx = X[b][0] - X[a][0], dy = X[b][1] - X[a][1];
      const double L = std::sqrt(dx * dx + dy * dy);
      nv[0] = dy / L, nv[1] = -dx / L;
    };
    if (en == 2) {
      chord_normal(0, 1, normal[0]);
      normal[1][0] = normal[0][0], normal[1][1] = normal[0][1];
    } else {
      // Nodes are stored as start, end, mid-edge, so the half chords run 0 to 2 and 2 to 1. Each
      // end takes the normal of its own half; the mid-edge node takes their mean, which is not
      // rescaled and is shorter than 1 on a curved edge.
      chord_normal(0, 2, normal[0]);
      chord_normal(2, 1, normal[1]);
      for (int d = 0; d < 2; ++d) normal[2][d] = 0.5 * (normal[0][d] + normal[1][d]);
    }
    // Flags govern pressures only: tractions are read for every edge. The pressure of an unflagged
    // edge must not be read, because load_data_extent() does not count it. With two nodes per
    // edge, node 0 of edge 1 has its pressure at offset + 2 and its traction at entries 4 and 5.
    const bool pressed = !data.pressure_flags || data.pressure_flags[edge] != 0;
    for (int k = 0; k < en; ++k) {
      const double p = pressed ? data.load_data[e.pressure_offset + en * edge + k] : 0;
      for (int d = 0; d < 2; ++d)
        q[k][d] = data.load_data[2 * (en * edge + k) + d] - p * normal[k][d];
    }
    // Averaging comes after the pressure is folded in, so tractions and pressures are both made
    // uniform along the edge.
    if (e.mean_edge_loads)
      for (int d = 0; d < 2; ++d) {
        double mean = 0;
        for (int k = 0; k < en; ++k) mean += q[k][d] / en;
        for (int k = 0; k < en; ++k) q[k][d] = mean;
      }
    for (int p = 0; p < rule.points; ++p) {
      double tx = 0, ty = 0, r = 0, qs[2] = {0, 0};
      for (int k = 0; k < en; ++k) {
        tx += rule.dN[p][k] * X[k][0], ty += rule.dN[p][k] * X[k][1];
        r += rule.N[p][k] * X[k][0];
        for (int d = 0; d < 2; ++d) qs[d] += rule.N[p][k] * q[k][d];
      }
      // The tangent's length turns the reference weight into arc length, so curved edges are
      // integrated along their true shape.
      double m = rule.w[p] * std::sqrt(tx * tx + ty * ty);
      if (f.scheme != Scheme::plane) m *= two_pi * r;
      for (int k = 0; k < en; ++k)
        for (int d = 0; d < 2; ++d) out[2 * list[k] + d] += m * rule.N[p][k] * qs[d];
    }
  }
}

} // namespace

int strain_count(Scheme scheme) {
  return scheme == Scheme::plane ? 3 : scheme == Scheme::axisymmetric ? 4 : 6;
}

void stiffness(const PlanarElement& e, const Formulation& f, const double* coords, const Law& law,
               std::int32_t harmonic, double* out) {
  double local[2 * max_nodes];
  coords = working_coords(e, coords, local);
  // The point loop only adds, so the output has to start from zero.
  std::fill(out, out + e.packed_size(), 0.0);
  PointValues v;
  double B[max_strains * max_dofs];
  for (int p = 0; p < f.stiffness.points; ++p) {
    evaluate(f.stiffness, p, e.nodes, coords, v);
    const double m = measure(f.scheme, v, f.stiffness.weight[p], harmonic);
    strain_operator(f.scheme, e.nodes, v, harmonic, B);
    // Both terms of a split law use the same B and measure, so the result equals that of the
    // summed matrix.
    for (int term = 0; term < law.terms; ++term)
      add_btdb(law.strains, e.dofs(), B, law.D[term], m, out);
  }
}

void mass(const PlanarElement& e, const Formulation& f, const double* coords, double density,
          std::int32_t harmonic, double* out) {
  double local[2 * max_nodes];
  coords = working_coords(e, coords, local);
  std::fill(out, out + e.packed_size(), 0.0);
  const int c = e.node_dofs;
  PointValues v;
  for (int p = 0; p < f.mass.points; ++p) {
    evaluate(f.mass, p, e.nodes, coords, v);
    const double m = density * measure(f.scheme, v, f.mass.weight[p], harmonic);
    // With j <= i the first packed index never exceeds the second. Entries coupling different
    // components stay at zero.
    for (int i = 0; i < e.nodes; ++i)
      for (int j = 0; j <= i; ++j)
        for (int d = 0; d < c; ++d) out[packed(c * j + d, c * i + d)] += m * v.N[i] * v.N[j];
  }
}

void load(const PlanarElement& e, const Formulation& f, const double* coords, const Law& law,
          const LoadData& data, double* out) {
  double local[2 * max_nodes];
  coords = working_coords(e, coords, local);
  const int n = e.nodes;
  // Loads are laid out with two components per node, as in add_edge_loads().
  std::fill(out, out + 2 * n, 0.0);
  PointValues v;

  // Volume forces interpolated at the points; with a nodal measure the nodal forces are first
  // multiplied by det J at their node and the interpolated product integrated on the reference.
  double forces[2 * max_nodes];
  // A copy is needed because the nodal forces may be scaled below and the caller's array is
  // read-only.
  std::copy(data.volume_forces, data.volume_forces + 2 * n, forces);
  if (f.volume_nodal_measure)
    for (int m = 0; m < n; ++m) {
      // Point m of node_points has to be node m, since its determinant scales that node's force.
      evaluate(f.node_points, m, n, coords, v);
      forces[2 * m] *= v.det, forces[2 * m + 1] *= v.det;
    }
  for (int p = 0; p < f.volume.points; ++p) {
    evaluate(f.volume, p, n, coords, v);
    const double m =
        f.volume_nodal_measure ? f.volume.weight[p] : measure(f.scheme, v, f.volume.weight[p], 0);
    double g[2] = {0, 0};
    for (int k = 0; k < n; ++k) g[0] += v.N[k] * forces[2 * k], g[1] += v.N[k] * forces[2 * k + 1];
    for (int i = 0; i < n; ++i)
      out[2 * i] += m * v.N[i] * g[0], out[2 * i + 1] += m * v.N[i] * g[1];
  }

  add_edge_loads(e, f, coords, data, out);

  // From here on only the thermal term remains. Without one, data.alpha and the law are never
  // read, and the calling routine leaves them null and empty.
  if (f.temperature_offset < 0) return;
  // Nodes with no temperature in the load data keep zero and count only through their weights in
  // the thermal point set.
  double T[max_nodes] = {};
  const double* temperatures = data.load_data + f.temperature_offset;
  for (int k = 0; k < f.temperature_count; ++k) T[f.temperature_nodes[k]] = temperatures[k];
  double sigma0[max_strains], B[max_strains * max_dofs];
  thermal_stress(f, law, data.alpha, sigma0);
  double straight[2 * max_nodes];
  if (f.thermal_straight_sides) {
    // A second buffer is used because coords may already point into `local`. Switching coords here
    // affects the thermal term alone; volume and edge loads were formed on the real geometry.
    straighten(e, coords, straight);
    coords = straight;
  }
  const int strains = law.strains, dofs = e.dofs();
  for (int p = 0; p < f.thermal.points; ++p) {
    evaluate(f.thermal, p, n, coords, v);
    const double m = measure(f.scheme, v, f.thermal.weight[p], 0) * point_temperature(v, n, T);
    strain_operator(f.scheme, n, v, 0, B);
    for (int a = 0; a < dofs; ++a) {
      double s = 0;
      for (int k = 0; k < strains; ++k) s += B[k * dofs + a] * sigma0[k];
      out[a] += m * s;
    }
  }
}

void stress(const PlanarElement& e, const Formulation& f, const double* coords, const Law& law,
            const double* displacements, const double* thermal_data, double* out) {
  double local[2 * max_nodes];
  coords = working_coords(e, coords, local);
  const int n = e.nodes, strains = law.strains, dofs = e.dofs();
  double sigma0[max_strains] = {}, B[max_strains * max_dofs], sum[max_strains] = {};
  // thermal_data is touched only under this flag, so it may be absent otherwise.
  if (f.stress_thermal) thermal_stress(f, law, thermal_data, sigma0);
  double total = 0;
  PointValues v;
  for (int p = 0; p < f.stress.points; ++p) {
    evaluate(f.stress, p, n, coords, v);
    // With weight 1 the total is the number of points. Stresses 10 and 20 at points of measure 1
    // and 3 give 70 / 4 = 17.5 by the weighted mean and 15 by the plain one.
    const double w = f.stress_area_mean ? measure(f.scheme, v, f.stress.weight[p], 0) : 1.0;
    const double T = f.stress_thermal ? point_temperature(v, n, thermal_data + 3) : 0;
    strain_operator(f.scheme, n, v, 0, B);
    double strain[max_strains];
    for (int k = 0; k < strains; ++k) {
      double s = 0;
      for (int a = 0; a < dofs; ++a) s += B[k * dofs + a] * displacements[a];
      strain[k] = s;
    }
    for (int k = 0; k < strains; ++k) {
      double s = 0;
      // D[0] is the whole law here: laws built for stresses have a single term.
      for (int t = 0; t < strains; ++t) s += law.D[0][k * strains + t] * strain[t];
      sum[k] += w * (s - sigma0[k] * T);
    }
    total += w;
  }
  // The order is applied last, so sums stay in strain order throughout; total must be non-zero.
  for (int k = 0; k < strains; ++k) out[k] = sum[f.stress_order[k]] / total;
}

std::int64_t load_data_extent(const PlanarElement& e, const Formulation& f,
                              const std::int32_t* pressure_flags) {
  const int en = e.edge_nodes;
  // Keep this in step with what load() reads, since the caller checks its array against the
  // result. For four two-node edges the tractions take 16 values; with pressures from entry 16 and
  // only edge 1 flagged, the extent is 16 + 2 * 2 = 20. Taking maxima makes the order of the
  // blocks irrelevant.
  std::int64_t extent = 2 * en * e.edges; // tractions of every edge
  for (int edge = 0; edge < e.edges; ++edge)
    if (!pressure_flags || pressure_flags[edge] != 0)
      extent = std::max<std::int64_t>(extent, e.pressure_offset + en * (edge + 1));
  if (f.temperature_offset >= 0)
    extent = std::max<std::int64_t>(extent, f.temperature_offset + f.temperature_count);
  return extent;
}

} // namespace planar
} // namespace velmat
