// Export of an imported mesh: Node (number, 0, 0, reference, x, y, z per node), Elt (a header
// row per kind present, in kind order, then its elements in file order) and the edge and face
// reference matrices, row for row with Elt.
#include "common/convert.h"
#include "common/host.h"
#include "zelgrid/mesh_import.h"
#include "zelgrid/node_generation.h"

#include <algorithm>
#include <cstring>

namespace zelgrid {
namespace {

// The data is column-major, as the host stores matrices: entry (i, j) is at a[i + j * rows].
// Printed row numbers start at 0.
void print_rows(const char* label, const double* a, std::int64_t rows, std::int64_t columns) {
  for (std::int64_t i = 0; i < rows; ++i) {
    mexPrintf("%s %lld : ", label, static_cast<long long>(i));
    for (std::int64_t j = 0; j < columns; ++j) mexPrintf("%lf ", a[i + j * rows]);
    mexPrintf("\n");
  }
}

// coords must hold noe x ndim values and refs noe values. This function does not write columns 1
// and 2, nor column 6 when ndim is 2; they keep what create_output put there.
mxArray* create_node_matrix(const MeshData& mesh, const float* coords, const std::int32_t* refs) {
  const std::int64_t noe = mesh.counts.noe();
  const int ndim = mesh.counts.ndim();
  mxArray* node;
  double* a = mexkit::create_output(&node, noe, 7).data;
  for (std::int64_t i = 0; i < noe; ++i) {
    a[i] = static_cast<double>(i + 1);
    a[i + 3 * noe] = refs[i];
    // Turns node-after-node storage into columns. With noe = 10 and ndim = 3, y of node index 2
    // moves from coords[7] to a[52], in column 5.
    for (int d = 0; d < ndim; ++d) a[i + (4 + d) * noe] = coords[i * ndim + d];
  }
  return node;
}

// Rows of Elt and of the reference matrices: the header of kind k at header_row[k], element e
// at element_row[e].
struct RowLayout {
  std::int64_t rows = 0;
  // Holds -1 for a kind without elements, which gets no header row.
  std::int64_t header_row[kind_count];
  std::vector<std::int64_t> element_row;
};

// Gives each kind present a header row followed by room for its elements. Kind sizes 2, 0, 3 give
// headers at rows 0, -1, 3, elements in rows 1-2 and 4-6, and 7 rows in all. kind_size must agree
// with kind, because next[k] is set just for kinds with a nonzero size.
RowLayout lay_out_rows(const MeshData& mesh) {
  RowLayout layout;
  std::int64_t next[kind_count];
  for (int k = 0; k < kind_count; ++k) {
    layout.header_row[k] = -1;
    if (mesh.kind_size[k] == 0) continue;
    layout.header_row[k] = layout.rows;
    next[k] = layout.rows + 1;
    layout.rows += 1 + mesh.kind_size[k];
  }
  layout.element_row.resize(mesh.kind.size());
  // Taking the next free row of the element's kind keeps file order within the kind, even when
  // kinds alternate in the file.
  for (std::size_t e = 0; e < mesh.kind.size(); ++e) layout.element_row[e] = next[mesh.kind[e]]++;
  return layout;
}

// The width fits the longest row. A header needs its name and three more columns, an element its
// nodes and three more, so a mesh with 8-node elements has at least 11 columns. Columns that a row
// does not fill are not written here.
mxArray* create_element_matrix(const MeshData& mesh, const RowLayout& layout) {
  const ElementList& el = mesh.elements;
  std::int64_t width = 0;
  for (int k = 0; k < kind_count; ++k)
    if (mesh.kind_size[k] > 0)
      width = std::max<std::int64_t>(width, std::strlen(element_kinds[k].name) + 3);
  for (std::int64_t e = 0; e < el.size(); ++e)
    width = std::max<std::int64_t>(width, el.node_count(e) + 3);
  const std::int64_t rows = layout.rows;
  mxArray* elt;
  double* a = mexkit::create_output(&elt, rows, width).data;
  for (int k = 0; k < kind_count; ++k) {
    const std::int64_t r = layout.header_row[k];
    if (r < 0) continue;
    // Node numbers are at least 1, so -1 in the first column tells a header from an element row.
    a[r] = -1;
    const char* name = element_kinds[k].name;
    // One character code per column, starting at column 1. The cast keeps the codes between 0 and
    // 255 where char is signed.
    for (std::int64_t j = 0; name[j]; ++j)
      a[r + (j + 1) * rows] = static_cast<unsigned char>(name[j]);
  }
  for (std::int64_t e = 0; e < el.size(); ++e) {
    const std::int64_t r = layout.element_row[e];
    const std::int32_t* nono = el.node_list(e);
    const std::int32_t nno = el.node_count(e);
    for (std::int32_t j = 0; j < nno; ++j) a[r + j * rows] = nono[j];
    // ndsde follows the last node directly, so its column depends on the element: column 4 for
    // four nodes, column 8 for eight.
    a[r + nno * rows] = el.ndsde[e];
  }
  return elt;
}

// Edge references (faces = false) or face references (faces = true) of every element row.
mxArray* create_reference_matrix(const MeshData& mesh, const RowLayout& layout, bool faces) {
  const ElementList& el = mesh.elements;
  // The width comes from the shapes and not from ining, so elements without references still count
  // towards it.
  std::int64_t width = 0;
  for (std::int64_t e = 0; e < el.size(); ++e) {
    const Shape& s = shape_of(el.ncge[e]);
    width = std::max<std::int64_t>(width, faces ? s.face_count : s.edge_count);
  }
  const std::int64_t rows = layout.rows;
  mxArray* m;
  double* a = mexkit::create_output(&m, rows, width).data;
  for (std::int64_t e = 0; e < el.size(); ++e) {
    const Shape& s = shape_of(el.ncge[e]);
    const std::int32_t ining = el.ining[e];
    std::int64_t first, count;
    // Face references exist just for ining 1, where they open the reference list.
    if (faces) {
      first = 0;
      count = ining == 1 ? s.face_count : 0;
    } else {
      // With ining 1 the edges come after the faces: a shape with 6 faces and 12 edges has its
      // edge references at positions 6 to 17. With ining 2 they start at 0, and other values give
      // none.
      first = ining == 1 ? s.face_count : 0;
      count = ining == 1 || ining == 2 ? s.edge_count : 0;
    }
    const std::int64_t r = layout.element_row[e];
    // A list shorter than the shape calls for yields null, and that entry is not written.
    for (std::int64_t j = 0; j < count; ++j)
      if (const std::int32_t* ref = reference_at(el, e, first + j)) a[r + j * rows] = *ref;
  }
  return m;
}

void print_generated_nodes(const float* coords, std::int64_t noe, int ndim) {
  for (std::int64_t i = 0; i < noe; ++i) {
    mexPrintf("Noeud %lld : ", static_cast<long long>(i));
    for (int d = 0; d < ndim; ++d) mexPrintf("%f ", static_cast<double>(coords[i * ndim + d]));
    mexPrintf("\n");
  }
}

} // namespace

void export_model(const MeshData& mesh, bool trace, int nlhs, mxArray* plhs[]) {
  if (trace) mexPrintf("Exporting Node and Model Description matrices...\n");
  const std::int64_t noe = mesh.counts.noe();
  const int ndim = mesh.counts.ndim();
  // These vectors are declared outside the branch because coords and refs may point into them
  // until create_node_matrix has copied the values.
  std::vector<float> generated;
  std::vector<std::int32_t> generated_refs;
  const float* coords = mesh.points.data();
  const std::int32_t* refs = mesh.point_refs.data();
  if (!mesh.counts.nodes_are_points()) {
    // generate_nodes writes just the nodes that the elements list, so its arrays must start at
    // zero.
    generated.assign(static_cast<std::size_t>(noe * ndim), 0.0f);
    generated_refs.assign(static_cast<std::size_t>(noe), 0);
    generate_nodes(mesh.counts, mesh.points.data(), mesh.elements, generated.data(),
                   generated_refs.data());
    if (trace) print_generated_nodes(generated.data(), noe, ndim);
    coords = generated.data();
    refs = generated_refs.data();
  }

  // Node is built even when nlhs is 0, since the host accepts one result without an assigned
  // output.
  mxArray* out[4] = {create_node_matrix(mesh, coords, refs), nullptr, nullptr, nullptr};
  const RowLayout layout = lay_out_rows(mesh);
  // Elt is also built for the trace, which prints its rows whatever the outputs asked for.
  if (nlhs > 1 || trace) out[1] = create_element_matrix(mesh, layout);
  if (trace) {
    print_rows("Node", mxGetPr(out[0]), noe, 7);
    print_rows("Elm", mxGetPr(out[1]), layout.rows, static_cast<std::int64_t>(mxGetN(out[1])));
  }
  if (nlhs > 2) out[2] = create_reference_matrix(mesh, layout, false);
  if (nlhs > 3) out[3] = create_reference_matrix(mesh, layout, true);
  plhs[0] = out[0];
  // An Elt built just for the trace has no output slot to own it, so it is destroyed here.
  if (nlhs > 1)
    plhs[1] = out[1];
  else if (out[1])
    mxDestroyArray(out[1]);
  // The limit of 4 keeps k inside out when the caller asks for more outputs; those slots are not
  // set here.
  for (int k = 2; k < nlhs && k < 4; ++k) plhs[k] = out[k];
  if (trace) mexPrintf("Exporting finished.\n");
}

} // namespace zelgrid
