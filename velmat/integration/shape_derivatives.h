// Physical shape-function derivatives and Jacobian determinants of one element at every
// integration point, from the parametric tables of the element constants. All tables are
// column-major: N, Nr, Ns, Nt are Nw-by-Nnode (entry (i, j) at i + j*Nw), the coordinates are
// one row per node with columns x, y, z (entry (j, d) at j + d*rows).
#pragma once

#include <cstdint>

namespace velmat {
namespace integration {

// NDN layouts. Block layout: column b*Nw + i holds, in row j, quantity b of node j at point i
// (b = 0 the value N_j, b = 1, 2, 3 the derivatives along the physical axes). Node-interleaved
// layout: the 4*Nnode values of point i start at 4*Nnode*i; node j occupies 4j .. 4j+3 with N_j
// and its x, y, z derivatives.
enum class NdnLayout { block, by_node };

// NDN modes: plane element in x-y, volume element, line in space, surface in space.
constexpr std::int32_t ndn_mode_plane = 2;
constexpr std::int32_t ndn_mode_volume = 3;
constexpr std::int32_t ndn_mode_line = 13;
constexpr std::int32_t ndn_mode_surface = 23;

// Number of NDN column blocks of a mode (columns = blocks * Nw), or 0 for an unknown mode.
constexpr std::int64_t ndn_blocks(std::int32_t mode) {
  return mode == ndn_mode_volume                                                         ? 4
         : (mode == ndn_mode_plane || mode == ndn_mode_surface || mode == ndn_mode_line) ? 3
                                                                                         : 0;
}

// Plane element: jdet = x_r y_s - y_r x_s; NDN blocks N, dN/dx, dN/dy. `rows` is the row count
// of the coordinate matrix (its leading dimension); the sums run over the first Nnode rows.
void ndn_plane(const double* N, const double* Nr, const double* Ns, const double* coords,
               double* jdet, double* NDN, std::int64_t Nw, std::int64_t rows, std::int64_t Nnode);

// Volume element in block layout: jdet by the cofactors of the Jacobian; NDN blocks N, dN/dx,
// dN/dy, dN/dz.
void ndn_volume(const double* N, const double* Nr, const double* Ns, const double* Nt,
                const double* coords, double* jdet, double* NDN, std::int64_t Nw, std::int64_t rows,
                std::int64_t Nnode);

// The same quantities as ndn_volume in node-interleaved layout, the nine Jacobian sums taken
// with BLAS ddot.
void ndn_volume_by_node(const double* N, const double* Nr, const double* Ns, const double* Nt,
                        const double* coords, double* jdet, double* NDN, std::int64_t Nw,
                        std::int64_t rows, std::int64_t Nnode);

// Line in space: jdet = |sum_j Nr(i, j) X_j|. Nothing else is written.
void jdet_line(const double* Nr, const double* coords, double* jdet, std::int64_t Nw,
               std::int64_t rows, std::int64_t Nnode);

// Surface in space: orthonormal tangent basis e1 (along r), e2, normal e3 = e1 x e2 per point;
// jdet = a*b (a = |g1|, b the length of g2 without its e1 part); NDN blocks N and the
// derivatives along e1 and e2. When not null, bas (9-by-Nw) receives e1, e2, e3 and J (4-by-Nw)
// the inverse local Jacobian (1/a, -c/(a b), 0, 1/b) of each point.
void ndn_surface(const double* N, const double* Nr, const double* Ns, const double* coords,
                 double* jdet, double* NDN, std::int64_t Nw, std::int64_t rows, std::int64_t Nnode,
                 double* bas, double* J);

// Runs the computation of `mode` (plane, volume, surface; volume in `layout`) for one element.
// Returns false for a mode it does not compute (line and unknown modes).
struct ShapeTables {
  const double* N;
  const double* Nr;
  const double* Ns;
  const double* Nt;
  std::int64_t Nw;
  std::int64_t Nnode;
};
bool element_derivatives(std::int32_t mode, NdnLayout layout, const ShapeTables& t,
                         const double* coords, std::int64_t rows, double* jdet, double* NDN,
                         double* bas, double* J);

} // namespace integration
} // namespace velmat
