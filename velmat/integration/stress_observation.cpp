// Observation matrix: one pass over the term table, each term spread over nodes and points.
#include "velmat/integration/stress_observation.h"

namespace velmat {
namespace integration {

void observe_stress(const std::int32_t* terms, std::int64_t term_rows, const double* constants,
                    const double* NDN, std::int64_t nodes, std::int64_t Nw, int dim, double* out,
                    std::int64_t out_rows) {
  for (std::int64_t t = 0; t < term_rows; ++t) {
    const auto term = [&](int column) -> std::int64_t { return terms[t + column * term_rows]; };
    const double v = constants[term(observe_constant)];
    for (std::int64_t a = 0; a < nodes; ++a) {
      double* column = out + (term(observe_direction) + a * dim) * out_rows;
      for (std::int64_t ip = 0; ip < Nw; ++ip)
        column[term(observe_component) + ip * term(observe_step)] +=
            v * NDN[a + (term(observe_block) + ip) * nodes];
    }
  }
}

} // namespace integration
} // namespace velmat
