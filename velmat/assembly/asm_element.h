// In-place addition of one element matrix into a compressed-column sparse matrix, shared by
// "asmsparse" and the assembly mode of the matrix integration.
#pragma once

#include "common/host.h"

#include <cstdint>

namespace velmat {

// Where asm_element sends the contributions that find no place in K. With `record` set, each
// one is handed to it (0-based global row and column, value) and the assembly goes on; without
// it the first such value ends the call with "Non-existent matrix item!", after `refused` (when
// set) has been told of it: the 1-based position-map entry, row, column and value of a value
// list (a sparse element fails without telling). Both are called on the caller's thread.
struct MissingSink {
  void* context;
  void (*record)(void* context, std::int32_t row, std::int32_t column, double value);
  void (*refused)(void* context, std::int32_t map_entry, std::int32_t row, std::int32_t column,
                  double value);
};

// Adds the n-by-n element matrix into the values k_pr of K (row indices k_ir, column starts
// k_jc), mapping element row and column j to global index dof[j] (-1: not assembled). With
// `lower`, pairs whose global row is smaller than their global column are skipped. The element
// values are either a value list read through the 1-based position map (`map`, entry j + i*n
// for element row j and column i; e_ir and e_jc null) or a sparse element matrix (e_ir, e_jc,
// values; `packed` must be false). A contribution whose global position is not stored in K goes
// to `missing` (a zero of a value list is dropped). Without a recorder the call fails on such a
// contribution before anything is added: every position is found first, and K is left as it
// was. The caller has checked the arguments with the functions below.
void asm_element(const mwIndex* k_ir, const mwIndex* k_jc, double* k_pr, std::int32_t n,
                 bool packed, bool lower, const std::int32_t* dof, const std::int32_t* map,
                 const mwIndex* e_ir, const mwIndex* e_jc, const double* values,
                 const MissingSink& missing);

// The steps of asm_element for a caller that splits the work of one element between threads
// (each thread owning some columns of K) and must keep asm_element's order of additions and of
// missing entries. Positions are indices into K's values, or the marker.
constexpr std::int64_t position_missing = -1; // K stores no entry there

// The element rows whose DOF is assembled (dof >= 0), sorted by global row, into `order`;
// returns their count.
std::int32_t sorted_element_rows(const std::int32_t* dof, std::int32_t n, std::int32_t* order);

// Positions of the entries (dof[j], dof[i]), j = 0 .. n-1, of element column i (dof[i] >= 0)
// into position[0 .. n-1] (rows with dof[j] < 0 give position_missing); `order` and `sorted`
// come from sorted_element_rows. `previous` is the column of K whose positions `position`
// holds from the call before for the same element, or -1.
void element_column_positions(const mwIndex* k_ir, const mwIndex* k_jc, std::int32_t n,
                              const std::int32_t* dof, const std::int32_t* order,
                              std::int32_t sorted, std::int64_t previous, std::int32_t i,
                              std::int64_t* position);

// Whether asm_element skips the pair (row, column) of global indices: a DOF of -1, or with
// `lower` a row above the diagonal.
inline bool skipped_pair(std::int32_t row, std::int32_t column, bool lower) {
  return row < 0 || column < 0 || (lower && row < column);
}

// A value-list entry with no place in K, as asm_element handles it: a zero is dropped, the sink
// records it, or it is reported and the call fails with "Non-existent matrix item!".
void missing_entry(const MissingSink& missing, std::int32_t map_entry, std::int32_t row,
                   std::int32_t column, double value);

// Fails unless every one of the n dof values is -1 or both a row and a column of a `rows` by
// `columns` matrix.
void check_dof_list(const std::int32_t* dof, std::int32_t n, std::int64_t rows,
                    std::int64_t columns);

// Fails unless the position map has n*n entries and every entry that asm_element reads (the
// pairs it does not skip) lies in 1 .. value_count.
void check_position_map(const std::int32_t* map, std::int64_t map_size, std::int32_t n, bool lower,
                        const std::int32_t* dof, std::int64_t value_count);

} // namespace velmat
