// Node graph of a mesh and DOF graph of a node graph, as compressed-column patterns with sorted
// rows. Each is built in two passes: the constructor counts (so that the result can be created
// at its final size), fill() writes the row indices.
#pragma once

#include "common/error.h"
#include "common/host.h"
#include "common/host_buffer.h"

#include <cstdint>

namespace velmat {

// Failure of a builder's own consistency check: the two totals that should agree travel with
// it, for the caller to print.
class VerificationFailure : public mexkit::Error {
public:
  VerificationFailure(const char* message, const char* category, std::int64_t first,
                      std::int64_t second)
      : mexkit::Error(message, category), first(first), second(second) {}
  std::int64_t first;
  std::int64_t second;
};

// Element groups over a connectivity of `stride` entries per element: group g holds elements
// first[g] .. first[g] + count[g] - 1, each listing its first nodes[g] entries (negative: no
// node).
struct MeshGroups {
  const std::int32_t* first;
  const std::int32_t* count;
  const std::int32_t* nodes;
  std::int64_t group_count;
  std::int64_t stride;
  const std::int32_t* connectivity;
};

// Column a lists every node that shares an element with node a. fill() fails with
// VerificationFailure "ERR_VerificationFail\n" (entries placed, column size) should a column
// receive more entries than were counted for it. The caller has checked that
// every group lies inside the connectivity and every node entry is below `node_count`.
class MeshGraph {
public:
  MeshGraph(const MeshGroups& mesh, std::int64_t node_count);
  const mwIndex* column_starts() const { return jc_.data(); } // node_count + 1 entries
  std::int64_t stored() const { return jc_[static_cast<std::size_t>(nodes_)]; }
  void fill(mwIndex* ir); // stored() entries

private:
  std::size_t count_incidences(); // fills incidence_start_, returns the total
  template <class Visit> void neighbours(std::int64_t a, Visit visit);

  const MeshGroups mesh_;
  std::int64_t nodes_;
  mexkit::HostBuffer<mwIndex> incidence_start_;      // node a's elements at [start[a], start[a+1])
  mexkit::HostBuffer<std::int64_t> incidence_;       // element entry offset e * stride
  mexkit::HostBuffer<std::int32_t> incidence_nodes_; // node entries of that element
  mexkit::HostBuffer<std::int64_t> mark_;            // last node whose column saw each node
  mexkit::HostBuffer<mwIndex> jc_;
};

// DOF slots of the nodes: node i carries dofs[start[i] .. start[i] + count[i] - 1] (negative
// entries: no DOF).
struct NodeDofs {
  const std::int32_t* count;
  const std::int32_t* start;
  const std::int32_t* dofs;
};

// Column d lists every DOF carried by the neighbours, in the node graph, of the node carrying
// d. Fails with VerificationFailure "ERR_VerificationFail!" (the running total and the stored
// entries) when a DOF number sits in two slots and its earlier slot counted entries. The caller has
// checked that the node graph has `node_count` columns, every slot span lies inside `dofs` and
// every DOF is below `dof_count`.
class DofGraph {
public:
  DofGraph(const mwIndex* graph_ir, const mwIndex* graph_jc, std::int64_t node_count,
           const NodeDofs& nodes, std::int64_t dof_count);
  const mwIndex* column_starts() const { return jc_.data(); } // dof_count + 1 entries
  std::int64_t stored() const { return jc_[static_cast<std::size_t>(dof_count_)]; }
  void fill(mwIndex* ir);

private:
  const mwIndex* graph_ir_;
  const mwIndex* graph_jc_;
  std::int64_t node_count_;
  NodeDofs nodes_;
  std::int64_t dof_count_;
  mexkit::HostBuffer<std::int32_t> carried_; // number of DOFs of each node
  mexkit::HostBuffer<mwIndex> jc_;
};

} // namespace velmat
