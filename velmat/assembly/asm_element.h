// In-place addition of one element matrix into a compressed-column sparse matrix, shared by
// "asmsparse" and the assembly mode of the matrix integration.
#pragma once

#include "common/host.h"

#include <cstdint>

namespace velmat {

// Adds the n-by-n element matrix into the values k_pr of K (row indices k_ir, column starts
// k_jc), mapping element row and column j to global index dof[j] (-1: not assembled). With
// `lower`, pairs whose global row is smaller than their global column are skipped. The element
// values are either a value list read through the 1-based position map (`map`, entry j + i*n
// for element row j and column i; e_ir and e_jc null) or a sparse element matrix (e_ir, e_jc,
// values; `packed` must be false). A contribution whose global position is not stored in K is
// recorded in the missing-entry registry when its mode is not 0; otherwise the call fails before
// anything is added, K left as it was. The caller has checked the arguments with the functions
// below.
void asm_element(const mwIndex* k_ir, const mwIndex* k_jc, double* k_pr, std::int32_t n,
                 bool packed, bool lower, const std::int32_t* dof, const std::int32_t* map,
                 const mwIndex* e_ir, const mwIndex* e_jc, const double* values);

// Fails unless every one of the n dof values is -1 or both a row and a column of a `rows` by
// `columns` matrix.
void check_dof_list(const std::int32_t* dof, std::int32_t n, std::int64_t rows,
                    std::int64_t columns);

// Fails unless the position map has n*n entries and every entry that asm_element reads (the
// pairs it does not skip) lies in 1 .. value_count.
void check_position_map(const std::int32_t* map, std::int64_t map_size, std::int32_t n, bool lower,
                        const std::int32_t* dof, std::int64_t value_count);

} // namespace velmat
