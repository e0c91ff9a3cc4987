// "meshGraph" and "dofGraph": check that every group, slot and index stays inside its array,
// build the pattern in two passes, and return it as a sparse matrix whose values are all 1.0.
#include "velmat/gateway/graph_commands.h"

#include "common/convert.h"
#include "common/error.h"
#include "common/sparse.h"
#include "velmat/assembly/graph.h"

#include <algorithm>
#include <string>

namespace velmat {
namespace {

using mexkit::Call;
using mexkit::fail;

// Fails when `size`, the order of a square result (named `what`), exceeds both a floor of 2^24
// and `entries`, the number of values in `array`, the input whose numbers index the result:
// such a result would be nearly all empty columns, and its column starts alone would take
// gigabytes.
void check_result_order(std::int64_t size, std::int64_t entries, const char* what,
                        const char* array) {
  const std::int64_t floor = std::int64_t(1) << 24;
  if (size > floor && size > entries)
    fail("%s is %lld, more than the %lld entries of %s and than %lld: the result would be "
         "almost all empty columns",
         what, static_cast<long long>(size), static_cast<long long>(entries), array,
         static_cast<long long>(floor));
}

// A count read from a double input, checked to fit the int32 numbers it is compared with.
std::int64_t size_input(const Call& call, int position, const char* what, const char* label) {
  return mexkit::check_int32_size(mexkit::first_integer(call.input(position, what), label), label);
}

mexkit::View<const std::int32_t> per_entry(const Call& call, int position, const char* what,
                                           std::int64_t needed, const char* per) {
  const std::string label = std::string(call.command) + ": " + what;
  auto v = mexkit::int32_storage(call.input(position, what), label.c_str());
  if (v.size < needed)
    fail("%s: %s has %lld entries; %lld %s need one each", call.command, what,
         static_cast<long long>(v.size), static_cast<long long>(needed), per);
  return v;
}

void check_groups(const MeshGroups& mesh, std::int64_t connectivity_size, std::int64_t nodes) {
  for (std::int64_t g = 0; g < mesh.group_count; ++g) {
    const std::int32_t first = mesh.first[g], count = mesh.count[g], npe = mesh.nodes[g];
    if (first < 0 || count < 0)
      fail("meshGraph: group %lld starts at element %d with %d elements; neither may be negative",
           static_cast<long long>(g + 1), first, count);
    if (npe < 0 || npe > mesh.stride)
      fail("meshGraph: group %lld has %d nodes per element; it must lie in 0 .. %lld (the "
           "stride)",
           static_cast<long long>(g + 1), npe, static_cast<long long>(mesh.stride));
    if (count == 0 || npe == 0) continue;
    mexkit::check_span(first * mesh.stride, (count - 1) * mesh.stride + npe, connectivity_size,
                       "meshGraph: the elements of a group in the connectivity");
    for (std::int64_t e = first; e < std::int64_t(first) + count; ++e)
      for (std::int32_t t = 0; t < npe; ++t) {
        const std::int32_t a = mesh.connectivity[e * mesh.stride + t];
        if (a >= nodes)
          fail("meshGraph: element %lld lists node %d; the mesh has %lld nodes (0 .. %lld)",
               static_cast<long long>(e), a, static_cast<long long>(nodes),
               static_cast<long long>(nodes - 1));
      }
  }
}

void check_slots(const NodeDofs& nodes, std::int64_t node_count, std::int64_t dof_array_size,
                 std::int64_t dof_count) {
  for (std::int64_t i = 0; i < node_count; ++i) {
    const std::int32_t count = nodes.count[i];
    if (count <= 0) continue;
    mexkit::check_span(nodes.start[i], count, dof_array_size, "dofGraph: the DOF slots of a node");
    for (std::int32_t s = 0; s < count; ++s) {
      const std::int32_t d = nodes.dofs[nodes.start[i] + s];
      if (d >= dof_count)
        fail("dofGraph: node %lld carries DOF %d; the graph has %lld DOFs (0 .. %lld)",
             static_cast<long long>(i), d, static_cast<long long>(dof_count),
             static_cast<long long>(dof_count - 1));
    }
  }
}

// A size-by-size sparse matrix with the given column starts, every stored value 1.0; its row
// indices are written by `fill`.
template <class Graph> void create_pattern(mxArray** slot, std::int64_t size, Graph& graph) {
  const std::int64_t stored = graph.stored();
  const mexkit::SparseView out = mexkit::create_sparse(slot, size, size, stored);
  std::copy_n(graph.column_starts(), size + 1, out.jc);
  graph.fill(out.ir);
  std::fill_n(out.pr, stored, 1.0);
}

} // namespace

// meshGraph(N, G, stride, first, count, nodes, connectivity): the node graph of a mesh.
void mesh_graph(const Call& call) {
  const std::int64_t nodes =
      size_input(call, 2, "number of nodes", "meshGraph: the number of nodes");
  const std::int64_t groups =
      size_input(call, 3, "number of groups", "meshGraph: the number of groups");
  const std::int64_t stride = size_input(call, 4, "stride", "meshGraph: the connectivity stride");
  auto first = per_entry(call, 5, "first element of each group", groups, "groups");
  auto count = per_entry(call, 6, "number of elements of each group", groups, "groups");
  auto npe = per_entry(call, 7, "number of nodes per element of each group", groups, "groups");
  auto connectivity =
      mexkit::int32_storage(call.input(8, "connectivity"), "meshGraph: the connectivity");

  check_result_order(nodes, connectivity.size, "meshGraph: the number of nodes",
                     "the connectivity");
  const MeshGroups mesh{first.data, count.data, npe.data, groups, stride, connectivity.data};
  check_groups(mesh, connectivity.size, nodes);
  try {
    MeshGraph graph(mesh, nodes);
    create_pattern(&call.plhs[0], nodes, graph);
  } catch (const VerificationFailure& f) {
    mexPrintf("  %lld %lld\n", static_cast<long long>(f.first), static_cast<long long>(f.second));
    throw;
  }
}

// dofGraph(node graph, D, slot counts, slot starts, dofs): the DOF graph.
void dof_graph(const Call& call) {
  const mexkit::SparseView node_graph =
      mexkit::sparse_pattern(call.input(2, "node graph"), "dofGraph: input 2 (the node graph)");
  const std::int64_t node_count = node_graph.rows;
  if (node_graph.columns < node_count)
    fail("dofGraph: the node graph has %lld rows but %lld columns; it needs a column per node",
         static_cast<long long>(node_count), static_cast<long long>(node_graph.columns));
  const std::int64_t dof_count =
      size_input(call, 3, "number of DOFs", "dofGraph: the number of DOFs");
  auto count = per_entry(call, 4, "number of DOF slots of each node", node_count, "nodes");
  auto start = per_entry(call, 5, "start of each node's slots", node_count, "nodes");
  auto dofs = mexkit::int32_storage(call.input(6, "DOF numbers"), "dofGraph: the DOF numbers");

  check_result_order(dof_count, dofs.size, "dofGraph: the number of DOFs", "the DOF numbers");
  const NodeDofs slots{count.data, start.data, dofs.data};
  check_slots(slots, node_count, dofs.size, dof_count);
  try {
    DofGraph graph(node_graph.ir, node_graph.jc, node_count, slots, dof_count);
    create_pattern(&call.plhs[0], dof_count, graph);
  } catch (const VerificationFailure& f) {
    mexPrintf("(%lld == %lld)\n", static_cast<long long>(f.first),
              static_cast<long long>(f.second));
    throw;
  }
}

} // namespace velmat
