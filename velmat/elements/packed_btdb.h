// The element library's B^T D B step: adds the weighted product of a strain matrix with a
// symmetric material matrix into a packed upper triangle. Shared by every element family that
// forms its stiffness point by point from a strain matrix.
#pragma once

namespace velmat {
namespace elements {

// Largest sizes the step serves (strain components, degrees of freedom).
constexpr int btdb_max_strains = 6;
constexpr int btdb_max_dofs = 60;

// Position (from 0) of entry (p, q), p <= q, of a packed upper triangle numbered from 0.
inline long packed_index(long p, long q) {
  return p + q * (q + 1) / 2;
}

// out += weight * B^T D B over the packed upper triangle of the dofs-by-dofs result. B is
// strains-by-dofs, row by row (B[i * dofs + a]); D is the symmetric strains-by-strains matrix
// given by its packed upper triangle (D11, D12, D22, D13, D23, D33, ...).
void add_btdb(int dofs, int strains, const double* B, const double* D, double weight, double* out);

} // namespace elements
} // namespace velmat
