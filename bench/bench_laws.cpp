// Material-law benchmark: one "matrixintegration" assembly call over a structured hexa8 mesh
// (40 x 40 x 40 elements by default) through the host layer, for the linear stiffness of the
// rule-driven strategy, the "Elastic3DNL" tangent and the "hyperelastic" tangent with its
// internal forces, all on the same mesh, pattern and displacement field; prints each time and
// its ratio to the linear assembly.
//
// Usage: bench_laws [elements per side]
#include "bench/bench_host.h"
#include "mexhost/harness.h"
#include "tests/support/integration_tables.h"
#include "velmat/gateway/gateway.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using bench::call_velmat;
using bench::Clock;
using bench::require;
using bench::seconds_since;
using mexhost::ArrayPtr;
namespace it = integration_tables;

// The structured mesh with its node matrix (nodes x 7, x y z in the last three columns) on a
// slightly sheared grid.
struct Mesh : bench::Mesh {
  std::vector<double> node;
};

Mesh structured_mesh(std::int64_t side) {
  Mesh m{bench::structured_mesh(side), {}};
  const std::int64_t n1 = side + 1;
  m.node.assign(static_cast<std::size_t>(7 * m.nodes), 0.0);
  for (std::int64_t k = 0; k < n1; ++k)
    for (std::int64_t j = 0; j < n1; ++j)
      for (std::int64_t i = 0; i < n1; ++i) {
        const std::int64_t p = i + n1 * (j + n1 * k);
        m.node[p] = static_cast<double>(p + 1);
        m.node[p + 4 * m.nodes] = i + 0.1 * j;
        m.node[p + 5 * m.nodes] = j + 0.05 * k;
        m.node[p + 6 * m.nodes] = 1.2 * k;
      }
  return m;
}

// The DOF graph of the mesh (3 DOFs per node) as a sparse matrix with the element pattern.
ArrayPtr pattern(const Mesh& mesh) {
  const bench::GraphCalls graphs(mesh);
  auto graph = graphs.node_graph();
  require(graph, "meshGraph");
  auto dof_graph = graphs.dof_graph(graph.out(0));
  require(dof_graph, "dofGraph");
  return std::move(dof_graph.outputs[0]);
}

ArrayPtr eltconst(const it::Tables& t, const char* material) {
  const int P = t.points, n = t.nodes;
  std::vector<std::pair<std::string, ArrayPtr>> f;
  f.emplace_back("N", mexhost::make_double(P, n, t.N));
  f.emplace_back("Nr", mexhost::make_double(P, n, t.Nr));
  f.emplace_back("Ns", mexhost::make_double(P, n, t.Ns));
  f.emplace_back("Nt", mexhost::make_double(P, n, t.Nt));
  f.emplace_back("w", mexhost::make_double(P, 4, t.w));
  f.emplace_back("NDN", mexhost::make_double(n, 4 * P));
  f.emplace_back("jdet", mexhost::make_double(P, 1));
  const std::vector<std::int32_t> rule = it::elasticity_rule(n, P);
  std::vector<ArrayPtr> cells;
  cells.push_back(mexhost::make_int32(static_cast<mwSize>(rule.size() / 8), 8, rule));
  f.emplace_back("MatrixIntegrationRule", mexhost::make_cell(1, 1, std::move(cells)));
  f.emplace_back("material", mexhost::make_string(material));
  // The isotropic D of the rule's props, 1-based: lambda + 2 mu at 2, lambda at 3, mu at 4.
  std::vector<std::int32_t> topology(36, 0);
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) topology[a + 6 * b] = a == b ? 2 : 3;
  for (int a = 3; a < 6; ++a) topology[a + 6 * a] = 4;
  std::vector<ArrayPtr> topology_cell;
  topology_cell.push_back(mexhost::make_int32(6, 6, topology));
  f.emplace_back("ConstitTopology", mexhost::make_cell(1, 1, std::move(topology_cell)));
  return mexhost::make_struct(std::move(f));
}

} // namespace

