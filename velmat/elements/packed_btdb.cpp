// out += w B^T D B on a packed upper triangle, through the product D B formed once.
#include "velmat/elements/packed_btdb.h"

namespace velmat {
namespace elements {

void add_btdb(int dofs, int strains, const double* B, const double* D, double weight, double* out) {
  double DB[btdb_max_strains * btdb_max_dofs];
  for (int i = 0; i < strains; ++i)
    for (int a = 0; a < dofs; ++a) {
      double v = 0;
      for (int j = 0; j < strains; ++j) {
        const double d = i <= j ? D[packed_index(i, j)] : D[packed_index(j, i)];
        v += d * B[j * dofs + a];
      }
      DB[i * dofs + a] = weight * v;
    }
  for (int q = 0; q < dofs; ++q) {
    double* column = out + packed_index(0, q);
    for (int p = 0; p <= q; ++p) {
      double v = 0;
      for (int i = 0; i < strains; ++i) v += B[i * dofs + p] * DB[i * dofs + q];
      column[p] += v;
    }
  }
}

} // namespace elements
} // namespace velmat
