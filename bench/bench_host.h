// What the host-layer benchmarks share: a clock, a velmat call that ends the run when it fails,
// and the structured hexa8 mesh they assemble.
#pragma once

#include "mexhost/harness.h"
#include "velmat/gateway/gateway.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

// Clock is steady, so a change of the system time during a run cannot distort the difference.
inline double seconds_since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// A failure is only recorded in the result: the run goes on until the caller hands it to require,
// so the timed span can close before the check.
inline mexhost::CallResult call_velmat(int nlhs, const std::vector<const mxArray*>& inputs) {
  return mexhost::call(velmat::gateway, nlhs, inputs, "velmat");
}

// Ends the process with status 1 when either flag is set; std::exit does not destroy the caller's
// local objects.
inline void require(const mexhost::CallResult& r, const char* what) {
  if (r.failed || r.escaped) {
    std::fprintf(stderr, "%s failed: %s\n", what, r.error.c_str());
    std::exit(1);
  }
}

// Node numbers in connectivity are zero-based, and element e owns entries 8*e to 8*e + 7.
struct Mesh {
  std::int64_t side, nodes, elements;
  std::vector<std::int32_t> connectivity; // 8 per element
};

// Hexa8 elements in the order a + side*(b + side*c); node (i, j, k) is i + n1*(j + n1*k).
inline Mesh structured_mesh(std::int64_t side) {
  const std::int64_t n1 = side + 1;
  Mesh m{side, n1 * n1 * n1, side * side * side, {}};
  // Offsets from an element's lowest node: around the lower face, then the same circuit one layer
  // (n1 * n1) up. For side 2, n1 is 3 and they are 0, 1, 4, 3, 9, 10, 13, 12.
  const std::int64_t corner[8] = {0,       1,           1 + n1,           n1,
                                  n1 * n1, 1 + n1 * n1, 1 + n1 + n1 * n1, n1 + n1 * n1};
  m.connectivity.reserve(static_cast<std::size_t>(8 * m.elements));
  // With side 2, the element a=1, b=0, c=1 starts at node 1 + 3 * (0 + 3) = 10, and its last
  // corner in the list is node 22.
  for (std::int64_t c = 0; c < side; ++c)
    for (std::int64_t b = 0; b < side; ++b)
      for (std::int64_t a = 0; a < side; ++a)
        for (std::int64_t t : corner)
          m.connectivity.push_back(static_cast<std::int32_t>(a + n1 * (b + n1 * c) + t));
  return m;
}

// The arguments of "meshGraph" and "dofGraph" for the mesh, three DOFs per node numbered node by
// node.
struct GraphCalls {
  // Owns the input arrays; the calls pass raw pointers to them, so the object must outlive each
  // call.
  mexhost::ArrayPtr mesh_name, dof_name, n_nodes, one, eight, first, count, per_element,
      connectivity, n_dofs, counts, starts, dof_list;

  explicit GraphCalls(const Mesh& mesh) {
    const std::int64_t dof_count = 3 * mesh.nodes;
    mesh_name = mexhost::make_string("meshGraph");
    dof_name = mexhost::make_string("dofGraph");
    n_nodes = mexhost::make_scalar(static_cast<double>(mesh.nodes));
    one = mexhost::make_scalar(1), eight = mexhost::make_scalar(8);
    first = mexhost::make_int32_column({0});
    count = mexhost::make_int32_column({static_cast<std::int32_t>(mesh.elements)});
    per_element = mexhost::make_int32_column({8});
    connectivity = mexhost::make_int32(8, mesh.elements, mesh.connectivity);
    // Node a has the three DOFs from 3 * a on: node 2 has 6, 7 and 8. The DOF list is therefore
    // the identity, and 3 * nodes must fit in 32 bits.
    std::vector<std::int32_t> slot_count(static_cast<std::size_t>(mesh.nodes), 3),
        slot_start(static_cast<std::size_t>(mesh.nodes)), dofs(static_cast<std::size_t>(dof_count));
    for (std::int64_t a = 0; a < mesh.nodes; ++a) slot_start[a] = static_cast<std::int32_t>(3 * a);
    for (std::int64_t d = 0; d < dof_count; ++d) dofs[d] = static_cast<std::int32_t>(d);
    n_dofs = mexhost::make_scalar(static_cast<double>(dof_count));
    counts = mexhost::make_int32_column(slot_count);
    starts = mexhost::make_int32_column(slot_start);
    dof_list = mexhost::make_int32_column(dofs);
  }
  mexhost::CallResult node_graph() const {
    return call_velmat(1, {mesh_name.get(), n_nodes.get(), one.get(), eight.get(), first.get(),
                           count.get(), per_element.get(), connectivity.get()});
  }
  // Takes the matrix that node_graph() put out; its result must stay alive during this call.
  mexhost::CallResult dof_graph(const mxArray* node_graph) const {
    return call_velmat(
        1, {dof_name.get(), node_graph, n_dofs.get(), counts.get(), starts.get(), dof_list.get()});
  }
};

} // namespace bench
