// Products of 3-vectors held in plain arrays, for the geometry of local bases and shells.
#pragma once

namespace mexkit {
namespace vec3 {

inline double dot(const double* a, const double* b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// out = a x b; out must not be a or b.
inline void cross(const double* a, const double* b, double* out) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

} // namespace vec3
} // namespace mexkit
