// "Elastic3DNL": geometrically nonlinear 3D solid with a linear stress-strain matrix picked from
// the element's constants through a 6 x 6 table of indices.
#pragma once

#include "velmat/integration/laws/law_input.h"

#include <cstdint>

namespace velmat {
namespace laws {

// D(k) = block[topology(k) - 1] for the 36 entries of a column-major 6 x 6 matrix; an index 0
// gives a zero entry. Indices are 1-based into the element's constant block.
void elastic3d_nl_matrix(const double* block, const std::int32_t* topology, double D[36]);

// Largest index of the table (0 when every entry is zero); the block must hold that many values.
std::int32_t elastic3d_nl_extent(const std::int32_t* topology);

// Tangent of one element (block-layout NDN, 3 DOFs per node) added into K, field-major with
// leading dimension ld >= 3 Nnode. The stress of each point is D times the small strain of the
// displacement gradient, plus the initial stress (6 Voigt values per point) when `initial` is
// not null. No right-hand side is formed.
void elastic3d_nl_element(const LawInput& e, const double D[36], const double* initial, double* K,
                          int ld);

} // namespace laws
} // namespace velmat
