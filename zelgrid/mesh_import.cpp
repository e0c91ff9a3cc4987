// Reading phase of the import: sections in file order with their trace, the kind of each
// element chosen as soon as it is read, point references when nodes are points.
#include "zelgrid/mesh_import.h"

#include "common/error.h"
#include "zelgrid/nopo_trace.h"

namespace zelgrid {
namespace {

// The reference of vertex j starts after the face and edge references it follows.
std::int64_t vertex_reference_start(std::int32_t ining, const Shape& s) {
  switch (ining) {
  case 1:
    return s.edge_count + s.face_count;
  case 2:
    return s.edge_count;
  case 3:
    return 0;
  default:
    return -1;
  }
}

// Nodes equal points: vertex nodes take their vertex reference, and with edge nodes present
// the node inside edge j takes the reference of edge j. A later element overwrites.
void collect_point_references(const ElementList& el, std::int64_t e, std::int32_t n1,
                              std::vector<std::int32_t>& point_refs) {
  if (el.ref_count(e) == 0) return;
  const Shape& s = shape_of(el.ncge[e]);
  const std::int32_t ining = el.ining[e];
  const std::int32_t* nono = el.node_list(e);
  const std::int32_t* refs = el.ref_list(e);
  const std::int64_t count = el.ref_count(e);
  auto assign = [&](std::int32_t node, std::int64_t position) {
    if (position >= 0 && position < count) point_refs[node - 1] = refs[position];
  };
  const std::int64_t start = vertex_reference_start(ining, s);
  if (start >= 0)
    for (int j = 0; j < s.vertices; ++j) assign(nono[j], start + j);
  if (n1 != 0 && (ining == 1 || ining == 2))
    for (int j = 0; j < s.edge_count; ++j)
      assign(nono[s.vertices + j], ining == 1 ? s.face_count + j : j);
}

// An element exported as a kind must list that kind's nodes, and its points when they are
// listed apart, so that every later step stays inside its lists.
void check_lists_fit_kind(const std::string& file_name, const ElementList& el, std::int64_t e,
                          int kind, bool nodes_are_points) {
  const ElementKind& k = element_kinds[kind];
  if (el.node_count(e) != k.node_count)
    fail_file("%s: element %lld lists %d nodes; a %s element has %d.", file_name.c_str(),
              static_cast<long long>(e + 1), el.node_count(e), k.name, k.node_count);
  const int vertices = shape_of(el.ncge[e]).vertices;
  if (!nodes_are_points && el.point_count(e) != vertices)
    fail_file("%s: element %lld lists %d points; a %s element has %d vertices.", file_name.c_str(),
              static_cast<long long>(e + 1), el.point_count(e), k.name, vertices);
}

void read_user_arrays(NopoReader& reader, std::int32_t ntacm, bool trace) {
  mexPrintf("Don't know what to do with table NOP1 : ignored.\n");
  std::vector<UserArray> arrays = reader.read_user_array_descriptors(ntacm);
  if (trace)
    for (std::size_t k = 0; k < arrays.size(); ++k)
      trace_user_array_descriptor(static_cast<int>(k), arrays[k]);
  for (std::size_t k = 0; k < arrays.size(); ++k) {
    reader.read_user_array_data(arrays[k]);
    if (trace) trace_user_array_data(static_cast<int>(k), arrays[k]);
    arrays[k] = UserArray(); // the data are not used: keep at most one array in memory
  }
}

void read_elements(NopoReader& reader, MeshData& mesh, int problem, bool trace) {
  const Counts& c = mesh.counts;
  const InnerNodeCounts inner{c.n1(), c.iset(), c.iseq(), c.isete(), c.isepe(), c.isehe()};
  const bool nodes_are_points = c.nodes_are_points();
  if (trace) mexPrintf("Les elements :\n");
  reader.begin_elements(c, mesh.elements);
  mesh.kind.reserve(static_cast<std::size_t>(c.ne()));
  if (nodes_are_points) mesh.point_refs.assign(static_cast<std::size_t>(c.np()), 0);
  for (std::int64_t e = 0; e < c.ne(); ++e) {
    reader.read_element(mesh.elements);
    if (trace) trace_element(mesh.elements, e, nodes_are_points);
    const int kind = choose_kind(problem, mesh.elements.ncge[e], inner);
    if (kind < 0) fail_file("Couldn't guess FEM for element %lld\n", static_cast<long long>(e + 1));
    if (trace)
      mexPrintf("FEM for element %lld : %s\n", static_cast<long long>(e), element_kinds[kind].name);
    check_lists_fit_kind(reader.file_name(), mesh.elements, e, kind, nodes_are_points);
    mesh.kind.push_back(static_cast<std::int8_t>(kind));
    ++mesh.kind_size[kind];
    if (nodes_are_points) collect_point_references(mesh.elements, e, c.n1(), mesh.point_refs);
  }
  reader.end_elements(mesh.elements);
}

} // namespace

MeshData read_mesh(ByteSource& source, const std::string& file_name, int problem, bool trace) {
  NopoReader reader(source, file_name);
  MeshData mesh;
  if (trace) mexPrintf("Reading nopo-file...\n");
  const Identification id = reader.read_identification();
  if (trace) trace_identification(id);
  if (id.typesd != "NOPO") fail_file("%s is not a 'NOPO' file.\n", file_name.c_str());
  const HeaderState state = reader.read_state();
  if (trace) trace_state(state);
  if (state.ntacm > 0) read_user_arrays(reader, state.ntacm, trace);
  mesh.counts = reader.read_counts();
  if (trace) trace_counts(mesh.counts);
  if (mesh.counts.nbegm() != 0) mexWarnMsgTxt("Don't know what to do with table NOP3 : ignored.");
  reader.skip_geometry(mesh.counts);
  mesh.points = reader.read_points(mesh.counts);
  if (trace) trace_points(mesh.points.data(), mesh.counts.np(), mesh.counts.ndim());
  read_elements(reader, mesh, problem, trace);
  source.close();
  if (trace) mexPrintf("Reading finished.\n");
  return mesh;
}

} // namespace zelgrid
