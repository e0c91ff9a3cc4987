// Load vector (nodal volume forces, face tractions and pressures) and nodal stresses of the 3D
// solids, shared by all six elements through their descriptions.
#include "velmat/elements/solid/solid_element.h"
#include "velmat/materials/elasticity.h"

#include <algorithm>
#include <cmath>

namespace velmat {
namespace solid {
void load(const SolidElement& e, const double* coords, const double* volume_forces,
          const double* face_data, const std::int32_t* flags, double* out) {
  const int nodes = e.nodes;
  std::fill(out, out + 3 * nodes, 0.0);

  // Volume forces interpolated from the nodal values, integrated with the volume rule.
  for (int k = 0; k < e.points; ++k) {
    const double* N = e.N + k * nodes;
    const double det = geometric_step(nodes, coords, e.dN + 3 * nodes * k, nullptr, 0);
    double f[3] = {0, 0, 0};
    for (int m = 0; m < nodes; ++m)
      for (int d = 0; d < 3; ++d) f[d] += N[m] * volume_forces[3 * m + d];
    for (int m = 0; m < nodes; ++m) {
      const double c = e.weight[k] * N[m] * det;
      for (int d = 0; d < 3; ++d) out[3 * m + d] += c * f[d];
    }
  }

  // Faces: a face is loaded when either flag is positive; each term is then included when its
  // flag is non-zero. Pressures act along the outward normal t_r x t_s.
  for (int face = 0; face < e.faces; ++face) {
    const std::int32_t traction_flag = flags[face], pressure_flag = flags[e.faces + face];
    if (traction_flag <= 0 && pressure_flag <= 0) continue;
    const FaceRule& rule = *e.face_rule[face];
    const int* list = e.face_nodes + face * e.face_slot;
    const double* traction = face_data + 3 * e.face_slot * face;
    const double* pressure = face_data + e.pressure_offset + e.face_slot * face;
    double face_coords[max_face_nodes][3];
    for (int m = 0; m < rule.nodes; ++m)
      for (int d = 0; d < 3; ++d) face_coords[m][d] = coords[list[m] + d * nodes];

    for (int k = 0; k < rule.points; ++k) {
      const double* N = rule.N + k * rule.nodes;
      const double* dN = rule.dN + 2 * rule.nodes * k;
      double tr[3] = {0, 0, 0}, ts[3] = {0, 0, 0};
      for (int m = 0; m < rule.nodes; ++m)
        for (int d = 0; d < 3; ++d) {
          tr[d] += dN[2 * m] * face_coords[m][d];
          ts[d] += dN[2 * m + 1] * face_coords[m][d];
        }
      const double normal[3] = {tr[1] * ts[2] - tr[2] * ts[1], tr[2] * ts[0] - tr[0] * ts[2],
                                tr[0] * ts[1] - tr[1] * ts[0]};
      const double area =
          std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
      double q[3] = {0, 0, 0};
      if (traction_flag != 0)
        for (int m = 0; m < rule.nodes; ++m)
          for (int d = 0; d < 3; ++d) q[d] += N[m] * traction[3 * m + d];
      if (pressure_flag != 0) {
        double p = 0;
        for (int m = 0; m < rule.nodes; ++m) p += N[m] * pressure[m];
        for (int d = 0; d < 3; ++d) q[d] += p * normal[d] / area;
      }
      for (int m = 0; m < rule.nodes; ++m) {
        const double c = rule.weight[k] * area * N[m];
        for (int d = 0; d < 3; ++d) out[3 * list[m] + d] += c * q[d];
      }
    }
  }
}

std::int64_t face_data_extent(const SolidElement& e, const std::int32_t* flags) {
  std::int64_t extent = 0;
  for (int face = 0; face < e.faces; ++face) {
    const std::int32_t traction_flag = flags[face], pressure_flag = flags[e.faces + face];
    if (traction_flag <= 0 && pressure_flag <= 0) continue;
    if (traction_flag != 0)
      extent = std::max<std::int64_t>(extent, 3 * e.face_slot * face + 3 * e.face_size(face));
    if (pressure_flag != 0)
      extent = std::max<std::int64_t>(extent,
                                      e.pressure_offset + e.face_slot * face + e.face_size(face));
  }
  return extent;
}

// Stresses at the element's own nodes: strains from the derivatives at each node's reference
// position, times the elasticity vector (no coupling between normal and shear components).
void stress(const SolidElement& e, const double* coords, const double* elastic, std::int32_t law,
            const double* displacements, double* out) {
  const int nodes = e.nodes;
  double D[9];
  elasticity::elasticity_vector(law, elastic, D);
  double node_products[max_nodes * 3];
  for (int j = 0; j < nodes; ++j) {
    const double det = geometric_step(nodes, coords, e.node_dN + 3 * nodes * j, node_products, 3);
    double s[6] = {0, 0, 0, 0, 0, 0};
    for (int m = 0; m < nodes; ++m) {
      const double px = node_products[3 * m] / det, py = node_products[3 * m + 1] / det,
                   pz = node_products[3 * m + 2] / det;
      const double ux = displacements[3 * m], uy = displacements[3 * m + 1],
                   uz = displacements[3 * m + 2];
      s[0] += px * D[0] * ux + py * D[1] * uy + pz * D[3] * uz;
      s[1] += px * D[1] * ux + py * D[2] * uy + pz * D[4] * uz;
      s[2] += px * D[3] * ux + py * D[4] * uy + pz * D[5] * uz;
      s[3] += py * D[6] * ux + px * D[6] * uy;
      s[4] += pz * D[7] * uy + py * D[7] * uz;
      s[5] += pz * D[8] * ux + px * D[8] * uz;
    }
    std::copy(s, s + 6, out + 6 * j);
  }
}

} // namespace solid
} // namespace velmat
