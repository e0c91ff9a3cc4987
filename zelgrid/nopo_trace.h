// Trace-mode printouts of the sections of a NOPO file, in reading order, on the host's
// command window.
#pragma once

#include "zelgrid/nopo_reader.h"

#include <cstdint>

namespace zelgrid {

void trace_identification(const Identification& id);
void trace_state(const HeaderState& state);
void trace_user_array_descriptor(int index, const UserArray& array);
void trace_user_array_data(int index, const UserArray& array);
void trace_counts(const Counts& counts);
void trace_points(const float* xyz, std::int32_t np, std::int32_t ndim);
void trace_element(const ElementList& elements, std::int64_t e, bool nodes_are_points);

} // namespace zelgrid
