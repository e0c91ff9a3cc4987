// A brick mesh assembled group by group through "matrixintegrat", for the tests of the
// parallel assembly: a rule-driven stiffness with a volume load, a group whose internal field
// is condensed, a hyperelastic group with internal forces and an energy pass. The bottom
// layer's DOFs are -1 and the global pattern misses some pairs, so that an armed registry
// records entries.
#pragma once

#include "tests/host/velmat/integration_fixture.h"
#include "tests/support/module_call.h"

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace parallel_test {

using mexhost::ArrayPtr;
using namespace integration_tables;
using integration_test::Fields;
using integration_test::make_eltconst;
using integration_test::rule_cell;

inline ArrayPtr text(const char* s) {
  return mexhost::make_string(s);
}

inline mexhost::CallResult set_threads(double n) {
  auto command = text("threadcount");
  auto count = mexhost::make_scalar(n);
  return test_support::velmat(1, {command.get(), count.get()});
}

// True when the two lists hold the same bits (NaNs and signed zeros included).
inline bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

struct Mesh {
  int nx, ny, nz, elements, nodes;
  std::vector<double> node;           // Node, 7 columns
  std::vector<std::int32_t> node_pos; // 8 x elements, 1-based
  std::vector<std::int32_t> dofs;     // 24 x elements, node-major, -1 on the bottom layer
  int dof_count = 0;
  std::vector<mwIndex> jc, ir; // pattern of K

  // `hole`: a pair (row, column) of global DOFs the pattern leaves out, besides the scattered
  // ones when `scattered` is set.
  Mesh(int nx_, int ny_, int nz_, bool scattered = true,
       std::vector<std::pair<int, int>> holes = {})
      : nx(nx_), ny(ny_), nz(nz_), elements(nx_ * ny_ * nz_),
        nodes((nx_ + 1) * (ny_ + 1) * (nz_ + 1)) {
    node.assign(7 * static_cast<std::size_t>(nodes), 0.0);
    std::vector<int> first_dof(nodes, -1);
    for (int k = 0; k < nodes; ++k) {
      const int i = k % (nx + 1), j = k / (nx + 1) % (ny + 1), l = k / ((nx + 1) * (ny + 1));
      node[k] = k + 1;
      node[k + 4 * nodes] = i + 0.07 * std::sin(1.1 * k);
      node[k + 5 * nodes] = j + 0.05 * std::cos(0.7 * k);
      node[k + 6 * nodes] = 1.1 * l + 0.03 * std::sin(0.3 * k);
      if (l > 0) first_dof[k] = 3 * dof_count++;
    }
    dof_count *= 3;
    for (int l = 0; l < nz; ++l)
      for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
          const int base = i + (nx + 1) * (j + (ny + 1) * l), row = nx + 1,
                    layer = (nx + 1) * (ny + 1);
          const int corners[8] = {
              base,         base + 1,         base + 1 + row,         base + row,
              base + layer, base + 1 + layer, base + 1 + row + layer, base + row + layer};
          for (int c : corners) {
            node_pos.push_back(c + 1);
            for (int d = 0; d < 3; ++d) dofs.push_back(first_dof[c] < 0 ? -1 : first_dof[c] + d);
          }
        }
    std::vector<std::set<int>> columns(dof_count);
    for (int e = 0; e < elements; ++e)
      for (int a = 0; a < 24; ++a)
        for (int b = 0; b < 24; ++b) {
          const int r = dofs[24 * e + a], c = dofs[24 * e + b];
          if (r < 0 || c < 0) continue;
          if (scattered && r != c && r % 7 == 0 && c % 5 == 0) continue;
          columns[c].insert(r);
        }
    for (auto [r, c] : holes) columns[c].erase(r);
    jc.push_back(0);
    for (const auto& rows : columns) {
      ir.insert(ir.end(), rows.begin(), rows.end());
      jc.push_back(static_cast<mwIndex>(ir.size()));
    }
  }
};

// One group call: the arrays that differ between groups. The DOF values and K are the caller's.
struct GroupCall {
  ArrayPtr eltconst, point, integ, props, info, descriptor, map, energy;
};

// NDN mode 3; the call kind in the first column only (the call copies it into each column).
inline std::vector<std::int32_t> point_of(int elements, int kind) {
  std::vector<std::int32_t> p(7 * static_cast<std::size_t>(elements), 0);
  for (int e = 0; e < elements; ++e) p[3 + 7 * e] = 3;
  p[4] = kind;
  return p;
}

