// What the three law strategies of the matrix integration share: the checks each makes before
// the element loop (so that a refused call writes nothing), and the plain view of one element
// that the law kernels take.
#pragma once

#include "velmat/integration/laws.h"
#include "velmat/integration/laws/law_input.h"

#include <cstdint>

namespace velmat {
namespace laws {

// The law's element matrix needs fields * Nnode rows; in assembly mode the DOF table as many.
void check_law_sizes(const integration::LawSetup& s, int fields, const char* law);

// Every element of the group must have NDN mode `mode` (point entry 3).
void check_ndn_mode(const integration::LawSetup& s, std::int32_t mode, const char* law,
                    const char* reason);

// A law that reads the current DOF values needs column 1 of the DOF value matrix: one with rows
// but no column holds none of the values the DOF table points at.
void check_values_readable(const integration::LawSetup& s, const char* law);

// A law that adds forces into column 1 of the DOF values needs a real DOF value matrix: a host
// may hand a complex one over as a converted copy, which the forces would never leave.
void check_forces_reach_caller(const integration::LawSetup& s, const char* law);

// "ConstitTopology must be int32" unless the first cell of ConstitTopology is int32.
void check_topology_class(const integration::LawSetup& s);

// Every element's constant block must hold `extent` values from its offset (point entry 6).
void check_props_extent(const integration::LawSetup& s, std::int64_t extent, const char* law,
                        const char* what);

// The element's constant block (point entry 6 of column `element`).
const double* element_block(const integration::LawSetup& s, std::int64_t element);

// The kernels' view of one element of the matrix integration.
LawInput law_input(const integration::LawElement& e);

} // namespace laws
} // namespace velmat
