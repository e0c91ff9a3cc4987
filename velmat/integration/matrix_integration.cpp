// Set-up checks and the element loop of the matrix integration.
#include "velmat/integration/matrix_integration.h"

#include "common/error.h"
#include "common/host_buffer.h"
#include "velmat/assembly/asm_element.h"
#include "velmat/elements/dispatch.h"
#include "velmat/integration/condensation.h"
#include "velmat/integration/parallel_assembly.h"
#include "velmat/integration/rhs_energy.h"
#include "velmat/integration/rule_strategy.h"
#include "velmat/integration/shape_derivatives.h"

#include <algorithm>
#include <cstring>

namespace velmat {
namespace integration {
namespace {

using mexkit::fail;

// Call kinds: the system's own (both matrices, stiffness, mass), then the engine's zero matrix
// and its stiffness with right-hand sides.
constexpr std::int32_t kind_both = elements::both_matrices;
constexpr std::int32_t kind_stiffness = elements::stiffness_matrix;
constexpr std::int32_t kind_mass = elements::mass_matrix;
constexpr std::int32_t kind_zero = 3;
constexpr std::int32_t kind_rhs = 5;

std::int64_t last_element(const GroupArrays& g) {
  return g.first_element + g.element_count - 1;
}

std::int32_t point_at(const GroupArrays& g, std::int64_t e, int entry) {
  return g.point.data[entry + e * g.point.rows];
}

// ---- strategy selection

Pass select_strategy(const EltConst& c, std::int32_t kind) {
  Pass pass;
  pass.kind = kind;
  if (c.has_material && kind >= 4) {
    pass.law = &select_law(c.material);
    return pass;
  }
  if (c.has_rules) {
    const std::int64_t i = static_cast<std::int64_t>(kind) - 1;
    if (i >= 0 && i < static_cast<std::int64_t>(c.rules.size())) {
      pass.rule = &c.rules[static_cast<std::size_t>(i)];
      return pass;
    }
    if (c.has_material) {
      pass.law = &select_law(c.material);
      return pass;
    }
    throw mexkit::Error("Not a supported MatrixIntegrationRule 2");
  }
  if (c.has_material) {
    pass.law = &select_law(c.material);
    return pass;
  }
  throw mexkit::Error("Not a supported MatrixIntegrationRule 1");
}

// ---- checks

void check_elements(const GroupArrays& g) {
  const std::int64_t last = last_element(g);
  if (g.point.rows < point_rows)
    fail("point has %lld rows; the matrix integration reads entries 1 to %lld of each column",
         static_cast<long long>(g.point.rows), static_cast<long long>(point_rows));
  if (g.point.cols <= last)
    fail("point has %lld columns; element %lld needs column %lld",
         static_cast<long long>(g.point.cols), static_cast<long long>(last + 1),
         static_cast<long long>(last + 1));
  if (g.node_pos.cols <= last)
    fail("NodePos has %lld columns; element %lld needs column %lld",
         static_cast<long long>(g.node_pos.cols), static_cast<long long>(last + 1),
         static_cast<long long>(last + 1));
  const std::int64_t Nnode = g.node_pos.rows;
  if (Nnode > 0 && g.node.cols < 7)
    fail("Node has %lld columns; the coordinates x, y, z are read from columns 5 to 7",
         static_cast<long long>(g.node.cols));
  for (std::int64_t e = g.first_element; e <= last; ++e)
    for (std::int64_t j = 0; j < Nnode; ++j) {
      const std::int32_t r = g.node_pos(j, e);
      if (r < 1 || r > g.node.rows)
        fail("NodePos(%lld,%lld) is %d; it must be a row of Node (1 .. %lld)",
             static_cast<long long>(j + 1), static_cast<long long>(e + 1), r,
             static_cast<long long>(g.node.rows));
    }
}

void check_table(const Matrix& m, const char* name, std::int64_t Nw, std::int64_t Nnode) {
  if (!m.present()) fail("EltConst.%s is required and absent", name);
  if (m.rows != Nw || m.cols != Nnode)
    fail("EltConst.%s is %lld-by-%lld; it must be Nw-by-Nnode, %lld-by-%lld (rows of w, rows of "
         "NodePos)",
         name, static_cast<long long>(m.rows), static_cast<long long>(m.cols),
         static_cast<long long>(Nw), static_cast<long long>(Nnode));
}

// Shape tables and work arrays for the NDN modes of the group's elements (both layouts of NDN
// have the same size).
void check_shape_tables(const GroupArrays& g, const GroupPlan& plan) {
  const EltConst& c = g.constants;
  const std::int64_t Nw = plan.Nw, Nnode = plan.Nnode;
  if (c.w.cols < 4)
    fail("EltConst.w has %lld columns; the weights are its fourth column",
         static_cast<long long>(c.w.cols));
  check_table(c.N, "N", Nw, Nnode);
  check_table(c.Nr, "Nr", Nw, Nnode);
  if (c.jdet.size() < Nw)
    fail("EltConst.jdet has %lld entries; the %lld integration points need %lld",
         static_cast<long long>(c.jdet.size()), static_cast<long long>(Nw),
         static_cast<long long>(Nw));
  if (c.NDN.rows != Nnode)
    fail("EltConst.NDN has %lld rows; it must have one per node (%lld)",
         static_cast<long long>(c.NDN.rows), static_cast<long long>(Nnode));
  bool volume = false;
  for (std::int64_t e = g.first_element; e <= last_element(g); ++e) {
    const std::int32_t mode = point_at(g, e, point_ndn_mode);
    if (mode != ndn_mode_plane && mode != ndn_mode_volume && mode != ndn_mode_surface)
      throw mexkit::Error("Not a supported NDN method");
    if (c.NDN.cols < ndn_blocks(mode) * Nw)
      fail("EltConst.NDN has %lld columns; NDN mode %d needs %lld",
           static_cast<long long>(c.NDN.cols), mode, static_cast<long long>(ndn_blocks(mode) * Nw));
    volume = volume || mode == ndn_mode_volume;
  }
  check_table(c.Ns, "Ns", Nw, Nnode);
  if (volume) check_table(c.Nt, "Nt", Nw, Nnode);
}

std::int64_t props_offset(const GroupArrays& g, std::int64_t e) {
  return point_at(g, e, point_props);
}

void check_rule_coefficients(const GroupArrays& g, const CoefficientRange& range,
                             std::int32_t kind) {
  if (range.highest < range.lowest) return;
  for (std::int64_t e = g.first_element; e <= last_element(g); ++e) {
    const std::int64_t c = props_offset(g, e);
    if (c < 0 || c + range.highest >= g.props.size())
      fail("element %lld: MatrixIntegrationRule{%d} reads props entries %lld to %lld of its block "
           "at offset %lld; props has %lld entries",
           static_cast<long long>(e + 1), kind, static_cast<long long>(range.lowest + 1),
           static_cast<long long>(range.highest + 1), static_cast<long long>(c),
           static_cast<long long>(g.props.size()));
  }
}

void check_condensation(const EltConst& c, std::int64_t order) {
  if (c.ncondense == 0) return;
  if (c.ncondense < 0 || c.ncondense > order)
    fail("EltConst.Ncondense is %lld; it must lie in 0 .. %lld (the element DOFs)",
         static_cast<long long>(c.ncondense), static_cast<long long>(order));
  if (c.condense_mat.rows != order || c.condense_mat.cols < order)
    fail("EltConst.CondenseMat is %lld-by-%lld; it must be %lld-by-%lld",
         static_cast<long long>(c.condense_mat.rows), static_cast<long long>(c.condense_mat.cols),
         static_cast<long long>(order), static_cast<long long>(order));
  if (c.condense_ind.size() < order)
    fail("EltConst.CondenseInd has %lld entries; it must permute the %lld element DOFs",
         static_cast<long long>(c.condense_ind.size()), static_cast<long long>(order));
  for (std::int64_t k = 0; k < order; ++k)
    if (c.condense_ind.data[k] < 0 || c.condense_ind.data[k] >= order)
      fail("EltConst.CondenseInd(%lld) is %d; it must lie in 0 .. %lld",
           static_cast<long long>(k + 1), c.condense_ind.data[k],
           static_cast<long long>(order - 1));
}

void check_dof_rows(const GroupArrays& g, std::int64_t rows, std::int64_t limit,
                    const char* target) {
  for (std::int64_t e = g.first_element; e <= last_element(g); ++e)
    for (std::int64_t j = 0; j < rows; ++j) {
      const std::int32_t d = g.dof_table(j, e);
      if (d >= limit)
        fail("element DOF table entry (%lld,%lld) is %d; it must be below %s, %lld (negative: "
             "not in the global system)",
             static_cast<long long>(j + 1), static_cast<long long>(e + 1), d, target,
             static_cast<long long>(limit));
    }
}

void check_vect_map(const IntMatrix& vect_map, std::int64_t n, std::int64_t dof_rows) {
  if (!vect_map.present) throw mexkit::Error("Energy mode needs EltConst.VectMap (int32)");
  if (vect_map.size() < n)
    fail("EltConst.VectMap has %lld entries; the energy reads %lld",
         static_cast<long long>(vect_map.size()), static_cast<long long>(n));
  for (std::int64_t k = 0; k < n; ++k)
    if (vect_map.data[k] < 1 || vect_map.data[k] > dof_rows)
      fail("EltConst.VectMap(%lld) is %d; it must be a row of the element DOF table (1 .. %lld)",
           static_cast<long long>(k + 1), vect_map.data[k], static_cast<long long>(dof_rows));
}

void check_energy(const GroupArrays& g, const GroupPlan& plan) {
  if (g.n > plan.order)
    fail("the assembly descriptor's element size is %d; the element matrix has %lld rows", g.n,
         static_cast<long long>(plan.order));
  check_vect_map(g.constants.vect_map, g.n, g.dof_table.rows);
  if (g.cegi.size() < g.element_count)
    fail("cEGI has %lld entries; the group has %lld elements",
         static_cast<long long>(g.cegi.size()), static_cast<long long>(g.element_count));
  if (g.ener.cols < g.u.cols)
    fail("Ener has %lld columns; the DOF value matrix has %lld",
         static_cast<long long>(g.ener.cols), static_cast<long long>(g.u.cols));
  for (std::int64_t e = 0; e < g.element_count; ++e)
    if (g.cegi.data[e] < 1 || g.cegi.data[e] > g.ener.rows)
      fail("cEGI(%lld) is %d; it must be a row of Ener (1 .. %lld)", static_cast<long long>(e + 1),
           g.cegi.data[e], static_cast<long long>(g.ener.rows));
}

// The map is checked once when all its n*n entries address the element values; otherwise per
// element, on the pairs that element assembles.
bool map_needs_element_checks(const GroupArrays& g, std::int64_t values) {
  const std::int64_t nn = static_cast<std::int64_t>(g.n) * g.n;
  if (g.map.size() < nn)
    fail("the position map has %lld entries; an element of %d rows needs %lld",
         static_cast<long long>(g.map.size()), g.n, static_cast<long long>(nn));
  for (std::int64_t k = 0; k < nn; ++k)
    if (g.map.data[k] < 1 || g.map.data[k] > values) return true;
  return false;
}

void check_assembly(const GroupArrays& g, const GroupPlan& plan) {
  if (g.n < 0) fail("the assembly descriptor's element size is %d", g.n);
  if (g.dof_table.rows < g.n)
    fail("the element DOF table has %lld rows; the assembly descriptor hands %d to the assembly",
         static_cast<long long>(g.dof_table.rows), g.n);
  if (g.energy) {
    check_energy(g, plan);
    return;
  }
  check_dof_rows(g, g.n, g.K.cols, "the global matrix's column count");
  const std::int64_t values = plan.order * plan.order;
  if (map_needs_element_checks(g, values))
    for (std::int64_t e = g.first_element; e <= last_element(g); ++e)
      check_position_map(g.map.data, g.map.size(), g.n, g.lower, g.dof_table.column(e), values);
}

bool uses_rhs(const GroupArrays& g, const Pass& pass) {
  return pass.rule && g.assembly && !g.energy && g.constants.rhs_definition.present &&
         g.u.cols >= 2 && (pass.kind == kind_stiffness || pass.kind == kind_rhs);
}

void check_rhs(const GroupArrays& g, const GroupPlan& plan) {
  // A host may hand a complex input over as a converted copy: loads written there would never
  // reach the caller.
  if (g.u_imag)
    throw mexkit::Error("Right-hand sides are added into column 2 of a real DOF value matrix; "
                        "this one is complex");
  const IntMatrix& d = g.constants.rhs_definition;
  const std::int64_t count = rhs_definition_count(d);
  if (g.info.cols < g.element_count && g.info.size() > 0)
    fail("InfoAtNode has %lld columns; the group has %lld elements",
         static_cast<long long>(g.info.cols), static_cast<long long>(g.element_count));
  for (std::int64_t k = 0; k < count; ++k)
    check_rhs_definition(rhs_definition(d, k), k, g.info.rows, g.info.size(), g.constants.NDN.cols,
                         plan.Nw, plan.Nnode, g.constants.vect_map, g.dof_table.rows);
}

void check_pass(const GroupArrays& g, GroupPlan& plan, Pass& pass) {
  check_shape_tables(g, plan);
  if (pass.rule) {
    const CoefficientRange range =
        check_rule(*pass.rule, pass.kind, plan.order, plan.Nnode, plan.Nw, g.constants.NDN.cols);
    check_rule_coefficients(g, range, pass.kind);
    return;
  }
  LawSetup setup{&g.constants,
                 plan.Nnode,
                 plan.Nw,
                 plan.order,
                 pass.kind,
                 g.assembly,
                 &g.point,
                 g.first_element,
                 g.element_count,
                 g.props.size(),
                 g.props.data,
                 g.assembly ? g.dof_table.rows : 0,
                 g.assembly ? g.u.rows : 0,
                 g.assembly ? g.u.cols : 0,
                 &g.initial,
                 g.assembly && !g.energy && g.u.rows > 0 && g.u.cols >= 2,
                 g.u_imag != nullptr};
  plan.law_work = std::max(plan.law_work, pass.law->prepare(setup));
}

// ---- the loop

void gather_coordinates(const GroupArrays& g, std::int64_t e, std::int64_t Nnode, double* x) {
  for (std::int64_t j = 0; j < Nnode; ++j) {
    const std::int64_t r = g.node_pos(j, e) - 1;
    for (int d = 0; d < 3; ++d) x[j + d * Nnode] = g.node(r, 4 + d);
  }
}

void element_matrix(const GroupArrays& g, const GroupPlan& plan, const Pass& pass, std::int64_t e,
                    const ElementWork& w, double* K) {
  const EltConst& c = *w.constants;
  const double* props = g.props.data + props_offset(g, e);
  if (pass.rule) {
    integrate_rule(*pass.rule, props, c.w.data + 3 * plan.Nw, c.jdet.data, c.NDN.data, plan.Nnode,
                   K, plan.order);
    return;
  }
  LawElement element{&c,
                     plan.Nnode,
                     plan.Nw,
                     e,
                     w.coords,
                     props,
                     g.assembly ? g.dof_table.column(e) : nullptr,
                     g.assembly && g.u.rows > 0 ? g.u.data : nullptr,
                     law_scatters(g, pass) ? w.rhs : RhsTarget(),
                     g.initial.size() > 0 ? g.initial.data + e * g.initial.rows : nullptr,
                     pass.kind,
                     K,
                     plan.order,
                     w.law};
  pass.law->element(element);
}

void store_energy(GroupArrays& g, std::int64_t e, const double* K, double* gather) {
  const std::int64_t row = g.cegi.data[e - g.first_element] - 1;
  for (std::int64_t c = 0; c < g.u.cols; ++c)
    g.ener.data[row + c * g.ener.rows] = element_energy_of(g, e, c, K, gather);
}

void run_pass(GroupArrays& g, const GroupPlan& plan, const Pass& pass, double* K,
              const ElementWork& work) {
  const std::int64_t values = plan.order * plan.order;
  for (std::int64_t e = g.first_element; e <= last_element(g); ++e) {
    g.point.data[point_kind + e * g.point.rows] = g.point.data[point_kind];
    form_element(g, plan, pass, e, work, K);
    if (!g.assembly) continue;
    if (g.energy)
      store_energy(g, e, K, work.gather);
    else
      asm_element(g.K.ir, g.K.jc, g.K.pr, g.n, g.packed, g.lower, g.dof_table.column(e), g.map.data,
                  nullptr, nullptr, K, g.missing);
    std::fill(K, K + values, 0.0);
  }
}

} // namespace

bool law_scatters(const GroupArrays& g, const Pass& pass) {
  return pass.law && g.assembly && g.u.rows > 0 && !g.energy && g.u.cols >= 2;
}

void form_element(const GroupArrays& g, const GroupPlan& plan, const Pass& pass, std::int64_t e,
                  const ElementWork& w, double* K) {
  const EltConst& c = *w.constants;
  const ShapeTables tables{c.N.data, c.Nr.data, c.Ns.data, c.Nt.data, plan.Nw, plan.Nnode};
  const NdnLayout layout = pass.law ? pass.law->layout : NdnLayout::block;
  double* bas = c.bas.rows == 9 && c.bas.cols == plan.Nw ? c.bas.data : nullptr;
  double* J = c.J.rows == 4 && c.J.cols == plan.Nw ? c.J.data : nullptr;
  gather_coordinates(g, e, plan.Nnode, w.coords);
  element_derivatives(point_at(g, e, point_ndn_mode), layout, tables, w.coords, plan.Nnode,
                      c.jdet.data, c.NDN.data, bas, J);
  element_matrix(g, plan, pass, e, w, K);
  const std::int64_t rhs_count =
      plan.rhs && uses_rhs(g, pass) ? rhs_definition_count(c.rhs_definition) : 0;
  for (std::int64_t k = 0; k < rhs_count; ++k) {
    const RhsDefinition d = rhs_definition(c.rhs_definition, k);
    if (d.type != rhs_volume_load) continue;
    add_rhs(d, g.info.data + e * g.info.rows, c.w.data + 3 * plan.Nw, c.jdet.data, c.NDN.data,
            plan.Nnode, c.vect_map.data, g.dof_table.column(e), w.rhs);
  }
  if (c.ncondense > 0)
    condense_element(K, plan.order, c.ncondense, c.condense_ind.data, c.condense_mat.data);
}

double element_energy_of(const GroupArrays& g, std::int64_t e, std::int64_t column, const double* K,
                         double* gather) {
  const std::int32_t* dofs = g.dof_table.column(e);
  const std::int32_t* vect_map = g.constants.vect_map.data;
  double E = element_energy(K, g.n, vect_map, dofs, g.u.column(column), gather);
  if (g.u_imag) E += element_energy(K, g.n, vect_map, dofs, g.u_imag + column * g.u.rows, gather);
  return E;
}

std::int64_t element_order(const GroupArrays& g) {
  if (g.point.rows < point_rows || g.point.cols < 1)
    fail("point is %lld-by-%lld; the matrix integration reads entries 1 to %lld of each element's "
         "column",
         static_cast<long long>(g.point.rows), static_cast<long long>(g.point.cols),
         static_cast<long long>(point_rows));
  const std::int64_t b = point_at(g, 0, point_integ);
  if (b < 0 || b + 2 >= g.integ.size())
    fail("point(6,1) is %lld; integ(point(6,1)+3) must be an entry of integ (%lld entries)",
         static_cast<long long>(b), static_cast<long long>(g.integ.size()));
  const std::int64_t dofs = g.integ.data[b + 2];
  const std::int64_t nc = g.constants.ncondense;
  if (dofs < 0)
    fail("integ(point(6,1)+3) is %lld; it must be a number of DOFs", static_cast<long long>(dofs));
  if (nc < 0)
    fail("EltConst.Ncondense is %lld; it must not be negative", static_cast<long long>(nc));
  const std::int64_t order = dofs + nc;
  if (order > max_element_order)
    fail("the element matrix would have %lld rows (integ(point(6,1)+3) plus Ncondense); the "
         "engine forms at most %lld",
         static_cast<long long>(order), static_cast<long long>(max_element_order));
  return order;
}

GroupPlan plan_group(const GroupArrays& g) {
  GroupPlan plan;
  plan.order = element_order(g);
  plan.first_kind = point_at(g, 0, point_kind);
  plan.Nnode = g.node_pos.rows;
  plan.Nw = g.constants.w.rows;
  if (plan.first_kind == kind_both && g.assembly)
    throw mexkit::Error("Call kind 0 (both matrices) is not supported in assembly mode: call "
                        "kinds 1 and 2 one after the other");
  if (plan.first_kind == kind_zero) return plan; // reads nothing but the element order
  check_elements(g);
  check_condensation(g.constants, plan.order);
  if (plan.first_kind == kind_both) {
    plan.pass_count = 2;
    plan.passes[0] = select_strategy(g.constants, kind_mass);
    plan.passes[0].output = 1;
    plan.passes[1] = select_strategy(g.constants, kind_stiffness);
  } else {
    plan.pass_count = 1;
    plan.passes[0] = select_strategy(g.constants, plan.first_kind);
  }
  for (int p = 0; p < plan.pass_count; ++p) check_pass(g, plan, plan.passes[p]);
  if (!g.assembly) return plan;
  check_assembly(g, plan);
  plan.rhs = uses_rhs(g, plan.passes[0]);
  const bool law = plan.passes[0].law != nullptr;
  if (plan.rhs) check_rhs(g, plan);
  if (plan.rhs || g.energy || law)
    check_dof_rows(g, g.dof_table.rows, g.u.rows, "the DOF value matrix's row count");
  return plan;
}

void run_group(GroupArrays& g, const GroupPlan& plan, double* const outputs[2]) {
  if (plan.pass_count == 0) return;
  if (run_group_parallel(g, plan, outputs[0])) return;
  mexkit::HostBuffer<double> coords(static_cast<std::size_t>(3 * plan.Nnode));
  mexkit::HostBuffer<double> gather(static_cast<std::size_t>(g.energy ? g.n : 0));
  mexkit::HostBuffer<double> law(static_cast<std::size_t>(plan.law_work));
  const bool rhs = plan.rhs || law_scatters(g, plan.passes[0]);
  const ElementWork work{&g.constants, coords.data(), law.data(), gather.data(),
                         rhs ? RhsTarget(g.u.data + g.u.rows) : RhsTarget()};
  std::int32_t& state = g.point.data[point_kind];
  for (int p = 0; p < plan.pass_count; ++p) {
    const Pass& pass = plan.passes[p];
    if (plan.pass_count == 2) state = pass.kind; // 2 for the first pass, 1 for the second
    run_pass(g, plan, pass, outputs[pass.output], work);
  }
  if (plan.pass_count == 2) state = kind_both;
}

} // namespace integration
} // namespace velmat
