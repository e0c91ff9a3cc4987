// "fs_matrix": follower pressure on the deformed surface and the displacement-pressure coupling,
// and the law's row of the law table with the checks made before the element loop.
#include "velmat/integration/laws/fs_matrix.h"

#include "common/error.h"
#include "velmat/integration/laws/law_rows.h"
#include "velmat/integration/laws/law_strategy.h"

#include <algorithm>
#include <cstdint>

namespace velmat {
namespace laws {
namespace {

// Integrates either the pressure load of a deformed surface with its tangent, or one coupling
// block between displacements and pressure, as the call kind decides. The prepare function and the
// strategy branch on the same kind, so work space is requested exactly when the follower step will
// use it. Both steps clear the leading block of K before adding point contributions. Element DOFs
// are numbered by node, four at a time, whereas K is ordered by field, so the index formulas
// differ between reading values and writing the matrix.
void clear_block(double* K, int nodes, std::int64_t ld) {
  const std::int64_t n = 4 * static_cast<std::int64_t>(nodes);
  for (std::int64_t col = 0; col < n; ++col) std::fill(K + col * ld, K + col * ld + n, 0.0);
}

// R(c, d) of the cross-product matrix of a (R v = a x v).
double cross_matrix(const double a[3], int c, int d) {
  const double R[3][3] = {{0, -a[2], a[1]}, {a[2], 0, -a[0]}, {-a[1], a[0], 0}};
  return R[c][d];
}

} // namespace

// Three force values and three coordinates per node: 8 nodes need 48.
std::size_t fs_work_size(int nodes) {
  return static_cast<std::size_t>(6) * nodes;
}

void fs_follower_pressure(const LawInput& e, double* work, double* K, int ld) {
  const int nodes = e.nodes, points = e.points;
  clear_block(K, nodes, ld);
  double* g = work;
  double* x = work + 3 * nodes; // deformed coordinates, node-major
  std::fill(g, g + 3 * nodes, 0.0);
  // Three orderings meet here: coords is stored by component, the DOF values by node with stride
  // 4, and x by node with stride 3.
  for (int n = 0; n < nodes; ++n)
    for (int c = 0; c < 3; ++c) x[3 * n + c] = e.coords[n + c * nodes] + e.value(4 * n + c);
  for (int ip = 0; ip < points; ++ip) {
    auto table = [points, ip](const double* T, int n) { return T[ip + n * points]; };
    double P = 0, ar[3] = {0, 0, 0}, as[3] = {0, 0, 0};
    for (int n = 0; n < nodes; ++n) {
      // The pressure is the fourth DOF of a node, hence the offset 3.
      P += table(e.N, n) * e.value(4 * n + 3);
      for (int c = 0; c < 3; ++c) {
        ar[c] += table(e.Nr, n) * x[3 * n + c];
        as[c] += table(e.Ns, n) * x[3 * n + c];
      }
    }
    // The normal is not normalised: its length is the surface stretch from (r, s) to the deformed
    // surface. That is why the weight is applied without jdet.
    const double nu[3] = {ar[1] * as[2] - ar[2] * as[1], ar[2] * as[0] - ar[0] * as[2],
                          ar[0] * as[1] - ar[1] * as[0]};
    const double w = e.weights[ip];
    for (int n = 0; n < nodes; ++n) {
      const double scale = P * table(e.N, n) * w;
      for (int c = 0; c < 3; ++c) g[3 * n + c] += scale * nu[c];
      for (int d = 0; d < 3; ++d)
        for (int c = 0; c < 3; ++c) {
          const double rr = cross_matrix(ar, c, d), rs = cross_matrix(as, c, d);
          // The diagonal of both cross matrices is zero, so this skips the inner loop at least for
          // c == d.
          if (rr == 0 && rs == 0) continue;
          // Varying nu = x_r x x_s gives x_r x dx_s - x_s x dx_r, hence Ns goes with rr and Nr
          // with minus rs. P is held fixed, so the pressure columns of K stay zero.
          for (int m = 0; m < nodes; ++m)
            K[c * nodes + n + (d * nodes + m) * static_cast<std::int64_t>(ld)] +=
                scale * (rr * table(e.Ns, m) - rs * table(e.Nr, m));
        }
    }
  }
  // Forces are gathered over the points first and then sent once per DOF; add_force drops those
  // outside the system.
  for (int n = 0; n < nodes; ++n)
    for (int c = 0; c < 3; ++c) e.add_force(4 * n + c, g[3 * n + c]);
}

void fs_coupling(int kind, const LawInput& e, double* K, int ld) {
  const int nodes = e.nodes, points = e.points;
  clear_block(K, nodes, ld);
  // The return comes after the clearing, so an unknown kind yields a zero block instead of old
  // contents.
  if (kind != 1 && kind != 2) return;
  for (int ip = 0; ip < points; ++ip)
    for (int c = 0; c < 3; ++c) {
      // Rows 6 to 8 of a 9-row basis column hold its third vector.
      const double coef =
          e.bas[6 + c + 9 * static_cast<std::int64_t>(ip)] * e.jdet[ip] * e.weights[ip];
      if (coef == 0) continue;
      for (int j = 0; j < nodes; ++j)
        for (int i = 0; i < nodes; ++i) {
          const double v = coef * e.N[ip + j * points] * e.N[ip + i * points];
          // Kind 2 fills the negative transpose of kind 1. With 4 nodes, c = 2, i = 1 and j = 3,
          // kind 1 writes row 9, column 15, and kind 2 writes row 15, column 9.
          if (kind == 1)
            K[c * nodes + i + (3 * nodes + j) * static_cast<std::int64_t>(ld)] -= v;
          else
            K[3 * nodes + j + (c * nodes + i) * static_cast<std::int64_t>(ld)] += v;
        }
    }
}

// ---- the strategy of the matrix integration

namespace {

const char fs_matrix_name[] = "fs_matrix";

std::int64_t prepare_fs_matrix(const integration::LawSetup& s) {
  check_law_sizes(s, 4, fs_matrix_name);
  // This kind returns before the basis and NDN checks because its kernel reads neither table.
  if (s.kind == follower_pressure_kind) {
    check_values_readable(s, fs_matrix_name);
    check_forces_reach_caller(s, fs_matrix_name);
    return static_cast<std::int64_t>(fs_work_size(static_cast<int>(s.Nnode)));
  }
  // law_input passes a null basis for other dimensions, and the coupling kernel reads it without a
  // test.
  const integration::Matrix& bas = s.constants->bas;
  if (bas.rows != 9 || bas.cols != s.Nw)
    mexkit::fail("material 'fs_matrix': call kind %d reads the surface normals from EltConst.bas, "
                 "which must be 9-by-Nw (9-by-%lld); it is %lld-by-%lld",
                 s.kind, static_cast<long long>(s.Nw), static_cast<long long>(bas.rows),
                 static_cast<long long>(bas.cols));
  check_ndn_mode(s, integration::ndn_mode_surface, fs_matrix_name, "the surface coupling");
  return 0;
}

void fs_matrix_strategy(const integration::LawElement& e) {
  // The follower branch needs the work array sized by the prepare function; the coupling branch
  // was given a size of 0 and takes none.
  if (e.kind == follower_pressure_kind)
    fs_follower_pressure(law_input(e), e.work, e.K, static_cast<int>(e.ld));
  else
    fs_coupling(e.kind, law_input(e), e.K, static_cast<int>(e.ld));
}

} // namespace

const integration::Law fs_matrix_law = {fs_matrix_name, integration::NdnLayout::block,
                                        prepare_fs_matrix, fs_matrix_strategy};

} // namespace laws
} // namespace velmat
