// Integration engine benchmark, the kernel side: the speed of the element kernels of a hexa8
// stiffness (shape derivatives, the rule-driven strategy with the 21 terms of isotropic
// elasticity) in GFLOP/s, in the build's instruction set. The assembly of a whole mesh, beside
// Octave's own roads, is bench_integration.m.
#include "tests/support/integration_tables.h"
#include "velmat/integration/rule_strategy.h"
#include "velmat/integration/shape_derivatives.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace it = integration_tables;
namespace vi = velmat::integration;

double seconds_since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Floating-point operations of one element: ndn_volume per point 9 sums of Nnode products
// (2 Nnode each), cofactors and determinant (32), three derivatives per node (6 each); the
// rule per term and point 3 for the coefficient, then per trial node 1 + 2 Nnode.
double ndn_flops(int Nnode, int Nw) {
  return Nw * (18.0 * Nnode + 32 + 18.0 * Nnode);
}
double rule_flops(const vi::IntMatrix& rule, int Nnode) {
  double f = 0;
  for (std::int64_t t = 0; t < rule.rows; ++t)
    f += rule(t, vi::rule_points) * (3.0 + Nnode * (1.0 + 2 * Nnode));
  return f;
}

} // namespace

int main() {
  const it::Tables t = it::hexa8_tables();
  const int Nnode = t.nodes, Nw = t.points, order = 3 * Nnode;
  std::vector<std::int32_t> rule_rows = it::elasticity_rule(Nnode, Nw);
  const vi::IntMatrix rule{rule_rows.data(), static_cast<std::int64_t>(rule_rows.size() / 8), 8,
                           true};
  const std::vector<double> props = it::elastic_props(200, 0.3, 7.8);
  std::vector<double> X(3 * Nnode), NDN(4 * Nnode * Nw), jdet(Nw), K(order * order);
  // the unit cube, each node moved a little
  for (int j = 0; j < Nnode; ++j)
    for (int d = 0; d < 3; ++d)
      X[j + d * Nnode] = velmat::reference::node_position(velmat::reference::Shape::hexa8, j, d) +
                         0.03 * std::sin(1.7 * j + 2.3 * d);

  const long repeats = 200000;
  auto t0 = Clock::now();
  for (long r = 0; r < repeats; ++r)
    vi::ndn_volume(t.N.data(), t.Nr.data(), t.Ns.data(), t.Nt.data(), X.data(), jdet.data(),
                   NDN.data(), Nw, Nnode, Nnode);
  const double t_ndn = seconds_since(t0);
  t0 = Clock::now();
  for (long r = 0; r < repeats; ++r)
    vi::integrate_rule(rule, props.data(), t.w.data() + 3 * Nw, jdet.data(), NDN.data(), Nnode,
                       K.data(), order);
  const double t_rule = seconds_since(t0);
  double checksum = 0;
  for (double v : K) checksum += std::fabs(v);

  std::printf("hexa8 element kernels, %ld repetitions (%s)\n", repeats,
#ifdef __AVX2__
              "built with vector instructions of this machine"
#else
              "portable build"
#endif
  );
  std::printf("ndn_volume          %8.3f us per element  %6.2f GFLOP/s\n", 1e6 * t_ndn / repeats,
              ndn_flops(Nnode, Nw) * repeats / t_ndn * 1e-9);
  std::printf("rule strategy       %8.3f us per element  %6.2f GFLOP/s  (%lld terms)\n",
              1e6 * t_rule / repeats, rule_flops(rule, Nnode) * repeats / t_rule * 1e-9,
              static_cast<long long>(rule.rows));
  std::printf("(checksum %.6e)\n", checksum);
  return 0;
}
