// Triad constructions of "basis" and "basiselt".
#include "trivex/bases.h"

#include "common/vec3.h"

#include <cmath>

namespace trivex {
namespace {

using mexkit::vec3::cross;
using mexkit::vec3::dot;

void scale(double* v, double factor) {
  for (int i = 0; i < 3; ++i) v[i] *= factor;
}

// v -= (v·e) e
void remove_component(double* v, const double* e) {
  const double s = dot(v, e);
  for (int i = 0; i < 3; ++i) v[i] -= s * e[i];
}

void normalise(double* v) {
  scale(v, 1 / std::sqrt(dot(v, v)));
}

} // namespace

void two_vector_basis(const double x[3], const double y[3], double triad[9]) {
  double* e1 = triad;
  double* e2 = triad + 3;
  double s = dot(x, x);
  if (s >= 1e-16) {
    for (int i = 0; i < 3; ++i) e1[i] = x[i] / std::sqrt(s);
  } else {
    e1[0] = 1, e1[1] = 0, e1[2] = 0;
    s = 1;
  }
  for (int i = 0; i < 3; ++i) e2[i] = y[i];
  remove_component(e2, e1);
  if (dot(e2, e2) < s * 1e-16) {
    int axis = 0;
    for (int i = 1; i < 3; ++i)
      if (std::fabs(e1[i]) < std::fabs(e1[axis])) axis = i;
    e2[0] = e2[1] = e2[2] = 0;
    e2[axis] = 1;
    remove_component(e2, e1);
  }
  normalise(e2);
  cross(e1, e2, triad + 6);
}

void quadrilateral_basis(const double p[12], double triad[9], double centre[3], double* local) {
  double q[4][3];
  for (int i = 0; i < 3; ++i) centre[i] = 0.25 * (p[i] + p[3 + i] + p[6 + i] + p[9 + i]);
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i < 3; ++i) q[k][i] = p[3 * k + i] - centre[i];
  double* e1 = triad;
  double* e2 = triad + 3;
  for (int i = 0; i < 3; ++i) {
    e1[i] = q[2][i] - q[0][i];
    e2[i] = q[3][i] - q[1][i];
  }
  normalise(e1);
  normalise(e2);
  for (int i = 0; i < 3; ++i) e1[i] -= e2[i];
  normalise(e1);
  remove_component(e2, e1);
  normalise(e2);
  cross(e1, e2, triad + 6);
  if (local)
    for (int k = 0; k < 4; ++k)
      for (int m = 0; m < 3; ++m) local[k + 4 * m] = dot(q[k], triad + 3 * m);
}

void triangle_basis(const double a[3], const double b[3], const double c[3], double triad[9]) {
  double u[3], v[3], w[3];
  for (int i = 0; i < 3; ++i) {
    u[i] = b[i] - a[i];
    v[i] = c[i] - a[i];
    w[i] = c[i] - b[i];
  }
  // Edges scaled by the longest one, so that the thresholds of the construction do not depend
  // on the triangle's size.
  const double longest = std::sqrt(std::fmax(dot(u, u), std::fmax(dot(v, v), dot(w, w))));
  if (longest > 0) {
    scale(u, 1 / longest);
    scale(v, 1 / longest);
  }
  two_vector_basis(u, v, triad);
  // For a sliver, e2 comes from the small difference of nearly parallel edges and keeps a
  // component along e1 of the order of round-off over that difference; a second pass removes it.
  double* e1 = triad;
  double* e2 = triad + 3;
  remove_component(e2, e1);
  normalise(e2);
  cross(e1, e2, triad + 6);
}

} // namespace trivex
