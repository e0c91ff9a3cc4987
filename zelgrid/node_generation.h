// Coordinates and references of the nodes of a mesh whose nodes are numbered apart from its
// points: vertex nodes take their point, edge nodes are spaced evenly along their edge, a face
// node sits at the centroid of its face.
#pragma once

#include "zelgrid/nopo_reader.h"

#include <cstdint>

namespace zelgrid {

// Writes the noe x ndim coordinates (node after node) and the noe references of the nodes the
// elements list; `coords` and `refs` come zeroed and keep zeros for nodes no element sets.
void generate_nodes(const Counts& counts, const float* points, const ElementList& elements,
                    float* coords, std::int32_t* refs);

// Reference number at `position` of element e's reference list, or null when the list is shorter.
inline const std::int32_t* reference_at(const ElementList& elements, std::int64_t e,
                                        std::int64_t position) {
  if (position < 0 || position >= elements.ref_count(e)) return nullptr;
  return elements.ref_list(e) + position;
}

} // namespace zelgrid
