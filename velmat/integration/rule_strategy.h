// The rule-driven strategy: an element matrix integrated term by term from a rule table, each
// term a weighted product of two NDN columns over a run of integration points.
#pragma once

#include "velmat/integration/eltconst.h"

#include <cstdint>

namespace velmat {
namespace integration {

// Columns of a rule table (one row per term, int32, column-major).
enum RuleColumn : int {
  rule_row = 0,         // first row of the test field in the element matrix
  rule_column = 1,      // first column of the trial field
  rule_test = 2,        // NDN column of the test function at the term's first point
  rule_trial = 3,       // NDN column of the trial function at the term's first point
  rule_coefficient = 4, // signed 0-based index into the element's props block (negative: -1 x)
  rule_step = 5,        // step of the coefficient index from one point to the next
  rule_points = 6,      // number of points of the term
  rule_first_point = 7, // first point (row of w and jdet)
  rule_width = 8
};

// Range of props indices (from the element's block start) that a rule reads.
struct CoefficientRange {
  std::int64_t lowest = 0;
  std::int64_t highest = -1; // below `lowest` when the rule reads nothing
};

// Fails, naming the cell (`kind`), unless every term of `rule` stays inside an element matrix
// of order `order`, inside NDN (Nnode rows, `ndn_columns` columns) and inside the Nw points;
// returns the props indices the rule reads.
CoefficientRange check_rule(const IntMatrix& rule, std::int32_t kind, std::int64_t order,
                            std::int64_t Nnode, std::int64_t Nw, std::int64_t ndn_columns);

// K(c0 + b, c1 + a) += sign * props[|c4| + q c5] * weight(c7 + q) * jdet(c7 + q) *
// NDN(b, c2 + q) * NDN(a, c3 + q) for every term, point q and node pair; terms whose
// coefficient is exactly zero are skipped. K is column-major with leading dimension `ld`.
void integrate_rule(const IntMatrix& rule, const double* props, const double* weight,
                    const double* jdet, const double* NDN, std::int64_t Nnode, double* K,
                    std::int64_t ld);

} // namespace integration
} // namespace velmat