inline Fields shape_fields() {
  const Tables t = hexa8_tables();
  Fields f;
  f["N"] = mexhost::make_double(8, 8, t.N);
  f["Nr"] = mexhost::make_double(8, 8, t.Nr);
  f["Ns"] = mexhost::make_double(8, 8, t.Ns);
  f["Nt"] = mexhost::make_double(8, 8, t.Nt);
  f["w"] = mexhost::make_double(8, 4, t.w);
  f["NDN"] = mexhost::make_double(8, 32);
  f["jdet"] = mexhost::make_double(8, 1);
  f["VectMap"] = mexhost::make_int32_column(vect_map(8));
  return f;
}

// Rule-driven stiffness and a unit volume load along z into column 2 of the DOF values.
inline GroupCall stiffness_group(const Mesh& m, bool energy = false) {
  Fields f = shape_fields();
  std::vector<ArrayPtr> rules;
  rules.push_back(rule_cell(elasticity_rule(8, 8)));
  f["MatrixIntegrationRule"] = mexhost::make_cell(1, 1, std::move(rules));
  f["RhsDefinition"] = mexhost::make_int32(1, 9, {101, 0, 1, 0, 2, 0, -1, 0, 8});
  GroupCall g;
  g.eltconst = make_eltconst(f);
  g.point = mexhost::make_int32(7, m.elements, point_of(m.elements, 1));
  g.integ = mexhost::make_int32_column({0, 0, 24});
  g.props = mexhost::make_column(elastic_props(210, 0.28, 7.8));
  g.info = mexhost::make_double(8, m.elements, std::vector<double>(8 * m.elements, 1.0));
  g.map = mexhost::make_int32(24, 24, field_major_map(8));
  g.descriptor = mexhost::make_int32_column({24, energy ? -1 : 0, 0});
  if (energy) {
    std::vector<std::int32_t> rows(m.elements);
    for (int e = 0; e < m.elements; ++e) rows[e] = m.elements - e; // last element first
    std::vector<std::pair<std::string, ArrayPtr>> s;
    s.emplace_back("cEGI", mexhost::make_int32_column(rows));
    s.emplace_back("Ener", mexhost::make_double(m.elements, 2));
    g.energy = mexhost::make_struct(std::move(s));
  }
  return g;
}

// Elasticity plus an internal field of 8 DOFs (a positive block and a coupling to the x
// displacements), condensed before the assembly.
inline GroupCall condensed_group(const Mesh& m) {
  Fields f = shape_fields();
  std::vector<std::int32_t> rule = elasticity_rule(8, 8);
  const std::vector<std::vector<std::int32_t>> extra = {
      {24, 24, 0, 0, 4, 0, 8, 0}, {24, 0, 0, 8, 5, 0, 8, 0}, {0, 24, 8, 0, 5, 0, 8, 0}};
  const std::size_t rows = rule.size() / 8;
  std::vector<std::int32_t> all((rows + extra.size()) * 8);
  for (std::size_t c = 0; c < 8; ++c) {
    for (std::size_t r = 0; r < rows; ++r) all[r + c * (rows + extra.size())] = rule[r + c * rows];
    for (std::size_t r = 0; r < extra.size(); ++r)
      all[rows + r + c * (rows + extra.size())] = extra[r][c];
  }
  std::vector<ArrayPtr> rules;
  rules.push_back(rule_cell(all));
  f["MatrixIntegrationRule"] = mexhost::make_cell(1, 1, std::move(rules));
  f["Ncondense"] = mexhost::make_scalar(8);
  f["CondenseMat"] = mexhost::make_double(32, 32);
  std::vector<std::int32_t> ind(32);
  for (int k = 0; k < 32; ++k) ind[k] = k;
  f["CondenseInd"] = mexhost::make_int32_column(ind);
  GroupCall g;
  g.eltconst = make_eltconst(f);
  g.point = mexhost::make_int32(7, m.elements, point_of(m.elements, 1));
  g.integ = mexhost::make_int32_column({0, 0, 24});
  std::vector<double> props = elastic_props(150, 0.3, 2.0);
  props.push_back(40.0); // internal block
  props.push_back(3.5);  // coupling
  g.props = mexhost::make_column(props);
  g.info = mexhost::make_double(0, 0);
  g.map = mexhost::make_int32(24, 24, field_major_map(8));
  g.descriptor = mexhost::make_int32_column({24, 0, 0});
  return g;
}

