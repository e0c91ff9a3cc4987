// Mesh import: reads a NOPO file through the reader, chooses each element's kind for the
// problem, collects point references, and exports Node, Elt and the edge and face reference
// matrices.
#pragma once

#include "common/host.h"
#include "zelgrid/byte_source.h"
#include "zelgrid/element_kinds.h"
#include "zelgrid/nopo_reader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zelgrid {

// Everything the export needs, as read from the file.
struct MeshData {
  Counts counts{};
  std::vector<float> points; // np x ndim, point after point
  ElementList elements;
  std::vector<std::int8_t> kind;        // kind index of each element
  std::vector<std::int32_t> point_refs; // np references, when nodes are points
  std::int64_t kind_size[kind_count] = {};
};

// Reads the whole mesh and closes the source; in trace mode prints every section as it goes.
MeshData read_mesh(ByteSource& source, const std::string& file_name, int problem, bool trace);

// Creates the outputs asked for (at least Node) in plhs.
void export_model(const MeshData& mesh, bool trace, int nlhs, mxArray* plhs[]);

} // namespace zelgrid
