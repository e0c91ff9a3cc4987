// The parallel assembly with a law that adds more right-hand-side values per element than a
// law adds at most today (one per DOF): the elements whose log is too short are formed again on
// the host's thread, and the results stay those of one thread.
#include "tests/host/velmat/parallel_fixture.h"
#include "velmat/integration/eltconst_reader.h"
#include "velmat/integration/laws/law_strategy.h"
#include "velmat/integration/matrix_integration.h"
#include "velmat/integration/parallel_assembly.h"

#include <gtest/gtest.h>

namespace {

using namespace parallel_test;
namespace vi = velmat::integration;

// Each DOF of every third element gets two forces; the diagonal of K one value per DOF.
std::int64_t prepare_twice(const vi::LawSetup&) {
  return 0;
}
void twice(const vi::LawElement& e) {
  const velmat::laws::LawInput in = velmat::laws::law_input(e);
  const int dofs = 3 * in.nodes;
  for (int k = 0; k < dofs; ++k) {
    const double v = in.coords[k % in.nodes] * 1e-3 + 0.1 * k;
    e.K[k + k * e.ld] += 1 + v;
    in.add_force(k, v);
    if (e.element % 3 == 0) in.add_force(k, v / 3);
  }
}
const vi::Law twice_law = {"twice", vi::NdnLayout::block, prepare_twice, twice};

struct Views {
  ArrayPtr K, u, dofs, node_pos, node;
  GroupCall group;
  vi::GroupArrays g;
  vi::GroupPlan plan;
};

void read(const Mesh& m, Views& v, int threads) {
  v.group = hyperelastic_group(m); // a law group: the plan then holds a law pass to replace
  v.K = mexhost::make_sparse(m.dof_count, m.dof_count, m.jc, m.ir,
                             std::vector<double>(m.ir.size(), 0.0));
  std::vector<double> u(2 * static_cast<std::size_t>(m.dof_count), 0.5);
  v.u = mexhost::make_double(m.dof_count, 2, u);
  v.dofs = mexhost::make_int32(24, m.elements, m.dofs);
  v.node_pos = mexhost::make_int32(8, m.elements, m.node_pos);
  v.node = mexhost::make_double(m.nodes, 7, m.node);
  vi::GroupArrays& g = v.g;
  g.assembly = true;
  g.node_pos = vi::read_int32_matrix(v.node_pos.get(), "NodePos");
  g.node = vi::read_matrix(v.node.get(), "Node");
  g.point = vi::read_int32_matrix(v.group.point.get(), "point");
  g.integ = vi::read_int32_matrix(v.group.integ.get(), "integ");
  g.props = vi::read_matrix(v.group.props.get(), "props");
  g.map = vi::read_int32_matrix(v.group.map.get(), "map");
  g.constants = vi::read_eltconst(v.group.eltconst.get(), vi::EltConstUse::matrix_integration);
  g.dof_table = vi::read_int32_matrix(v.dofs.get(), "dofs");
  g.element_count = m.elements;
  g.u = vi::read_matrix(v.u.get(), "u");
  g.K = {mxGetIr(v.K.get()), mxGetJc(v.K.get()), mxGetPr(v.K.get()), m.dof_count, m.dof_count};
  g.n = 24;
  g.threads = threads;
  v.plan = vi::plan_group(g);
  v.plan.passes[0].law = &twice_law;
  v.plan.law_work = 0;
}

TEST(ParallelAssembly, ALawThatOverrunsItsLogGivesTheBitsOfOneThread) {
  const Mesh m(12, 12, 8, false);
  std::vector<double> K[2], u[2];
  for (int run = 0; run < 2; ++run) {
    Views v;
    read(m, v, run == 0 ? 1 : 8);
    ASSERT_EQ(vi::assembly_threads(v.g, v.plan), run == 0 ? 1 : 8);
    std::vector<double> work(24 * 24, 0.0);
    double* outputs[2] = {work.data(), nullptr};
    vi::run_group(v.g, v.plan, outputs);
    K[run] = mexhost::values(v.K.get());
    u[run] = mexhost::values(v.u.get());
  }
  EXPECT_TRUE(same_bits(K[0], K[1]));
  EXPECT_TRUE(same_bits(u[0], u[1]));
  EXPECT_NE(u[0][m.dof_count + 5], 0.5); // the forces arrived
}

} // namespace
