// The element loop of the matrix integration: every element of a group (or the one element of
// single mode) gets its coordinates gathered, its shape derivatives computed, its matrix formed
// by the pass's strategy (a rule table or a material law), its right-hand sides added, its
// internal DOFs condensed, and is then assembled into a sparse matrix or reduced to an energy.
#pragma once

#include "common/host.h"
#include "velmat/assembly/asm_element.h"
#include "velmat/integration/eltconst.h"
#include "velmat/integration/laws.h"
#include "velmat/integration/rhs_target.h"

#include <cstdint>

namespace velmat {
namespace integration {

// Largest element matrix order the engine forms (its work matrix holds order^2 doubles).
constexpr std::int64_t max_element_order = 4096;

// point entries read per element (0-based); entry 4, the call kind, is rewritten in place.
enum PointEntry : int { point_ndn_mode = 3, point_kind = 4, point_integ = 5, point_props = 6 };
constexpr std::int64_t point_rows = 7;

// A compressed-column sparse matrix whose values are updated in place.
struct SparseTarget {
  const mwIndex* ir = nullptr;
  const mwIndex* jc = nullptr;
  double* pr = nullptr;
  std::int64_t rows = 0, cols = 0;
};

// Everything one call hands to the engine, as plain views.
struct GroupArrays {
  bool assembly = false;
  std::int64_t first_element = 0; // column of the first element in point, NodePos, ...
  std::int64_t element_count = 0;
  IntMatrix node_pos; // 1-based rows of `node`, Nnode-by-elements
  Matrix node;        // model nodes; columns 4, 5, 6 (0-based) hold x, y, z
  IntMatrix point;    // element descriptors; entry 4 is rewritten in place
  IntMatrix integ;
  Matrix props;
  Matrix initial; // initial stress table (material laws)
  IntMatrix map;  // position map of the assembly (assembly mode)
  Matrix info;    // InfoAtNode
  EltConst constants;

  // Assembly mode.
  IntMatrix dof_table;            // element DOF table, one column per element (node-major)
  Matrix u;                       // DOF values (real part); column 1 receives right-hand sides
  const double* u_imag = nullptr; // imaginary part, or null
  SparseTarget K;
  MissingSink missing{}; // where entries outside K's pattern go
  std::int32_t n = 0;    // element DOFs handed to the assembly (descriptor entry 0)
  bool packed = false, lower = false;
  bool energy = false; // descriptor entry 1 = -1: energies into `ener` instead of assembly
  IntMatrix cegi;      // energy mode: 1-based row of each element in `ener`
  Matrix ener;

  int threads = 1; // threads the assembly mode may use (small groups use one)
};

// One integration pass: its call kind, the output it fills (0 or 1) and its strategy.
struct Pass {
  std::int32_t kind = 0;
  int output = 0;
  const IntMatrix* rule = nullptr; // rule-driven strategy, or
  const Law* law = nullptr;        // a material law
};

struct GroupPlan {
  std::int64_t order = 0; // Ndof: rows and columns of the element matrix
  std::int64_t Nnode = 0, Nw = 0;
  std::int32_t first_kind = 0; // point entry 4 of column 0 on entry
  int pass_count = 0;
  Pass passes[2];
  bool rhs = false;          // right-hand-side definitions run
  std::int64_t law_work = 0; // work doubles of the law strategies
};

// Element matrix order Ndof = integ[point(5, 0) + 2] + Ncondense, checked.
std::int64_t element_order(const GroupArrays& g);

// Checks everything the loop will read or write (offsets, indices, sizes, strategies) and
// returns the plan; writes nothing. Fails with the engine's messages.
GroupPlan plan_group(const GroupArrays& g);

// Runs the plan. `outputs` are the two order-by-order result matrices (the second may be null
// when the plan does not fill it); in assembly mode outputs[0] is the element work matrix and is
// returned zero. Work memory is taken once for the call.
void run_group(GroupArrays& g, const GroupPlan& plan, double* const outputs[2]);

// ---- The steps of one element, shared by the element loop and the parallel assembly

// One thread's arrays for the element steps: the constants, whose NDN, jdet, bas, J and
// CondenseMat this thread writes; the coordinates (3 Nnode doubles), the law's work
// (plan.law_work) and the energy gather vector (descriptor entry 0); where right-hand sides go.
struct ElementWork {
  const EltConst* constants;
  double* coords;
  double* law;
  double* gather;
  RhsTarget rhs;
};

// Whether the pass's law adds internal forces into the right-hand sides.
bool law_scatters(const GroupArrays& g, const Pass& pass);

// Element e of the pass: coordinates, shape derivatives, the element matrix added into K
// (order-by-order, zero on entry), its right-hand sides (into w.rhs) and its condensation.
void form_element(const GroupArrays& g, const GroupPlan& plan, const Pass& pass, std::int64_t e,
                  const ElementWork& w, double* K);

// Energy of element e with column `column` of the DOF values (and its imaginary part), from
// its (condensed) matrix K; `gather` holds descriptor entry 0 doubles.
double element_energy_of(const GroupArrays& g, std::int64_t e, std::int64_t column, const double* K,
                         double* gather);

} // namespace integration
} // namespace velmat
