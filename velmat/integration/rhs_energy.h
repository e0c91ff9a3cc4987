// Right-hand sides from nodal data and element energies, the two per-element steps of the
// assembly mode besides adding the element matrix.
//
// RhsDefinition layout: one definition is nine int32 fields (type, first InfoAtNode row, row
// step per node, NDN block of the interpolating functions, loaded field, NDN block of the test
// functions, basis selector, first point, number of points). A single row holds one definition
// in its first nine entries; an array of nine rows holds one definition per column, processed
// in column order, all adding into the same right-hand side.
#pragma once

#include "velmat/integration/eltconst.h"
#include "velmat/integration/rhs_target.h"

#include <cstdint>

namespace velmat {
namespace integration {

constexpr std::int32_t rhs_volume_load = 101; // the only definition type that adds anything

struct RhsDefinition {
  std::int32_t type, info_row, info_step, value_block, field, test_block, basis, first_point,
      points;
};

// Number of definitions in the array, or a clear error for another shape.
std::int64_t rhs_definition_count(const IntMatrix& definitions);
RhsDefinition rhs_definition(const IntMatrix& definitions, std::int64_t k);

// Fails unless a type-101 definition stays inside its arrays: InfoAtNode rows (`info_rows`,
// "InfoAtNode is empty" when it holds no values), NDN columns, the Nw points, VectMap entries
// of its field and the DOF table rows they name; a definition that would use a basis fails
// with ".bas not implemented". Other types and definitions without points read nothing.
void check_rhs_definition(const RhsDefinition& d, std::int64_t k, std::int64_t info_rows,
                          std::int64_t info_size, std::int64_t ndn_columns, std::int64_t Nw,
                          std::int64_t Nnode, const IntMatrix& vect_map, std::int64_t dof_rows);

// Adds the load of a type-101 definition for one element: per point ip of its run,
// coef = weight(ip) jdet(ip) sum_j NDN(j, value_block + ip) info[info_row + j info_step], then
// rhs[dofs[VectMap(Nnode field + j) - 1]] += coef NDN(j, test_block + ip) for every node j with
// a non-negative global row.
void add_rhs(const RhsDefinition& d, const double* info, const double* weight, const double* jdet,
             const double* NDN, std::int64_t Nnode, const std::int32_t* vect_map,
             const std::int32_t* dofs, const RhsTarget& rhs);

// Quadratic form x^T K x of the n-by-n K (leading dimension n) with x_k the DOF value of
// element row k: u[dofs[VectMap(k) - 1]], 0 where that global row is negative; `x` is n work
// doubles.
double element_energy(const double* K, std::int64_t n, const std::int32_t* vect_map,
                      const std::int32_t* dofs, const double* u, double* x);

} // namespace integration
} // namespace velmat
