// Time per stiffness and per mass call of each plane, axisymmetric and Fourier route: the kernel
// alone (plain arrays) and the whole element-matrix call through the host layer. Each figure is
// the median over batches of many calls.
#include "bench/median_timing.h"
#include "mexhost/harness.h"
#include "velmat/elements/families.h"
#include "velmat/elements/planar/planar_element.h"
#include "velmat/gateway/gateway.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

namespace vp = velmat::planar;

// A distorted element away from the axis: corners of the unit triangle or square (the nine-node
// square on [-1,1]^2) mapped and moved a little, mid-edge and centre nodes between them.
std::vector<double> geometry(const vp::PlanarElement& e) {
  std::vector<std::vector<double>> p;
  if (e.nodes == 3 || e.nodes == 6) {
    p = {{0, 0}, {1, 0}, {0, 1}};
    if (e.nodes == 6) p.insert(p.end(), {{0.5, 0}, {0.5, 0.5}, {0, 0.5}});
  } else if (e.nodes == 9) {
    p = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}, {0, 0}};
  } else {
    p = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (e.nodes == 5) p.push_back({0.5, 0.5});
    if (e.nodes == 8) p.insert(p.end(), {{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}});
  }
  std::vector<double> X(2 * e.nodes);
  for (int m = 0; m < e.nodes; ++m) {
    X[m] = 2 + 1.1 * p[m][0] + 0.2 * p[m][1] + 0.03 * std::sin(1.7 * m);
    X[m + e.nodes] = 0.1 * p[m][0] + 0.9 * p[m][1] + 0.03 * std::cos(2.3 * m);
  }
  return X;
}

} // namespace

int main() {
  namespace ve = velmat::elements;
  std::printf("%-6s %-6s %12s %12s %12s %12s\n", "element", "kind", "K kernel us", "M kernel us",
              "K call us", "M call us");
  std::vector<double> out(400);
  for (std::size_t row = 0; row < ve::element_count; ++row)
    for (int problem : {1, 3}) {
      const ve::Route& route =
          problem == 3 ? ve::element_table[row].axisymmetric : ve::element_table[row].plane;
      if (route.family != &ve::planar_family && route.family != &ve::fourier_family) continue;
      const auto& v = *static_cast<const vp::PlanarVariant*>(route.element);
      const vp::PlanarElement& e = *v.element;
      const auto X = geometry(e);
      vp::Law law{vp::strain_count(v.formulation->scheme), 1, {}};
      for (int k = 0; k < law.strains; ++k) law.D[0][k * law.strains + k] = 1; // cost only
      const int calls = 20000;
      const double k_ns = median_ns_per_call(
          [&] { vp::stiffness(e, *v.formulation, X.data(), law, 1, out.data()); }, calls, 21);
      const double m_ns = median_ns_per_call(
          [&] { vp::mass(e, *v.formulation, X.data(), 1.0, 1, out.data()); }, calls, 21);

      auto name = mexhost::make_string(ve::element_table[row].name);
      auto integ = mexhost::make_int32_column({0, 0, e.dofs(), 0, 0, 0, problem, 1});
      auto props = mexhost::make_column({1, 1, 200, 0.3});
      auto coords = mexhost::make_double(e.nodes, 2, X);
      double call_ns[2];
      for (int kind = 1; kind <= 2; ++kind) {
        auto point = mexhost::make_int32_column({0, 0, 0, 0, kind, 0, 0, 0});
        const std::vector<const mxArray*> inputs = {name.get(), point.get(), integ.get(),
                                                    props.get(), coords.get()};
        call_ns[kind - 1] = median_ns_per_call(
            [&] {
              auto r = mexhost::call(velmat::gateway, 1, inputs, "velmat");
              if (r.failed) std::printf("call failed: %s\n", r.error.c_str());
            },
            calls / 4, 21);
      }
      std::printf("%-6s %-6s %12.3f %12.3f %12.3f %12.3f\n", ve::element_table[row].name,
                  problem == 3 ? "axi" : "plane", k_ns / 1e3, m_ns / 1e3, call_ns[0] / 1e3,
                  call_ns[1] / 1e3);
    }
  return 0;
}
