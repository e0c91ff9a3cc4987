// Material-law strategies of the matrix integration: the interface a law kernel implements and
// the table through which the engine finds a law by the name in EltConst.material. Each law
// lives in its own file and is listed once in law_table.cpp.
#pragma once

#include "velmat/integration/eltconst.h"
#include "velmat/integration/rhs_target.h"
#include "velmat/integration/shape_derivatives.h"

#include <cstdint>

namespace velmat {
namespace integration {

// What a law may check before the element loop: everything it will read for any element of
// the group must lie inside these arrays.
struct LawSetup {
  const EltConst* constants;   // shape tables, NDN, jdet, bas, ConstitTopology
  std::int64_t Nnode, Nw;      // nodes per element, integration points
  std::int64_t order;          // rows (= columns, = leading dimension) of the element matrix
  std::int32_t kind;           // call kind of the pass
  bool assembly;               // false: single mode (no DOF values: u = 0, nothing scattered)
  const IntMatrix* point;      // element descriptors (entry 3 NDN mode, 6 props offset)
  std::int64_t first_element;  // columns first_element .. first_element + element_count - 1
  std::int64_t element_count;  //   of point, of the DOF table and of the initial stresses
  std::int64_t props_size;     // entries of props (an element's block starts at point entry 6)
  const double* props;         // the props values
  std::int64_t dof_rows;       // rows of the DOF table (0 in single mode)
  std::int64_t u_rows, u_cols; // DOF value matrix (0 in single mode)
  const Matrix* initial;       // initial stress table (input 7; may be empty)
  bool forces;                 // column 1 of the DOF values receives forces (assembly mode
                               //   with two or more columns, not energy mode)
  bool complex_u;              // the DOF value matrix is complex
};

// One element as a law kernel sees it. Every pointer has been checked by the law's prepare.
struct LawElement {
  const EltConst* constants;
  std::int64_t Nnode, Nw;
  std::int64_t element;     // column of the element in point, DOF table, initial stresses
  const double* coords;     // Nnode-by-3, column-major (x, y, z of each node)
  const double* props;      // the element's props block
  const std::int32_t* dofs; // the element's DOF table column (node-major); null in single mode
  const double* u;          // column 0 of the DOF values (u_rows entries); null: u = 0
  RhsTarget rhs;            // column 1 of the DOF values or a log; empty: nothing is scattered
  const double* initial;    // the element's initial stress column, or null
  std::int32_t kind;        // call kind
  double* K;                // element matrix, column-major, field-major order
  std::int64_t ld;          // its leading dimension
  double* work;             // the law's work doubles (as many as prepare asked for)
};

struct Law {
  const char* name; // compared with the first 14 characters of EltConst.material
  NdnLayout layout; // layout of NDN the law reads (volume elements)
  // Fails unless every array holds what the element kernel reads for the group; returns the
  // number of work doubles the kernel needs per call (allocated once, reused per element).
  std::int64_t (*prepare)(const LawSetup& setup);
  // Adds the element's matrix (and right-hand sides) for one element into K.
  void (*element)(const LawElement& e);
};

// The law named by `material` (first 14 characters), or null.
const Law* find_law(const char* material);

// The law named by `material`; an unknown name is printed ("'name' not supported") and fails
// with " not supported".
const Law& select_law(const char* material);

} // namespace integration
} // namespace velmat
