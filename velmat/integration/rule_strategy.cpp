// Rule table checks and the rule-driven integration loop.
#include "velmat/integration/rule_strategy.h"

#include "common/error.h"

#include <algorithm>

namespace velmat {
namespace integration {
namespace {

void refuse(std::int32_t kind, std::int64_t term, const char* what, std::int64_t value,
            std::int64_t low, std::int64_t high) {
  mexkit::fail("MatrixIntegrationRule{%d} row %lld: %s is %lld; it must lie in %lld .. %lld", kind,
               static_cast<long long>(term + 1), what, static_cast<long long>(value),
               static_cast<long long>(low), static_cast<long long>(high));
}

void check_within(std::int32_t kind, std::int64_t term, const char* what, std::int64_t value,
                  std::int64_t low, std::int64_t high) {
  if (value < low || value > high) refuse(kind, term, what, value, low, high);
}

// K block(b, a) += coef y[a] x[b] for a, b < n: one rank-one update of an Nnode-by-Nnode block.
// The node count is a template argument for the common elements, so that the compiler can
// unroll and vectorise the column loop; Nodes = 0 is the general case.
template <int Nodes>
inline void rank_one(double* __restrict block, std::int64_t ld, const double* __restrict x,
                     const double* __restrict y, double coef, std::int64_t n) {
  const std::int64_t nodes = Nodes > 0 ? Nodes : n;
  for (std::int64_t a = 0; a < nodes; ++a) {
    const double ya = coef * y[a];
    double* __restrict column = block + a * ld;
    for (std::int64_t b = 0; b < nodes; ++b) column[b] += ya * x[b];
  }
}

template <int Nodes>
inline void copy_block(const double* from, std::int64_t from_ld, double* to, std::int64_t to_ld) {
  for (std::int64_t a = 0; a < Nodes; ++a)
    for (std::int64_t b = 0; b < Nodes; ++b) to[a * to_ld + b] = from[a * from_ld + b];
}

template <int Nodes>
void integrate_terms(const IntMatrix& rule, const double* props, const double* weight,
                     const double* jdet, const double* NDN, std::int64_t Nnode, double* K,
                     std::int64_t ld) {
  for (std::int64_t t = 0; t < rule.rows; ++t) {
    const std::int32_t signed_index = rule(t, rule_coefficient);
    const double sign = signed_index < 0 ? -1.0 : 1.0;
    const std::int64_t index = std::llabs(static_cast<long long>(signed_index));
    const std::int64_t step = rule(t, rule_step), points = rule(t, rule_points);
    const std::int64_t first = rule(t, rule_first_point);
    if (points == 0) continue; // its offsets were not checked: the block is not to be touched
    double* block = K + rule(t, rule_row) + rule(t, rule_column) * ld;
    const double* test = NDN + rule(t, rule_test) * Nnode;
    const double* trial = NDN + rule(t, rule_trial) * Nnode;
    const auto add_points = [&](double* target, std::int64_t target_ld) {
      for (std::int64_t q = 0; q < points; ++q) {
        const double coef = sign * props[index + q * step] * weight[first + q] * jdet[first + q];
        if (coef == 0) continue;
        rank_one<Nodes>(target, target_ld, test + q * Nnode, trial + q * Nnode, coef, Nnode);
      }
    };
    if (Nodes == 0) {
      add_points(block, ld);
      continue;
    }
    // A block of known size is worked on in a local copy over the term's points: the same
    // additions in the same order, on memory the compiler knows nothing else writes, instead of
    // reloading and storing the block in K at every point.
    double local[Nodes > 0 ? Nodes * Nodes : 1];
    copy_block<Nodes>(block, ld, local, Nodes);
    add_points(local, Nodes);
    copy_block<Nodes>(local, Nodes, block, ld);
  }
}

} // namespace

CoefficientRange check_rule(const IntMatrix& rule, std::int32_t kind, std::int64_t order,
                            std::int64_t Nnode, std::int64_t Nw, std::int64_t ndn_columns) {
  if (rule.rows > 0 && rule.cols < rule_width)
    mexkit::fail("MatrixIntegrationRule{%d} has %lld columns; a rule table has %d", kind,
                 static_cast<long long>(rule.cols), rule_width);
  CoefficientRange range;
  for (std::int64_t t = 0; t < rule.rows; ++t) {
    const std::int64_t points = rule(t, rule_points);
    check_within(kind, t, "the number of points (column 7)", points, 0, Nw);
    if (points == 0) continue;
    check_within(kind, t, "the first point (column 8)", rule(t, rule_first_point), 0, Nw - points);
    check_within(kind, t, "the row offset (column 1)", rule(t, rule_row), 0, order - Nnode);
    check_within(kind, t, "the column offset (column 2)", rule(t, rule_column), 0, order - Nnode);
    check_within(kind, t, "the test NDN column (column 3)", rule(t, rule_test), 0,
                 ndn_columns - points);
    check_within(kind, t, "the trial NDN column (column 4)", rule(t, rule_trial), 0,
                 ndn_columns - points);
    const std::int64_t first = std::llabs(static_cast<long long>(rule(t, rule_coefficient)));
    const std::int64_t last = first + (points - 1) * static_cast<std::int64_t>(rule(t, rule_step));
    if (last < 0)
      refuse(kind, t, "the last coefficient index (columns 5 to 7)", last, 0, INT32_MAX);
    const std::int64_t lo = std::min(first, last), hi = std::max(first, last);
    range.lowest = range.highest < range.lowest ? lo : std::min(range.lowest, lo);
    range.highest = std::max(range.highest, hi);
  }
  return range;
}

void integrate_rule(const IntMatrix& rule, const double* props, const double* weight,
                    const double* jdet, const double* NDN, std::int64_t Nnode, double* K,
                    std::int64_t ld) {
  switch (Nnode) {
  case 4:
    return integrate_terms<4>(rule, props, weight, jdet, NDN, Nnode, K, ld);
  case 8:
    return integrate_terms<8>(rule, props, weight, jdet, NDN, Nnode, K, ld);
  default:
    return integrate_terms<0>(rule, props, weight, jdet, NDN, Nnode, K, ld);
  }
}

} // namespace integration
} // namespace velmat
