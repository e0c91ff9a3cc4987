// The element constants of the integration engine as plain views: what the gateway reads from
// the EltConst structure, handed to the kernels (which never see host arrays).
#pragma once

#include <cstdint>
#include <vector>

namespace velmat {
namespace integration {

// A full double matrix, column-major; `data` is null when the field is absent. Writable: the
// engine's work fields (NDN, jdet, bas, J, CondenseMat) are written in place.
struct Matrix {
  double* data = nullptr;
  std::int64_t rows = 0;
  std::int64_t cols = 0;
  bool present() const { return data != nullptr; }
  std::int64_t size() const { return rows * cols; }
  double& operator()(std::int64_t i, std::int64_t j) const { return data[i + j * rows]; }
  double* column(std::int64_t j) const { return data + j * rows; }
};

// A full int32 matrix, column-major; `present` is false when the field is absent.
struct IntMatrix {
  std::int32_t* data = nullptr; // writable: the engine rewrites point entry 4 in place
  std::int64_t rows = 0;
  std::int64_t cols = 0;
  bool present = false;
  std::int64_t size() const { return rows * cols; }
  std::int32_t operator()(std::int64_t i, std::int64_t j) const { return data[i + j * rows]; }
  std::int32_t* column(std::int64_t j) const { return data + j * rows; }
};

// Fields of EltConst (structure element 0). Shape tables are Nw-by-Nnode; w is Nw-by-4 (r, s, t,
// weight); NDN is Nnode-by-(k*Nw); jdet has Nw rows; bas (9-by-Nw) and J (4-by-Nw) are kept only
// by readers that asked for them with those sizes.
struct EltConst {
  Matrix N, Nr, Ns, Nt, w, jdet, NDN, bas, J;

  // Static condensation: Ncondense (absent: 0), the Ndof-by-Ndof work matrix CondenseMat and
  // CondenseInd, a 0-based permutation of the element DOFs that puts the condensed ones last.
  bool has_condense = false;
  std::int64_t ncondense = 0;
  Matrix condense_mat;
  IntMatrix condense_ind;

  // MatrixIntegrationRule: cell k holds the rule table of call kind k+1 (rows of 8 entries);
  // `has_rules` is false when the field is absent or an empty cell array.
  bool has_rules = false;
  std::vector<IntMatrix> rules;

  // material: the law name, its first 14 characters; ConstitTopology: its first cell.
  bool has_material = false;
  char material[15] = {0};
  bool has_topology = false;
  bool topology_is_int32 = false;
  IntMatrix topology;

  // VectMap: per element-matrix row (field-major), the 1-based row of the element DOF table;
  // RhsDefinition: right-hand-side definitions (see rhs_energy.h for the layout); an empty one
  // reads as absent.
  IntMatrix vect_map;
  IntMatrix rhs_definition;
};

} // namespace integration
} // namespace velmat
