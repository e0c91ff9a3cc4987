// Assembly benchmark on a structured hexa8 mesh (30 x 30 x 30 elements by default, 3 DOFs per
// node): "meshGraph" + "dofGraph", then every element matrix added by "asmsparse" through the
// host layer and by the assembly kernel alone; then, when octave-cli is available, the Octave
// side (bench_assembly.m): sparse(I,J,V) on the same triplets and the same commands under
// Octave's own MEX host.
//
// Usage: bench_assembly [elements per side] [--no-octave]
#include "bench/bench_host.h"
#include "bench/bench_support.h"
#include "mexhost/harness.h"
#include "velmat/assembly/asm_element.h"
#include "velmat/gateway/gateway.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using bench::call_velmat;
using bench::Clock;
using bench::Mesh;
using bench::require;
using bench::seconds_since;
using bench::structured_mesh;
using mexhost::ArrayPtr;

constexpr int element_dofs = 24;

// Entry (j, i) of the symmetric element matrix of element e: a hash of e and the unordered pair
// {j, i} in [0, 1), exact in doubles so that bench_assembly.m builds the same values.
double element_value(std::int64_t e, int j, int i) {
  const std::int64_t lo = j < i ? j : i, hi = j < i ? i : j;
  return static_cast<double>((e * 7919 + lo * 104729 + hi * 1299709) % 1000003) / 1000003.0;
}

} // namespace

int main(int argc, char** argv) {
  const bench::Arguments args = bench::arguments(argc, argv, 30);
  const std::int64_t side = args.size;
  const Mesh mesh = structured_mesh(side);
  const std::int64_t dof_count = 3 * mesh.nodes;
  std::printf("hexa8 mesh %lld^3: %lld elements, %lld nodes, %lld DOFs\n",
              static_cast<long long>(side), static_cast<long long>(mesh.elements),
              static_cast<long long>(mesh.nodes), static_cast<long long>(dof_count));

  // Graphs.
  const bench::GraphCalls graphs(mesh);
  auto t0 = Clock::now();
  auto node_graph = graphs.node_graph();
  const double t_mesh = seconds_since(t0);
  require(node_graph, "meshGraph");
  t0 = Clock::now();
  auto dof_graph = graphs.dof_graph(node_graph.out(0));
  const double t_dof = seconds_since(t0);
  require(dof_graph, "dofGraph");
  const mxArray* k = dof_graph.out(0);
  const mwIndex stored = mxGetJc(k)[dof_count];
  std::printf("meshGraph           %9.4f s   (%lld entries)\n", t_mesh,
              static_cast<long long>(mxGetJc(node_graph.out(0))[mesh.nodes]));
  std::printf("dofGraph            %9.4f s   (%lld entries)\n", t_dof,
              static_cast<long long>(stored));
  std::printf("graphs together     %9.4f s\n", t_mesh + t_dof);

  // Element inputs, kept in plain arrays: descriptor (n, packed, lower, 24 dofs) and packed
  // upper triangle of each element.
  constexpr int descriptor_size = 3 + element_dofs;
  constexpr int packed_size = element_dofs * (element_dofs + 1) / 2;
  std::vector<std::int32_t> map(element_dofs * element_dofs);
  for (int i = 0; i < element_dofs; ++i)
    for (int j = 0; j < element_dofs; ++j) {
      const int lo = j < i ? j : i, hi = j < i ? i : j;
      map[j + i * element_dofs] = lo + hi * (hi + 1) / 2 + 1;
    }
  std::vector<std::int32_t> descriptors;
  std::vector<double> packed;
  double triplet_sum = 0;
  for (std::int64_t e = 0; e < mesh.elements; ++e) {
    descriptors.insert(descriptors.end(), {element_dofs, 1, 0});
    for (int t = 0; t < 8; ++t)
      for (int comp = 0; comp < 3; ++comp)
        descriptors.push_back(3 * mesh.connectivity[8 * e + t] + comp);
    for (int i = 0; i < element_dofs; ++i)
      for (int j = 0; j <= i; ++j) packed.push_back(element_value(e, j, i));
    for (int i = 0; i < element_dofs; ++i)
      for (int j = 0; j < element_dofs; ++j) triplet_sum += element_value(e, j, i);
  }

  // "asmsparse" through the host layer, one call per element. Two input arrays are reused,
  // their data rewritten before each call (outside the timed span): the host layer's work at
  // the end of a call grows with the number of live arrays.
  auto fill_name = mexhost::make_string("fillvalue");
  auto zero = mexhost::make_scalar(0);
  require(call_velmat(0, {fill_name.get(), k, zero.get()}), "fillvalue");
  auto asm_name = mexhost::make_string("asmsparse");
  auto descriptor = mexhost::make_int32(descriptor_size, 1);
  auto values = mexhost::make_double(packed_size, 1);
  auto map_array = mexhost::make_int32(element_dofs, element_dofs, map);
  auto* descriptor_data = static_cast<std::int32_t*>(mxGetData(descriptor.get()));
  double t_host = 0;
  for (std::int64_t e = 0; e < mesh.elements; ++e) {
    std::copy_n(&descriptors[descriptor_size * e], descriptor_size, descriptor_data);
    std::copy_n(&packed[packed_size * e], packed_size, mxGetPr(values.get()));
    t0 = Clock::now();
    auto r = call_velmat(0, {asm_name.get(), k, descriptor.get(), values.get(), map_array.get()});
    t_host += seconds_since(t0);
    if (r.failed) require(r, "asmsparse");
  }
  double sum_host = 0;
  for (mwIndex p = 0; p < stored; ++p) sum_host += mxGetPr(k)[p];

  // The kernel alone over the same arrays.
  require(call_velmat(0, {fill_name.get(), k, zero.get()}), "fillvalue");
  const mwIndex* ir = mxGetIr(k);
  const mwIndex* jc = mxGetJc(k);
  double* pr = mxGetPr(k);
  const velmat::MissingSink refuse_missing{nullptr, nullptr, nullptr};
  t0 = Clock::now();
  for (std::int64_t e = 0; e < mesh.elements; ++e)
    velmat::asm_element(ir, jc, pr, element_dofs, true, false,
                        &descriptors[descriptor_size * e + 3], map.data(), nullptr, nullptr,
                        &packed[packed_size * e], refuse_missing);
  const double t_kernel = seconds_since(t0);
  double sum_kernel = 0;
  for (mwIndex p = 0; p < stored; ++p) sum_kernel += pr[p];

  const double per = 1e6 / static_cast<double>(mesh.elements);
  std::printf("asmsparse via host  %9.4f s   (%.2f us per element)\n", t_host, t_host * per);
  std::printf("asm_element kernel  %9.4f s   (%.2f us per element)\n", t_kernel, t_kernel * per);
  std::printf("sum of K: host %.10e, kernel %.10e, of the triplets %.10e\n", sum_host, sum_kernel,
              triplet_sum);
  std::fflush(stdout);

  if (!args.octave) return 0;
  return bench::run_octave_side(__FILE__, "side", side);
}
