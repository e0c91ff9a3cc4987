// The problem names a caller may give, the element kinds a mesh is exported as, the reference
// topology of the seven geometric kinds, and the choice of an element's kind.
#pragma once

#include <cstdint>

namespace zelgrid {

constexpr int problem_count = 7;
extern const char* const problem_names[problem_count]; // index order is the lookup order
// Index of `name` in problem_names (exact, case-sensitive), or -1.
int find_problem(const char* name);

struct ElementKind {
  const char* name;
  int node_count;
};
constexpr int kind_count = 18;
extern const ElementKind element_kinds[kind_count]; // index order is the order of Elt groups

// Vertex, edge and face lists of a geometric kind, local vertex numbers from 1.
struct Shape {
  int vertices;
  int edge_count;
  int face_count;
  int edges[12][2];
  int face_sizes[6];
  int faces[6][4];
};
constexpr int largest_edge_count = 12;
constexpr int largest_face_count = 6;
// Geometric kind ncge (1 point ... 7 hexahedron).
const Shape& shape_of(std::int32_t ncge);

// The NOP2 counts of nodes inside edges, faces and volumes that the kind choice looks at.
struct InnerNodeCounts {
  std::int32_t n1, iset, iseq, isete, isepe, isehe;
};

// Kind index for an element of geometric kind ncge in the given problem, or -1 when none fits.
int choose_kind(int problem, std::int32_t ncge, const InnerNodeCounts& counts);

} // namespace zelgrid
