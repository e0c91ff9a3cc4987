// Descriptions of the plane and axisymmetric elements (t3p, t6p, q4p, q8p, q5p and the Fourier
// element q9a) and the kernels they share: every element is a set of integration points per
// purpose, and plane, axisymmetric and Fourier versions differ only in their tables, strain
// operator and measure.
#pragma once

#include "velmat/elements/reference/edge_rules.h"

#include <cstdint>

namespace velmat {
namespace planar {

constexpr int max_nodes = 9;   // q9a
constexpr int max_dofs = 27;   // q9a: three components per node
constexpr int max_strains = 6; // q9a
constexpr int max_edges = 4;

// How strains and the volume measure are formed: plane (exx, eyy, gxy; measure w det J),
// axisymmetric (ezz, err, ett, grz; 2 pi r |det J| w) or one Fourier harmonic (err, ezz, ett,
// grz, grt, gtz with components u_r, u_t, u_z; c_n r |det J| w).
enum class Scheme { plane, axisymmetric, fourier };

// Integration points of one purpose. Each point lies on a shape made of some of the element's
// nodes (all of them, or a triangle of three) and carries that shape's values and reference
// derivatives; the temperature at the point is the temperature-weighted sum of its nodes.
struct PointSet {
  int points;
  int shape_nodes;
  const int* nodes;          // [point][shape_nodes], element nodes from 0
  const double* weight;      // [point]
  const double* N;           // [point][shape_nodes]
  const double* dN;          // [point][shape_nodes][2], along r and s
  const double* temperature; // [point][shape_nodes]
};

// Everything one problem kind needs to compute an element.
struct Formulation {
  Scheme scheme;
  PointSet stiffness, mass, volume, thermal, stress;
  const reference::EdgeRule* edge_rule;
  bool flagged_pressures; // pressures only on edges whose pressure flag is non-zero
  int temperature_offset; // load temperatures in the load data; -1 when the load has no thermal
                          // term
  int temperature_count;  // of them
  const int* temperature_nodes; // the node (from 0) each of them belongs to
  bool stress_thermal;          // the stress reads the thermal vector and the nodal temperatures
  bool stress_area_mean;     // the stress is the measure-weighted mean over its points (else plain)
  bool volume_nodal_measure; // volume forces times det J at each node, then interpolated
  bool thermal_straight_sides; // thermal load on the corner geometry (mid-edge nodes on chords)
  PointSet node_points;        // the element's own nodes (for volume_nodal_measure)
  const int* alpha_order;      // strain component k takes thermal value alpha_order[k] (-1: none)
  const int* stress_order;     // output value k is stress component stress_order[k]
};

struct PlanarElement {
  const char* name;
  int nodes;
  int node_dofs;
  int edges;
  int edge_nodes;
  const int* edge_list; // [edge][edge_nodes]: start, end (, mid-edge node)
  int pressure_offset;  // edge pressures in the load data (after the tractions)
  bool centre_node;     // the last node sits at the intersection of the diagonals
  bool mean_edge_loads; // an edge carries the mean of its nodes' loads
  bool isotropic_only;  // laws 1 and 2 only, with the near-incompressible form
  int dofs() const { return node_dofs * nodes; }
  std::int64_t packed_size() const { return static_cast<std::int64_t>(dofs()) * (dofs() + 1) / 2; }
};

// An element in one problem kind: what a route of the dispatch table points at.
struct PlanarVariant {
  const PlanarElement* element;
  const Formulation* formulation;
};

extern const PlanarVariant t3p_plane, t3p_axisymmetric, t6p_plane, t6p_axisymmetric, q4p_plane,
    q4p_axisymmetric, q8p_plane, q8p_axisymmetric, q5p_plane, q9a_fourier;

// An elasticity law as one or two full strains-by-strains matrices whose contributions are
// summed (two keep the volumetric term of a nearly incompressible material apart).
struct Law {
  int strains;
  int terms;
  double D[2][max_strains * max_strains];
};

int strain_count(Scheme scheme);

// Packed upper triangle of the stiffness sum over points of measure * B^T D B. The harmonic is
// read by the Fourier scheme only.
void stiffness(const PlanarElement& e, const Formulation& f, const double* coords, const Law& law,
               std::int32_t harmonic, double* out);

// Packed upper triangle of the mass sum over points of density * measure * N_i N_j, the same
// block for every component.
void mass(const PlanarElement& e, const Formulation& f, const double* coords, double density,
          std::int32_t harmonic, double* out);

// Load data of one call: nodal volume forces (two per node); the load data holding the edge
// tractions (two per edge node, from entry 0), the edge pressures (one per edge node, from the
// element's pressure offset) and the temperatures (from the formulation's offset); the pressure
// flags of the edges (null: every edge); the thermal vector as stored (three values).
struct LoadData {
  const double* volume_forces;
  const double* load_data;
  const std::int32_t* pressure_flags;
  const double* alpha;
};

// Load vector (all dofs): volume forces, edge loads and, when the formulation has one, the
// thermal term measure * B^T D alpha T.
void load(const PlanarElement& e, const Formulation& f, const double* coords, const Law& law,
          const LoadData& data, double* out);

// Stress components D (B u - alpha T) at the stress points, averaged, written in the output
// order. When the formulation has thermal stresses, thermal_data holds the thermal vector as
// stored (three values), then one temperature per node.
void stress(const PlanarElement& e, const Formulation& f, const double* coords, const Law& law,
            const double* displacements, const double* thermal_data, double* out);

// Number of load-data values the load routine reads from entry 0 with these pressure flags.
std::int64_t load_data_extent(const PlanarElement& e, const Formulation& f,
                              const std::int32_t* pressure_flags);

} // namespace planar
} // namespace velmat
