// Descriptions of the 3D solid elements (reference nodes, integration rules, shape-function
// tables, faces) and the kernels shared by all of them: stiffness, mass, loads and stresses.
#pragma once

#include <cstdint>

namespace velmat {
namespace solid {

constexpr int max_nodes = 20;      // hexa20
constexpr int max_points = 27;     // 3x3x3 rule of hexa20
constexpr int max_faces = 6;       // hexahedra
constexpr int max_face_nodes = 8;  // eight-node quadrilateral
constexpr int max_face_points = 9; // 3x3 rule on a quadrilateral face

// Integration rule and shape-function tables of one face shape on its reference triangle or
// square. N is [point][node], dN is [point][node][2] (derivatives along r and s).
struct FaceRule {
  int nodes;
  int points;
  const double* weight;
  const double* N;
  const double* dN;
};

// Everything the common routines need to know about one solid (its name is its row's in the
// element dispatch table). Tables are [point][node] for N,
// [point][node][3] for dN (derivatives along r, s, t), and [evaluation node][node][3] for the
// derivatives at the element's own nodes (stress points); reference is [node][3].
struct SolidElement {
  int nodes;
  int points;
  const double* weight;
  const double* N;
  const double* dN;
  const double* node_dN;
  const double* reference; // node positions on the reference element
  int faces;
  int face_slot;         // nodes of the largest face: size of a face's slot in the load data
  int pressure_offset;   // start of the face pressures in the face load data
  const int* face_nodes; // [face][face_slot], element nodes from 0; a smaller face uses the start
  const FaceRule* face_rule[max_faces];

  int dofs() const { return 3 * nodes; }
  std::int64_t packed_size() const { return static_cast<std::int64_t>(dofs()) * (dofs() + 1) / 2; }
  int face_size(int face) const { return face_rule[face]->nodes; }
};

extern const SolidElement tetra4, hexa8, penta6, tetra10, hexa20, penta15;

// Jacobian determinant at one point, from coordinates stored column by column (x of every node,
// then y, then z) and the reference derivatives dN[node][3] at that point. When P is not null it
// receives det * dN/dx, det * dN/dy, det * dN/dz of node m at P[m * node_stride + 0..2].
double geometric_step(int nodes, const double* coords, const double* dN, double* P,
                      int node_stride);

// Packed upper triangle (n(n+1)/2 values, n = 3 * nodes) of the stiffness and of the consistent
// mass. Both write every value of the triangle.
void stiffness(const SolidElement& e, const double* coords, const double* elastic, std::int32_t law,
               double* out);
void mass(const SolidElement& e, const double* coords, double density, double* out);

// Load vector (3 * nodes values): nodal volume forces (3 per node), then the faces whose flags
// ask for them. face_data holds the tractions (3 values per face node, face f at
// 3 * face_slot * f); face pressures start at face_data + pressure_offset (face f at
// face_slot * f). flags holds the traction flags of the faces, then their pressure flags.
void load(const SolidElement& e, const double* coords, const double* volume_forces,
          const double* face_data, const std::int32_t* flags, double* out);

// Number of face_data values that load() reads for these flags (0 when no face is loaded).
std::int64_t face_data_extent(const SolidElement& e, const std::int32_t* flags);

// Stresses sxx, syy, szz, txy, tyz, tzx at each node of the element, node by node, from the
// element displacements (3 per node).
void stress(const SolidElement& e, const double* coords, const double* elastic, std::int32_t law,
            const double* displacements, double* out);

} // namespace solid
} // namespace velmat
