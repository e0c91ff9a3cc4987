// Node generation from the points of each element, in file order; a node shared by several
// elements ends with the values of the last one.
#include "zelgrid/node_generation.h"

#include "common/error.h"
#include "zelgrid/element_kinds.h"

namespace zelgrid {
namespace {

// Positions a caller may compute from a malformed element are checked here, so that no list
// is read past its end.
std::int32_t entry(const std::int32_t* list, std::int32_t count, std::int64_t position,
                   std::int64_t element, const char* what) {
  // position counts from 0 and the message from 1: asking for position 8 of an 8-entry list
  // reports entry 9.
  if (position < 0 || position >= count)
    fail_file("element %lld has %d %s; node generation needs entry %lld.",
              static_cast<long long>(element + 1), count, what,
              static_cast<long long>(position + 1));
  return list[position];
}

// A null reference leaves the value that an earlier element gave the node.
void set_reference(std::int32_t* refs, std::int32_t node, const std::int32_t* ref) {
  if (ref) refs[node - 1] = *ref;
}

} // namespace

// Walks each node list in a fixed order: one node per point, then n1 nodes per edge, then at most
// one node per face. Edges and faces follow the order of the shape tables, and next holds the
// position reached.
void generate_nodes(const Counts& counts, const float* points, const ElementList& elements,
                    float* coords, std::int32_t* refs) {
  const int ndim = counts.ndim();
  const std::int32_t n1 = counts.n1();
  for (std::int64_t e = 0; e < elements.size(); ++e) {
    const Shape& shape = shape_of(elements.ncge[e]);
    const std::int32_t* nono = elements.node_list(e);
    const std::int32_t* nopo = elements.point_list(e);
    const std::int32_t nno = elements.node_count(e), npo = elements.point_count(e);
    const std::int32_t ining = elements.ining[e];
    // Point references are the last npo entries of the list. When the list is shorter this start
    // is negative, and reference_at answers null for negative positions.
    const std::int32_t last_points_start = elements.ref_count(e) - npo;
    auto node = [&](std::int64_t position) { return entry(nono, nno, position, e, "nodes"); };
    auto point = [&](std::int64_t position) {
      return points + static_cast<std::int64_t>(entry(nopo, npo, position, e, "points") - 1) * ndim;
    };
    auto node_coords = [&](std::int32_t n) {
      return coords + static_cast<std::int64_t>(n - 1) * ndim;
    };

    // Node j takes the coordinates of point j. The two numbers may differ, so each goes through
    // its own list.
    for (std::int32_t j = 0; j < npo; ++j) {
      const std::int32_t n = node(j);
      const float* p = point(j);
      for (int d = 0; d < ndim; ++d) node_coords(n)[d] = p[d];
      if (ining != 0) set_reference(refs, n, reference_at(elements, e, last_points_start + j));
    }
    std::int64_t next = npo;

    if (n1 != 0) {
      for (int edge = 0; edge < shape.edge_count; ++edge) {
        // The shape tables number vertices from 1, list positions from 0.
        const float* a = point(shape.edges[edge][0] - 1);
        const float* b = point(shape.edges[edge][1] - 1);
        // Faces come before edges when ining is 1. The -1 makes reference_at return null, so the
        // edge nodes get no reference.
        const std::int64_t ref_position = ining == 1   ? shape.face_count + edge
                                          : ining == 2 ? edge
                                                       : -1;
        // Steps from a towards b without touching the ends: with n1 = 2, a = 0 and b = 9, the
        // nodes land at 3 and 6. All nodes of an edge share its reference.
        for (std::int32_t k = 1; k <= n1; ++k) {
          const std::int32_t n = node(next + k - 1);
          for (int d = 0; d < ndim; ++d)
            node_coords(n)[d] =
                static_cast<float>(a[d] + k * (static_cast<double>(b[d]) - a[d]) / (n1 + 1));
          set_reference(refs, n, reference_at(elements, e, ref_position));
        }
        next += n1;
      }
    }

    for (int face = 0; face < shape.face_count; ++face) {
      const int size = shape.face_sizes[face];
      // iset applies to triangles and iseq to quadrangles; a face of another size gets no node.
      const std::int32_t inner = size == 3 ? counts.iset() : size == 4 ? counts.iseq() : 0;
      if (inner <= 0) continue;
      if (inner > 1)
        throw mexkit::Error("Computing more than one internal point in face not implemented...\n",
                            mexkit::category::not_implemented);
      const std::int32_t n = node(next);
      for (int d = 0; d < ndim; ++d) {
        // Averages the corner points in double and rounds to float once: corners at x = 0, 3 and 6
        // give 3.
        double sum = 0;
        for (int v = 0; v < size; ++v) sum += point(shape.faces[face][v] - 1)[d];
        node_coords(n)[d] = static_cast<float>(sum / size);
      }
      // Face references open the list when ining is 1, so the face index is the position.
      if (ining == 1) set_reference(refs, n, reference_at(elements, e, face));
      next += 1;
    }
  }
}

} // namespace zelgrid
