// "meshGraph" and "dofGraph" through velmat's gateway on a small mixed mesh: exact patterns with
// sorted columns and unit values, the DOF-numbering verification, and rejected inputs.
#include "mexhost/harness.h"
#include "support/module_call.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using mexhost::ArrayPtr;
using mexhost::make_int32_column;
using mexhost::make_scalar;
using mexhost::make_string;
using Columns = std::vector<std::vector<mwIndex>>;

using test_support::velmat;

// Turns compressed columns into lists: the rows of column k lie from jc[k] up to, but not
// including, jc[k + 1]. They are copied in stored order without sorting or merging, so comparing
// the lists also catches unsorted or repeated rows.
Columns columns_of(const mxArray* a) {
  Columns c(static_cast<std::size_t>(mxGetN(a)));
  const mwIndex* jc = mxGetJc(a);
  for (std::size_t k = 0; k < c.size(); ++k)
    c[k].assign(mxGetIr(a) + jc[k], mxGetIr(a) + jc[k + 1]);
  return c;
}

void expect_unit_values(const mxArray* a) {
  // The last of the N + 1 column pointers is the total number of stored entries.
  const mwIndex stored = mxGetJc(a)[mxGetN(a)];
  for (mwIndex p = 0; p < stored; ++p) ASSERT_EQ(mxGetPr(a)[p], 1.0) << "entry " << p;
}

// Eight nodes, stride 4. Group 1: quads 0 and 1. Group 2: triangles 2 and 3 (three nodes
// read per element; the fourth entry, node 7, is never read); triangle 2 has a negative entry,
// triangle 3 lists node 6 twice. Group 3 lists quad 0 a second time. Node 7 is in no element.
struct Mesh {
  // Element e starts at entry 4 * e of the connectivity, whatever its group reads: element 2
  // starts at entry 8 and holds 3, -1, 6, and its padding entry 7 is skipped because group 2 reads
  // three nodes.
  ArrayPtr nodes = make_scalar(8), groups = make_scalar(3), stride = make_scalar(4);
  ArrayPtr first = make_int32_column({0, 2, 0});
  ArrayPtr count = make_int32_column({2, 2, 1});
  ArrayPtr per_element = make_int32_column({4, 3, 4});
  ArrayPtr connectivity = make_int32_column({0, 1, 2, 3, 1, 4, 5, 2, 3, -1, 6, 7, 6, 6, 5, 7});
  // The order is that of the command, with the name as input 1 and the connectivity as input 8.
  // The rejection test replaces inputs by these positions.
  std::vector<const mxArray*> inputs(const mxArray* name) const {
    return {name,        nodes.get(), groups.get(),      stride.get(),
            first.get(), count.get(), per_element.get(), connectivity.get()};
  }
};

// Column k is the union of the elements that contain node k, the node itself included. Node 3 is
// in quad 0 and triangle 2, so its column is 0, 1, 2, 3 joined with 3, 6. Node 6 is in triangles 2
// and 3, which gives 3, 5, 6. The column of node 7 is empty because the node appears only as
// padding.
const Columns mesh_columns = {{0, 1, 2, 3}, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 6},
                              {1, 2, 4, 5}, {1, 2, 4, 5, 6},    {3, 5, 6},          {}};

// Repeated quads and the node listed twice in one triangle must not produce repeated rows, and the
// negative entry must not produce a neighbour.
TEST(MeshGraph, EachNeighbourOnceInSortedColumns) {
  auto name = make_string("meshGraph");
  Mesh mesh;
  auto r = velmat(1, mesh.inputs(name.get()));
  ASSERT_FALSE(r.failed) << r.error;
  const mxArray* g = r.out(0);
  ASSERT_TRUE(mxIsSparse(g));
  EXPECT_EQ(mxGetM(g), 8);
  EXPECT_EQ(columns_of(g), mesh_columns);
  expect_unit_values(g);
}

