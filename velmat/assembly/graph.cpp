// Two-pass builders of the node graph and the DOF graph. A node's column is gathered from the
// elements that list it (its incidence list), distinct neighbours being found with one marker
// per node, so counting and filling visit exactly the same entries.
#include "velmat/assembly/graph.h"

#include "common/error.h"

#include <algorithm>

namespace velmat {
namespace {

// Calls visit(entry offset of the element, its node count, node) for every non-negative node
// entry of the mesh, in group, element, entry order. A group whose elements list no nodes is
// passed over whole: its element range was not checked against the connectivity and may be of
// any length.
template <class Visit> void for_each_entry(const MeshGroups& mesh, Visit visit) {
  for (std::int64_t g = 0; g < mesh.group_count; ++g) {
    if (mesh.nodes[g] <= 0) continue;
    const std::int64_t end = std::int64_t(mesh.first[g]) + mesh.count[g];
    for (std::int64_t e = mesh.first[g]; e < end; ++e)
      for (std::int32_t t = 0; t < mesh.nodes[g]; ++t) {
        const std::int32_t a = mesh.connectivity[e * mesh.stride + t];
        if (a >= 0) visit(e * mesh.stride, mesh.nodes[g], a);
      }
  }
}

std::size_t size_of(std::int64_t n) {
  return static_cast<std::size_t>(n);
}

} // namespace

MeshGraph::MeshGraph(const MeshGroups& mesh, std::int64_t node_count)
    : mesh_(mesh), nodes_(node_count), incidence_start_(size_of(node_count) + 1),
      incidence_(count_incidences()), incidence_nodes_(incidence_.size()),
      mark_(size_of(node_count)), jc_(size_of(node_count) + 1) {
  // Incidence lists, in mesh order; jc_ serves as the write cursor for now.
  std::copy_n(incidence_start_.data(), nodes_, jc_.data());
  for_each_entry(mesh_, [this](std::int64_t offset, std::int32_t count, std::int32_t a) {
    const mwIndex k = jc_[a]++;
    incidence_[k] = offset;
    incidence_nodes_[k] = count;
  });
  // Column sizes: distinct neighbours of each node.
  std::fill_n(mark_.data(), nodes_, -1);
  jc_[0] = 0;
  for (std::int64_t a = 0; a < nodes_; ++a) {
    mwIndex size = 0;
    neighbours(a, [&size](std::int32_t) { ++size; });
    jc_[a + 1] = jc_[a] + size;
  }
}

std::size_t MeshGraph::count_incidences() {
  for_each_entry(mesh_,
                 [this](std::int64_t, std::int32_t, std::int32_t a) { ++incidence_start_[a + 1]; });
  for (std::int64_t a = 0; a < nodes_; ++a) incidence_start_[a + 1] += incidence_start_[a];
  return size_of(incidence_start_[nodes_]);
}

template <class Visit> void MeshGraph::neighbours(std::int64_t a, Visit visit) {
  for (mwIndex k = incidence_start_[a]; k < incidence_start_[a + 1]; ++k) {
    // A node listed several times in one element has that element several times in a row in
    // its incidence list; the repeats add no neighbour, so they are passed over.
    if (k > incidence_start_[a] && incidence_[k] == incidence_[k - 1]) continue;
    const std::int32_t* element = mesh_.connectivity + incidence_[k];
    for (std::int32_t t = 0; t < incidence_nodes_[k]; ++t) {
      const std::int32_t b = element[t];
      if (b < 0 || mark_[b] == a) continue;
      mark_[b] = a;
      visit(b);
    }
  }
}

void MeshGraph::fill(mwIndex* ir) {
  std::fill_n(mark_.data(), nodes_, -1);
  for (std::int64_t a = 0; a < nodes_; ++a) {
    mwIndex* column = ir + jc_[a];
    const mwIndex size = jc_[a + 1] - jc_[a];
    mwIndex placed = 0;
    neighbours(a, [&](std::int32_t b) {
      if (placed == size)
        throw VerificationFailure("ERR_VerificationFail\n", mexkit::category::internal, placed,
                                  size);
      column[placed++] = b;
    });
    std::sort(column, column + placed);
  }
}

DofGraph::DofGraph(const mwIndex* graph_ir, const mwIndex* graph_jc, std::int64_t node_count,
                   const NodeDofs& nodes, std::int64_t dof_count)
    : graph_ir_(graph_ir), graph_jc_(graph_jc), node_count_(node_count), nodes_(nodes),
      dof_count_(dof_count), carried_(size_of(node_count)), jc_(size_of(dof_count) + 1) {
  for (std::int64_t i = 0; i < node_count_; ++i)
    for (std::int32_t s = 0; s < nodes_.count[i]; ++s)
      carried_[i] += nodes_.dofs[nodes_.start[i] + s] >= 0;

  // Column sizes land in jc_[d + 1]. The running total adds each column's count after every
  // slot that carries it: it equals the number of stored entries only when no DOF number
  // counted entries in an earlier slot.
  std::int64_t running_total = 0;
  for (std::int64_t i = 0; i < node_count_; ++i)
    for (std::int32_t s = 0; s < nodes_.count[i]; ++s) {
      const std::int32_t d = nodes_.dofs[nodes_.start[i] + s];
      if (d < 0) continue;
      for (mwIndex p = graph_jc_[i]; p < graph_jc_[i + 1]; ++p)
        jc_[d + 1] += carried_[graph_ir_[p]];
      running_total += jc_[d + 1];
    }
  for (std::int64_t d = 0; d < dof_count_; ++d) jc_[d + 1] += jc_[d];
  if (running_total != jc_[dof_count_])
    throw VerificationFailure("ERR_VerificationFail!", mexkit::category::arguments, running_total,
                              static_cast<std::int64_t>(jc_[dof_count_]));
}

void DofGraph::fill(mwIndex* ir) {
  mexkit::HostBuffer<mwIndex> next(size_of(dof_count_));
  std::copy_n(jc_.data(), dof_count_, next.data());
  for (std::int64_t i = 0; i < node_count_; ++i)
    for (std::int32_t s = 0; s < nodes_.count[i]; ++s) {
      const std::int32_t d = nodes_.dofs[nodes_.start[i] + s];
      if (d < 0) continue;
      for (mwIndex p = graph_jc_[i]; p < graph_jc_[i + 1]; ++p) {
        const mwIndex j = graph_ir_[p];
        // The verified counts leave room for every entry; the test keeps writes in the column
        // whatever happens.
        if (next[d] + carried_[j] > jc_[d + 1])
          throw mexkit::Error("ERR_VerificationFail!", mexkit::category::internal);
        for (std::int32_t t = 0; t < nodes_.count[j]; ++t) {
          const std::int32_t d2 = nodes_.dofs[nodes_.start[j] + t];
          if (d2 >= 0) ir[next[d]++] = d2;
        }
      }
      std::sort(ir + jc_[d], ir + next[d]);
    }
}

} // namespace velmat
