// Shared fixture of the integration engine tests: element constants of 3D linear elasticity
// built from the reference cells and rules, a two-element hexa8 model with its assembly arrays,
// and a call of "matrixintegrat" whose arrays a test can replace before running it.
#pragma once

#include "tests/host/velmat/solid_fixture.h"
#include "tests/support/integration_tables.h"

#include <map>

namespace integration_test {

using mexhost::ArrayPtr;
using namespace integration_tables;

inline ArrayPtr rule_cell(const std::vector<std::int32_t>& rows) {
  return mexhost::make_int32(static_cast<mwSize>(rows.size() / 8), 8, rows);
}

// EltConst fields by name, so that a test can drop or replace one before making the structure.
using Fields = std::map<std::string, ArrayPtr>;

inline Fields elasticity_fields(const Tables& t) {
  const mwSize P = t.points, n = t.nodes;
  Fields f;
  f["N"] = mexhost::make_double(P, n, t.N);
  f["Nr"] = mexhost::make_double(P, n, t.Nr);
  f["Ns"] = mexhost::make_double(P, n, t.Ns);
  f["Nt"] = mexhost::make_double(P, n, t.Nt);
  f["w"] = mexhost::make_double(P, 4, t.w);
  f["NDN"] = mexhost::make_double(n, 4 * P);
  f["jdet"] = mexhost::make_double(P, 1);
  std::vector<ArrayPtr> rules;
  rules.push_back(rule_cell(elasticity_rule(t.nodes, t.points)));
  rules.push_back(rule_cell(mass_rule(t.nodes, t.points)));
  f["MatrixIntegrationRule"] = mexhost::make_cell(1, 2, std::move(rules));
  f["VectMap"] = mexhost::make_int32_column(vect_map(t.nodes));
  return f;
}

inline ArrayPtr make_eltconst(Fields& f) {
  std::vector<std::pair<std::string, ArrayPtr>> list;
  for (auto& entry : f) list.emplace_back(entry.first, std::move(entry.second));
  f.clear();
  return mexhost::make_struct(std::move(list));
}

// Field-major element row of node-major row k (3 components per node).
inline int field_major(int k, int Nnode) {
  return (k % 3) * Nnode + k / 3;
}

// A model of `elements` unit hexa8 cells in a row along x (slightly sheared), as the arrays of
// one assembly-mode call: 4 (elements + 1) nodes, 3 DOFs per node numbered node by node, a
// global matrix storing every pair of DOFs with value 0, two DOF value columns.
struct Group {
  int elements = 2;
  int Nnode = 8;
  ArrayPtr dofs, node_pos, node, point, integ, props, initial, map, info, eltconst, u, K,
      descriptor;

  explicit Group(int count = 2) : elements(count) {
    const int nodes = 4 * (elements + 1), n = 3 * nodes;
    std::vector<double> node_values(7 * nodes, 0.0);
    for (int k = 0; k < nodes; ++k) {
      const int x = k / 4, y = (k % 4 == 1 || k % 4 == 2), z = k % 4 >= 2;
      node_values[k] = k + 1;
      node_values[k + 4 * nodes] = x + 0.1 * y;
      node_values[k + 5 * nodes] = y + 0.05 * z;
      node_values[k + 6 * nodes] = 1.2 * z;
    }
    // element e: x-layer e, corners in hexa8 order; node k = 4 x + (0: y0z0, 1: y1z0, 2: y1z1,
    // 3: y0z1).
    std::vector<std::int32_t> pos, dof_values;
    for (int e = 0; e < elements; ++e) {
      const int a = 4 * e, b = 4 * (e + 1);
      const int corners[8] = {a, b, b + 1, a + 1, a + 3, b + 3, b + 2, a + 2};
      for (int c : corners) {
        pos.push_back(c + 1);
        for (int d = 0; d < 3; ++d) dof_values.push_back(3 * c + d);
      }
    }
    Tables t = hexa8_tables();
    Fields f = elasticity_fields(t);
    node = mexhost::make_double(nodes, 7, node_values);
    node_pos = mexhost::make_int32(8, elements, pos);
    dofs = mexhost::make_int32(24, elements, dof_values);
    point = mexhost::make_int32(7, elements);
    std::vector<std::int32_t> point_values(7 * elements, 0);
    for (int e = 0; e < elements; ++e) {
      point_values[3 + 7 * e] = 3;
      point_values[4 + 7 * e] = 1;
    }
    point = mexhost::make_int32(7, elements, point_values);
    integ = mexhost::make_int32_column({0, 0, 24});
    props = mexhost::make_column(elastic_props(200, 0.3, 7.8));
    initial = mexhost::make_double(0, 0);
    map = mexhost::make_int32(24, 24, field_major_map(8));
    info = mexhost::make_double(8, elements, std::vector<double>(8 * elements, 1.0));
    eltconst = make_eltconst(f);
    u = mexhost::make_double(n, 2);
    std::vector<mwIndex> jc{0}, ir;
    for (int c = 0; c < n; ++c) {
      for (int r = 0; r < n; ++r) ir.push_back(r);
      jc.push_back(static_cast<mwIndex>(ir.size()));
    }
    K = mexhost::make_sparse(n, n, jc, ir, std::vector<double>(ir.size(), 0.0));
    descriptor = mexhost::make_int32_column({24, 0, 0});
  }

  std::vector<const mxArray*> inputs(const mxArray* command) const {
    return {command,        dofs.get(),  node_pos.get(), node.get(),      point.get(),
            integ.get(),    props.get(), initial.get(),  map.get(),       info.get(),
            eltconst.get(), u.get(),     K.get(),        descriptor.get()};
  }
  mexhost::CallResult run(int nlhs = 1) const {
    auto command = mexhost::make_string("matrixintegration");
    return mexhost::call(mexFunction, nlhs, inputs(command.get()), "velmat");
  }
  // Single mode on element `element` (1-based): the first 11 inputs, the DOF table replaced by
  // the element number.
  mexhost::CallResult run_single(int element, int nlhs = 1) const {
    auto command = mexhost::make_string("matrixintegration");
    auto number = mexhost::make_scalar(element);
    auto in = inputs(command.get());
    in.resize(11);
    in[1] = number.get();
    return mexhost::call(mexFunction, nlhs, in, "velmat");
  }
};

// Replaces (or adds) one field of the group's EltConst.
inline void set_field(Group& g, const char* name, ArrayPtr value) {
  mxArray* s = g.eltconst.get();
  if (mxGetFieldNumber(s, name) < 0) mxAddField(s, name);
  mxSetField(s, 0, name, value.release());
}

// One load definition (nine fields) in EltConst.RhsDefinition.
inline void set_rhs(Group& g, const std::vector<std::int32_t>& definition) {
  set_field(g, "RhsDefinition", mexhost::make_int32(1, 9, definition));
}

// Energy mode: input 13 becomes the structure of cEGI and a 2-by-2 Ener holding `value`.
inline void use_energies(Group& g, const std::vector<std::int32_t>& cegi, double value = 0) {
  g.descriptor = mexhost::make_int32_column({24, -1, 0});
  std::vector<std::pair<std::string, ArrayPtr>> fields;
  fields.emplace_back("cEGI", mexhost::make_int32_column(cegi));
  fields.emplace_back("Ener", mexhost::make_double(2, 2, std::vector<double>(4, value)));
  g.K = mexhost::make_struct(std::move(fields));
}

} // namespace integration_test
