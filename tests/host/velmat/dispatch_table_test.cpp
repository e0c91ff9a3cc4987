// The element table as data: names the gateway can route to the element call, and the choice
// of a row's plane or axisymmetric route by the problem kind for each call kind.
#include "velmat/elements/dispatch.h"
#include "velmat/gateway/commands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

namespace ve = velmat::elements;

TEST(ElementTable, EveryNameReachesTheElementCallAndNoCommandShadowsIt) {
  std::set<std::string> seen;
  for (std::size_t k = 0; k < ve::element_count; ++k) {
    const std::string name = ve::element_table[k].name;
    // The gateway hands a first input of fewer than 8 characters to the element call.
    EXPECT_LT(name.size(), 8u) << name;
    EXPECT_FALSE(name.empty());
    EXPECT_TRUE(seen.insert(name).second) << name << " has two rows";
    EXPECT_EQ(ve::find_element(name.c_str()), &ve::element_table[k]);
  }
  for (std::size_t k = 0; k < velmat::command_count; ++k)
    EXPECT_EQ(seen.count(velmat::command_table[k].name), 0u) << velmat::command_table[k].name;
}

TEST(ElementTable, ProblemKindSelectsTheRouteOfEachCallKind) {
  const ve::Route plane{nullptr, nullptr, "plane", "plane", "plane"};
  const ve::Route axisymmetric{nullptr, nullptr, "axi", "axi", "axi"};
  // A planar row: matrices read problem kinds 1 and 2 as plane and nothing else but 3; loads
  // and stresses treat every value other than 3 as plane.
  const ve::ElementRow planar{"x",
                              plane,
                              axisymmetric,
                              ve::Selection::plane_1_2_axi_3,
                              ve::Selection::axisymmetric_at_3,
                              ve::Selection::axisymmetric_at_3};
  const ve::ElementRow solid{"y",
                             plane,
                             axisymmetric,
                             ve::Selection::plane_only,
                             ve::Selection::plane_only,
                             ve::Selection::plane_only};
  struct Case {
    const ve::ElementRow* row;
    std::int32_t kind;
    std::int32_t problem;
    const char* route; // "plane", "axi", or null for a route that computes nothing
  };
  const Case cases[] = {
      {&planar, ve::stiffness_matrix, 1, "plane"}, {&planar, ve::mass_matrix, 2, "plane"},
      {&planar, ve::stiffness_matrix, 3, "axi"},   {&planar, ve::stiffness_matrix, 0, nullptr},
      {&planar, ve::mass_matrix, 4, nullptr},      {&planar, ve::load_vector, 0, "plane"},
      {&planar, ve::load_vector, 3, "axi"},        {&planar, ve::nodal_stresses, 7, "plane"},
      {&planar, ve::nodal_stresses, 3, "axi"},     {&solid, ve::stiffness_matrix, 3, "plane"},
      {&solid, ve::load_vector, 3, "plane"},       {&solid, ve::nodal_stresses, 3, "plane"},
  };
  for (const Case& c : cases) {
    std::vector<std::int32_t> integ = {0, 0, 0, 0, c.kind, 0, c.problem, 2};
    ve::ElementArrays a{};
    a.integ = {integ.data(), static_cast<std::int64_t>(integ.size())};
    const ve::Route& route = ve::select_route(c.row, a, {0, 0}, c.kind);
    const char* got = route.load_refusal; // each route of the rows above names itself there
    const std::string label = std::string(c.row->name) + " kind " + std::to_string(c.kind) +
                              " problem " + std::to_string(c.problem);
    EXPECT_EQ(got ? std::string(got) : "nothing", c.route ? std::string(c.route) : "nothing")
        << label;
  }
}

TEST(ElementTable, AProblemKindBeyondIntegCountsAsNone) {
  // integ ends before b+6: an unknown name's stresses then take the plane route and refuse.
  std::vector<std::int32_t> integ = {0, 0, 0, 0, ve::nodal_stresses};
  ve::ElementArrays a{};
  a.integ = {integ.data(), static_cast<std::int64_t>(integ.size())};
  const ve::Route& route = ve::select_route(nullptr, a, {0, 0}, ve::nodal_stresses);
  EXPECT_STREQ(route.stress_refusal, "Error computing stresses : not implemented");
}

} // namespace