// DOF slots over the mesh's node graph: node 0 carries 1 and 0 (out of order), node 1 carries
// 2 and a negative slot, node 2 nothing, nodes 3 to 7 carry 3, {4, 5}, 6, 7 and 8; DOF 9 is
// carried by no node.
struct Slots {
  // The slots of node k are the count[k] entries of dofs from start[k] on. Node 4 has two from
  // position 5, DOFs 4 and 5; the last node has one from position 9, which ends exactly at the ten
  // entries of dofs.
  ArrayPtr dof_count = make_scalar(10);
  ArrayPtr count = make_int32_column({2, 2, 0, 1, 2, 1, 1, 1});
  ArrayPtr start = make_int32_column({0, 2, 4, 4, 5, 7, 8, 9});
  ArrayPtr dofs = make_int32_column({1, 0, 2, -1, 3, 4, 5, 6, 7, 8});
};

// The node graph made by meshGraph is the input of dofGraph, so the test also covers the hand-over
// between the two commands.
TEST(DofGraph, DofsOfTheNeighboursInSortedColumns) {
  auto mesh_name = make_string("meshGraph");
  auto name = make_string("dofGraph");
  Mesh mesh;
  auto node_graph = velmat(1, mesh.inputs(mesh_name.get()));
  Slots s;
  auto r = velmat(1, {name.get(), node_graph.out(0), s.dof_count.get(), s.count.get(),
                      s.start.get(), s.dofs.get()});
  ASSERT_FALSE(r.failed) << r.error;
  const mxArray* g = r.out(0);
  EXPECT_EQ(mxGetM(g), 10);
  // The column of a DOF gathers the DOFs of all neighbours of its node. DOF 2 sits on node 1,
  // whose neighbours are nodes 0 to 5: they give 1 and 0, then 2, nothing from node 2, then 3, 4
  // and 5, and 6. DOF 8 has an empty column because node 7 has no neighbours, and DOF 9 because no
  // node carries it.
  const Columns expected = {{0, 1, 2, 3},
                            {0, 1, 2, 3},
                            {0, 1, 2, 3, 4, 5, 6},
                            {0, 1, 2, 3, 7},
                            {2, 4, 5, 6},
                            {2, 4, 5, 6},
                            {2, 4, 5, 6, 7},
                            {3, 6, 7},
                            {},
                            {}};
  EXPECT_EQ(columns_of(g), expected);
  expect_unit_values(g);
}

TEST(DofGraph, ADofInTwoSlotsFailsOnceItsFirstSlotCounted) {
  auto name = make_string("dofGraph");
  auto one = make_scalar(1);
  auto counts = make_int32_column({1, 1});
  auto starts = make_int32_column({0, 1});
  // Both nodes have one slot, and both slots name DOF 0.
  auto dofs = make_int32_column({0, 0});
  // Both nodes adjacent to both: the first slot counts 2 entries, the second 2 more.
  auto full = mexhost::make_sparse(2, 2, {0, 2, 4}, {0, 1, 0, 1}, {1, 1, 1, 1});
  auto r = velmat(1, {name.get(), full.get(), one.get(), counts.get(), starts.get(), dofs.get()});
  EXPECT_TRUE(r.failed);
  EXPECT_FALSE(r.escaped);
  EXPECT_EQ(r.printed, "(6 == 4)\n");
  EXPECT_EQ(r.error, "ERR_VerificationFail!");

  // Node 0 has no neighbours: its slot counts nothing and the second slot fills the column.
  auto lonely = mexhost::make_sparse(2, 2, {0, 0, 1}, {1}, {1});
  r = velmat(1, {name.get(), lonely.get(), one.get(), counts.get(), starts.get(), dofs.get()});
  ASSERT_FALSE(r.failed) << r.error;
  // Node 1 is its own single neighbour and carries DOF 0, so the shared column holds row 0 once.
  EXPECT_EQ(columns_of(r.out(0)), (Columns{{0}}));
}

struct Rejected {
  const char* name;
  std::vector<const mxArray*> inputs;
  const char* error_start;
};

// Messages are compared from their start, so a table row may stop before the part that spells out
// the remaining numbers.
void expect_rejected(const std::vector<Rejected>& cases) {
  for (const auto& c : cases) {
    auto r = velmat(1, c.inputs);
    EXPECT_TRUE(r.failed) << c.name;
    EXPECT_FALSE(r.escaped) << c.name;
    EXPECT_EQ(r.error.substr(0, std::string(c.error_start).size()), c.error_start)
        << c.name << ": " << r.error;
  }
}

