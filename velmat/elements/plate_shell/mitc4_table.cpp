// The shape table of "mitcinit", computed at compile time from the bilinear square on
// [-1, 1]^2 at its 2 x 2 Gauss points and at its edge midpoints (the tying points).
#include "velmat/elements/plate_shell/mitc4.h"

#include "velmat/elements/reference/centred_square.h"

namespace velmat {
namespace plate_shell {
namespace {

struct ShapeTable {
  double v[mitc4_table_size];
};

constexpr ShapeTable build_table() {
  ShapeTable t{};
  for (int set = 0; set < 2; ++set)
    for (int p = 0; p < 4; ++p) {
      const double* x =
          set == 0 ? reference::centred_gauss_points[p] : reference::centred_edge_midpoints[p];
      double N[4] = {};
      double dN[4][2] = {};
      reference::centred_quad4(x[0], x[1], N, dN);
      for (int k = 0; k < 4; ++k) {
        t.v[16 * set + 4 * p + k] = N[k];
        t.v[32 + 32 * set + 8 * p + 2 * k] = dN[k][0];
        t.v[32 + 32 * set + 8 * p + 2 * k + 1] = dN[k][1];
      }
    }
  return t;
}

constexpr ShapeTable table = build_table();

} // namespace

const double* mitc4_shape_table() {
  return table.v;
}

} // namespace plate_shell
} // namespace velmat