int main(int argc, char** argv) {
  const std::int64_t side = argc > 1 ? std::atoll(argv[1]) : 40;
  const Mesh mesh = structured_mesh(side);
  const std::int64_t ne = mesh.elements, dof_count = 3 * mesh.nodes;
  std::printf("hexa8 mesh %lld^3: %lld elements, %lld DOFs\n", static_cast<long long>(side),
              static_cast<long long>(ne), static_cast<long long>(dof_count));
  const it::Tables t = it::hexa8_tables();
  ArrayPtr K = pattern(mesh);
  std::printf("pattern: %lld stored entries\n",
              static_cast<long long>(mxGetJc(K.get())[dof_count]));

  std::vector<std::int32_t> node_pos(8 * ne), dofs(24 * ne);
  for (std::int64_t e = 0; e < ne; ++e)
    for (int j = 0; j < 8; ++j) {
      const std::int32_t node = mesh.connectivity[8 * e + j];
      node_pos[8 * e + j] = node + 1;
      for (int c = 0; c < 3; ++c) dofs[24 * e + 3 * j + c] = 3 * node + c;
    }
  auto command = mexhost::make_string("matrixintegration");
  auto dof_table = mexhost::make_int32(24, ne, dofs);
  auto nodepos = mexhost::make_int32(8, ne, node_pos);
  auto node = mexhost::make_double(mesh.nodes, 7, mesh.node);
  auto integ = mexhost::make_int32_column({0, 0, 24});
  // props: the rule's block [rho, lambda + 2 mu, lambda, mu] at 0, the hyperelastic block
  // [rho, form, C1, C2, K] at 4.
  std::vector<double> props = it::elastic_props(200, 0.3, 7.8);
  props.insert(props.end(), {7.8, 0, 30, 8, 150});
  auto props_array = mexhost::make_column(props);
  auto initial = mexhost::make_double(0, 0), info = mexhost::make_double(0, 0);
  auto map = mexhost::make_int32(24, 24, it::field_major_map(8));
  auto desc = mexhost::make_int32_column({24, 0, 0});
  std::vector<double> u(static_cast<std::size_t>(2 * dof_count), 0.0);
  for (std::int64_t d = 0; d < dof_count; ++d) u[d] = 0.01 * std::sin(0.37 * d);
  auto values = mexhost::make_double(dof_count, 2, u);
  auto fill = mexhost::make_string("fillvalue");
  auto zero = mexhost::make_scalar(0);

  struct Road {
    const char* label;
    const char* material;
    int kind, props_offset;
  };
  const Road roads[] = {{"linear, rule-driven", "hyperelastic", 1, 0},
                        {"Elastic3DNL tangent", "Elastic3DNL", 4, 0},
                        {"hyperelastic tangent", "hyperelastic", 4, 4}};
  double linear = 0;
  for (const Road& road : roads) {
    ArrayPtr ec = eltconst(t, road.material);
    auto point = mexhost::make_int32(7, ne);
    auto* p = static_cast<std::int32_t*>(mxGetData(point.get()));
    for (std::int64_t e = 0; e < ne; ++e) {
      p[7 * e + 3] = 3;
      p[7 * e + 4] = road.kind;
      p[7 * e + 6] = road.props_offset;
    }
    require(call_velmat(0, {fill.get(), K.get(), zero.get()}), "fillvalue");
    const auto t0 = Clock::now();
    auto r = call_velmat(2, {command.get(), dof_table.get(), nodepos.get(), node.get(), point.get(),
                             integ.get(), props_array.get(), initial.get(), map.get(), info.get(),
                             ec.get(), values.get(), K.get(), desc.get()});
    const double seconds = seconds_since(t0);
    require(r, road.label);
    if (linear == 0) linear = seconds;
    double sum = 0;
    const double* pr = mxGetPr(K.get());
    for (mwIndex k = 0; k < mxGetJc(K.get())[dof_count]; ++k) sum += std::fabs(pr[k]);
    std::printf("%-22s %8.3f s  %9.0f elements/s  %5.2f x linear  (sum |K| %.6e)\n", road.label,
                seconds, static_cast<double>(ne) / seconds, seconds / linear, sum);
    std::fflush(stdout);
  }
  return 0;
}