TEST(MeshGraph, RejectsIndicesOutsideTheirArrays) {
  auto name = make_string("meshGraph");
  Mesh m;
  // With N = 6 the valid nodes are 0 to 5, and triangle 2 is the first element that lists node 6.
  // With a stride of 2 the check already stops at group 1, which reads 4 nodes per element.
  auto six = make_scalar(6), minus = make_scalar(-1), two = make_scalar(2);
  auto beyond = make_int32_column({0, 2, 4}); // group 3 starts past the 4 elements
  auto negative = make_int32_column({0, -1, 0});
  auto wide = make_int32_column({4, 5, 4});
  auto short_list = make_int32_column({0, 2});
  // Copies the accepted inputs and replaces the one at a 1-based position, the numbering the
  // messages use.
  auto in = [&](int position, const mxArray* a) {
    std::vector<const mxArray*> v = m.inputs(name.get());
    v[static_cast<std::size_t>(position - 1)] = a;
    return v;
  };
  // Removing the last entry gives a call of seven inputs, which must be answered by naming the
  // absent one.
  std::vector<const mxArray*> missing = m.inputs(name.get());
  missing.pop_back();
  expect_rejected({
      {"a node at or above N", in(2, six.get()), "meshGraph: element 2 lists node 6"},
      {"negative N", in(2, minus.get()), "meshGraph: the number of nodes must lie in"},
      {"group beyond the connectivity", in(5, beyond.get()),
       "meshGraph: the elements of a group in the connectivity"},
      {"negative element count", in(6, negative.get()), "meshGraph: group 2 starts at element 2"},
      {"more nodes per element than the stride", in(7, wide.get()),
       "meshGraph: group 2 has 5 nodes per element"},
      {"group lists shorter than G", in(5, short_list.get()),
       "meshGraph: first element of each group has 2 entries; 3 groups need one each"},
      {"stride 2 puts group 1 past the end", in(4, two.get()), "meshGraph: group 1 has 4 nodes"},
      {"no connectivity", missing, "meshGraph: input 8 (connectivity) is missing"},
  });
}

TEST(DofGraph, RejectsIndicesOutsideTheirArrays) {
  auto name = make_string("dofGraph");
  auto mesh_name = make_string("meshGraph");
  Mesh mesh;
  auto node_graph = velmat(1, mesh.inputs(mesh_name.get()));
  const mxArray* g = node_graph.out(0);
  Slots s;
  // Eight DOFs allow the numbers 0 to 7, so the slot of node 7 with DOF 8 is the one that is out
  // of range.
  auto eight = make_scalar(8);
  auto dense = mexhost::make_double(8, 8);
  // A matrix of 7 columns needs 8 column pointers, here all 0, so it stores nothing and its shape
  // is what gets refused.
  auto narrow = mexhost::make_sparse(8, 7, std::vector<mwIndex>(8, 0), {}, {});
  // The last node has one slot starting at 10, while dofs ends at index 9.
  auto span_out = make_int32_column({0, 2, 4, 4, 5, 7, 8, 10});
  auto short_counts = make_int32_column({2, 2, 0});
  auto in = [&](const mxArray* graph, const mxArray* d, const mxArray* count,
                const mxArray* start) {
    return std::vector<const mxArray*>{name.get(), graph, d, count, start, s.dofs.get()};
  };
  expect_rejected({
      {"a DOF at or above D", in(g, eight.get(), s.count.get(), s.start.get()),
       "dofGraph: node 7 carries DOF 8; the graph has 8 DOFs"},
      {"a full node graph", in(dense.get(), s.dof_count.get(), s.count.get(), s.start.get()),
       "dofGraph: input 2 (the node graph) must be sparse"},
      {"fewer columns than nodes",
       in(narrow.get(), s.dof_count.get(), s.count.get(), s.start.get()),
       "dofGraph: the node graph has 8 rows but 7 columns"},
      {"slots past the DOF array", in(g, s.dof_count.get(), s.count.get(), span_out.get()),
       "dofGraph: the DOF slots of a node"},
      {"slot counts shorter than the nodes",
       in(g, s.dof_count.get(), short_counts.get(), s.start.get()),
       "dofGraph: number of DOF slots of each node has 3 entries; 8 nodes need one each"},
  });
}

} // namespace