// Hyperelastic tangent into K and internal forces into column 2 of the DOF values.
inline GroupCall hyperelastic_group(const Mesh& m) {
  Fields f = shape_fields();
  f["material"] = text("hyperelastic");
  std::vector<ArrayPtr> topology;
  topology.push_back(mexhost::make_int32(36, 1));
  f["ConstitTopology"] = mexhost::make_cell(1, 1, std::move(topology));
  GroupCall g;
  g.eltconst = make_eltconst(f);
  g.point = mexhost::make_int32(7, m.elements, point_of(m.elements, 4));
  g.integ = mexhost::make_int32_column({0, 0, 24});
  g.props = mexhost::make_column({1.0, 0, 0.9, 0.35, 4.0});
  g.info = mexhost::make_double(0, 0);
  g.map = mexhost::make_int32(24, 24, field_major_map(8));
  g.descriptor = mexhost::make_int32_column({24, 0, 0});
  return g;
}

// What a sequence of group calls leaves behind.
struct Outcome {
  std::vector<mexhost::CallResult> calls;
  std::vector<double> K, u, energies, missing;
  std::vector<double> constants; // NDN, jdet and CondenseMat of each group after its call
  std::vector<std::vector<std::int32_t>> points;
  long foreign_calls = 0;
};

// Runs the groups, in order, into one K and one DOF value matrix (displacements in column 1,
// the right-hand sides accumulating in column 2), with `threads` threads and the registry armed
// in `registry_mode` (-1: not armed).
inline Outcome assemble(const Mesh& m, std::vector<GroupCall>& groups, int threads,
                        int registry_mode) {
  EXPECT_FALSE(set_threads(threads).failed);
  Outcome o;
  if (registry_mode >= 0) {
    auto init = text("initmissing");
    auto mode = mexhost::make_scalar(registry_mode);
    auto capacity = mexhost::make_scalar(4);
    EXPECT_FALSE(test_support::velmat(0, {init.get(), mode.get(), capacity.get()}).failed);
  }
  ArrayPtr K = mexhost::make_sparse(m.dof_count, m.dof_count, m.jc, m.ir,
                                    std::vector<double>(m.ir.size(), 0.0));
  std::vector<double> u(2 * static_cast<std::size_t>(m.dof_count), 0.0);
  for (int k = 0; k < m.dof_count; ++k) u[k] = 0.02 * std::sin(0.37 * k + 0.1);
  ArrayPtr U = mexhost::make_double(m.dof_count, 2, u);
  ArrayPtr dofs = mexhost::make_int32(24, m.elements, m.dofs);
  ArrayPtr node_pos = mexhost::make_int32(8, m.elements, m.node_pos);
  ArrayPtr node = mexhost::make_double(m.nodes, 7, m.node);
  ArrayPtr initial = mexhost::make_double(0, 0);
  auto command = text("matrixintegration");
  for (GroupCall& g : groups) {
    const mxArray* target = g.energy ? g.energy.get() : K.get();
    o.calls.push_back(test_support::velmat(
        1, {command.get(), dofs.get(), node_pos.get(), node.get(), g.point.get(), g.integ.get(),
            g.props.get(), initial.get(), g.map.get(), g.info.get(), g.eltconst.get(), U.get(),
            target, g.descriptor.get()}));
    o.foreign_calls += mexhost::foreign_thread_calls();
    o.points.push_back(mexhost::int32_values(g.point.get()));
    if (g.energy) o.energies = mexhost::values(mxGetField(g.energy.get(), 0, "Ener"));
    for (const char* name : {"NDN", "jdet", "CondenseMat"})
      if (const mxArray* field = mxGetField(g.eltconst.get(), 0, name)) {
        const std::vector<double> v = mexhost::values(field);
        o.constants.insert(o.constants.end(), v.begin(), v.end());
      }
  }
  o.K = mexhost::values(K.get());
  o.u = mexhost::values(U.get());
  if (registry_mode >= 0) {
    auto get = text("getmissing");
    const mexhost::CallResult r = test_support::velmat(1, {get.get()});
    if (r.out(0)) o.missing = mexhost::values(r.out(0));
  }
  return o;
}

} // namespace parallel_test
