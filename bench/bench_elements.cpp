// Time per stiffness and per mass call of each solid, then of the plate triangle and the shell:
// the kernel alone (plain arrays) and the whole element-matrix call through the host layer
// (checks, outputs, dispatch). Each figure is
// the median over batches of many calls; the flop estimate counts multiplications and
// additions of the kernel's loops.
#include "bench/median_timing.h"
#include "mexhost/harness.h"
#include "velmat/elements/families.h"
#include "velmat/elements/plate_shell/dkt.h"
#include "velmat/elements/plate_shell/mitc4.h"
#include "velmat/elements/solid/solid_element.h"
#include "velmat/gateway/gateway.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

namespace vs = velmat::solid;

// Reference element positions mapped by a fixed affine map and moved a little, so that every
// Jacobian differs.
std::vector<double> geometry(const vs::SolidElement& e) {
  const double A[3][3] = {{1.1, 0.2, -0.1}, {0.1, 0.9, 0.15}, {-0.05, 0.1, 1.3}};
  std::vector<double> X(3 * e.nodes);
  for (int m = 0; m < e.nodes; ++m)
    for (int d = 0; d < 3; ++d) {
      double v = 0.05 * std::sin(1.7 * m + 2.3 * d + 0.4);
      for (int f = 0; f < 3; ++f) v += A[d][f] * e.reference[3 * m + f];
      X[m + d * e.nodes] = v;
    }
  return X;
}

// Operation counts of the kernel loops: geometric step (Jacobian, cofactors, products), the
// node-pair sums over the points, and the combination with the elasticity constants.
double stiffness_flops(const vs::SolidElement& e) {
  const double n = e.nodes, p = e.points, pairs = n * (n + 1) / 2;
  return p * (18 * n + 50 + 18 * n + 3 * n) + pairs * p * 18 + pairs * 33;
}
double mass_flops(const vs::SolidElement& e) {
  const double n = e.nodes, p = e.points, pairs = n * (n + 1) / 2;
  return p * (18 * n + 50) + pairs * p * 3;
}

// The plate triangle and the shell: kernel and whole call, per output form.
void plate_shell_figures() {
  namespace ps = velmat::plate_shell;
  std::vector<double> out(300);
  const double tri[6] = {0.1, 1.3, 0.4, 0.2, -0.1, 0.9};
  const double plate[3] = {200, 0.3, 0.1};
  const double density[2] = {1, 0.1};
  std::printf("\n%-14s %12s %12s\n", "element", "kernel us", "call us");
  const double dk =
      median_ns_per_call([&] { ps::dkt_stiffness(tri, plate, 0, out.data()); }, 20000, 31);
  const double dm =
      median_ns_per_call([&] { ps::dkt_mass(tri, density, 0, out.data()); }, 20000, 31);
  std::printf("%-14s %12.3f %12s\n%-14s %12.3f %12s\n", "dktp K", dk / 1e3, "", "dktp M", dm / 1e3,
              "");
  const double quad[12] = {0, 2, 2.2, -0.1, 0, 0.1, 1.5, 1.2, 0.1, -0.2, 0.3, 0.05};
  const double directors[12] = {0.1, -0.1, 1, 0, 0.2, 0.98, -0.15, 0, 0.99, 0.05, 0.1, 1};
  const double shell[6] = {1000, 0.3, 0.1, 0.12, 0.11, 0.09};
  const double* table = ps::mitc4_shape_table();
  auto name = mexhost::make_string("mitc4");
  auto props = mexhost::make_column({1, 1, 1000, 0.3, 0.1, 0.12, 0.11, 0.09});
  auto coords = mexhost::make_double(4, 3, std::vector<double>(quad, quad + 12));
  auto empty = mexhost::make_double(0, 0);
  auto shape = mexhost::make_column(std::vector<double>(table, table + ps::mitc4_table_size));
  auto normals = mexhost::make_column(std::vector<double>(directors, directors + 12));
  for (const std::int32_t mode : {5, 6, 7}) {
    // Full length from the caller: a derived length would be written back into point.
    auto point = mexhost::make_int32_column({mode == 5 ? 210 : 300, 0, 0, 0, 1, 0, 0, 0});
    const std::int32_t integer[3] = {0, 0, mode};
    const double k_ns = median_ns_per_call(
        [&] { ps::mitc4_stiffness(quad, shell, integer, table, directors, out.data()); }, 2000, 31);
    auto integ = mexhost::make_int32_column({0, 0, mode == 5 ? 20 : 24, 0, 0, 0, 0, 0, 0, mode});
    const std::vector<const mxArray*> inputs = {name.get(),  point.get(),  integ.get(),
                                                props.get(), coords.get(), empty.get(),
                                                empty.get(), shape.get(),  normals.get()};
    const double c_ns = median_ns_per_call(
        [&] {
          auto r = mexhost::call(velmat::gateway, 1, inputs, "velmat");
          if (r.failed) std::printf("call failed: %s\n", r.error.c_str());
        },
        1000, 31);
    std::printf("mitc4 K mode %d %12.3f %12.3f\n", mode, k_ns / 1e3, c_ns / 1e3);
  }
}

} // namespace

int main() {
  namespace ve = velmat::elements;
  std::printf("%-8s %12s %12s %12s %12s %10s %10s %8s\n", "element", "K kernel us", "M kernel us",
              "K call us", "M call us", "K flops", "M flops", "K GF/s");
  std::vector<double> out(1830);
  const double elastic[2] = {200, 0.3};
  for (std::size_t row = 0; row < ve::element_count; ++row) {
    if (ve::element_table[row].plane.family != &ve::solid_family) continue;
    const char* element_name = ve::element_table[row].name;
    const auto* e = static_cast<const vs::SolidElement*>(ve::element_table[row].plane.element);
    const auto X = geometry(*e);
    const int calls = std::max(200, 200000 / (e->nodes * e->nodes * e->points / 8));
    const double k_ns =
        median_ns_per_call([&] { vs::stiffness(*e, X.data(), elastic, 2, out.data()); }, calls, 31);
    const double m_ns =
        median_ns_per_call([&] { vs::mass(*e, X.data(), 1.0, out.data()); }, calls, 31);

    // The same through the gateway: name, point, integ, props, coords.
    auto name = mexhost::make_string(element_name);
    auto integ = mexhost::make_int32_column({0, 0, e->dofs(), 0, 0, 0, 0, 2});
    auto props = mexhost::make_column({1, 1, 200, 0.3});
    auto coords = mexhost::make_double(e->nodes, 3, X);
    double call_ns[2];
    for (int kind = 1; kind <= 2; ++kind) {
      auto point = mexhost::make_int32_column({0, 0, 0, 0, kind, 0, 0, 0});
      const std::vector<const mxArray*> inputs = {name.get(), point.get(), integ.get(), props.get(),
                                                  coords.get()};
      call_ns[kind - 1] = median_ns_per_call(
          [&] {
            auto r = mexhost::call(velmat::gateway, 1, inputs, "velmat");
            if (r.failed) std::printf("call failed: %s\n", r.error.c_str());
          },
          calls / 2 + 1, 31);
    }
    const double kf = stiffness_flops(*e), mf = mass_flops(*e);
    std::printf("%-8s %12.3f %12.3f %12.3f %12.3f %10.0f %10.0f %8.2f\n", element_name, k_ns / 1e3,
                m_ns / 1e3, call_ns[0] / 1e3, call_ns[1] / 1e3, kf, mf, kf / k_ns);
  }
  plate_shell_figures();
  return 0;
}
