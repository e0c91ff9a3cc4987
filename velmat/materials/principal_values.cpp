// Principal values: Jacobi rotations on symmetric matrices, the trigonometric solution of the
// depressed characteristic cubic on the others.
#include "velmat/materials/principal_values.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmat {
namespace {

constexpr double eps = std::numeric_limits<double>::epsilon();
constexpr double pi = 3.14159265358979323846;
constexpr double symmetry_tolerance = 1e-12;

// Cyclic Jacobi on the symmetric s (row-major 3-by-3): rotations zero each off-diagonal entry in
// turn until the off-diagonal part is below round-off of the whole.
bool jacobi(double s[3][3], double values[3]) {
  double norm = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) norm += s[i][j] * s[i][j];
  for (int sweep = 0; sweep < 60; ++sweep) {
    const double off = s[0][1] * s[0][1] + s[0][2] * s[0][2] + s[1][2] * s[1][2];
    if (off <= eps * eps * norm * 1e-4) {
      for (int i = 0; i < 3; ++i) values[i] = s[i][i];
      return true;
    }
    static constexpr int pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    for (const auto& pq : pairs) {
      const int p = pq[0], q = pq[1], r = 3 - p - q;
      const double apq = s[p][q];
      if (apq == 0) continue;
      const double theta = (s[q][q] - s[p][p]) / (2 * apq);
      const double t =
          std::fabs(theta) > 1e150
              ? 0.5 / theta
              : std::copysign(1.0, theta) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
      const double c = 1 / std::sqrt(t * t + 1), sn = t * c;
      s[p][p] -= t * apq;
      s[q][q] += t * apq;
      s[p][q] = s[q][p] = 0;
      const double arp = s[r][p], arq = s[r][q];
      s[r][p] = s[p][r] = c * arp - sn * arq;
      s[r][q] = s[q][r] = sn * arp + c * arq;
    }
  }
  return false;
}

// Real roots of the characteristic polynomial of the non-symmetric a, shifted by its mean
// diagonal: mu^3 + p mu + q = 0 with p the sum of the principal 2-by-2 minors and q = -det.
// `largest` is the largest |a(i, j)|.
PrincipalValues cubic(const double a[9], double largest, double values[3]) {
  const double m = (a[0] + a[4] + a[8]) / 3;
  double b[9];
  for (int k = 0; k < 9; ++k) b[k] = a[k];
  b[0] -= m, b[4] -= m, b[8] -= m;
  auto at = [&](int i, int j) { return b[i + 3 * j]; };
  const double p = at(0, 0) * at(1, 1) - at(0, 1) * at(1, 0) + at(0, 0) * at(2, 2) -
                   at(0, 2) * at(2, 0) + at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1);
  const double det = at(0, 0) * (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) -
                     at(0, 1) * (at(1, 0) * at(2, 2) - at(1, 2) * at(2, 0)) +
                     at(0, 2) * (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0));
  const double q = -det;
  const double scale = std::max(std::sqrt(std::fabs(p)), std::cbrt(std::fabs(q)));
  // Roots of that size are the round-off of the shift itself (the mean diagonal is rarely exact
  // in doubles, and the cubic drops the trace this leaves): a triple value.
  if (scale <= 16 * eps * largest) {
    values[0] = values[1] = values[2] = m;
    return PrincipalValues::real;
  }
  const double pn = p / (scale * scale), qn = q / (scale * scale * scale);
  const double terms = 4 * std::fabs(pn * pn * pn) + 27 * qn * qn;
  const double discriminant = -(4 * pn * pn * pn + 27 * qn * qn);
  if (pn >= 0 || discriminant < -64 * eps * terms) return PrincipalValues::complex;
  const double r = std::clamp(1.5 * qn / pn * std::sqrt(-3 / pn), -1.0, 1.0);
  const double phi = std::acos(r) / 3, k = 2 * std::sqrt(-pn / 3);
  for (int i = 0; i < 3; ++i) values[i] = m + scale * k * std::cos(phi - 2 * pi * i / 3);
  std::sort(values, values + 3);
  return PrincipalValues::real;
}

// The values of a matrix whose largest entry lies in [1, 2): its sums of squares and its
// determinant stay far from overflow and underflow.
PrincipalValues unit_principal_values(const double a[9], double largest, double values[3]) {
  // Stress tensors assembled in floating point may differ from their transpose by round-off;
  // such a tensor is taken as symmetric (the values of its symmetric part).
  const double tolerance = symmetry_tolerance * largest;
  const bool symmetric = std::fabs(a[3] - a[1]) <= tolerance &&
                         std::fabs(a[6] - a[2]) <= tolerance && std::fabs(a[7] - a[5]) <= tolerance;
  if (!symmetric) return cubic(a, largest, values);
  double s[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) s[i][j] = 0.5 * (a[i + 3 * j] + a[j + 3 * i]);
  if (!jacobi(s, values)) return PrincipalValues::failed;
  std::sort(values, values + 3);
  return PrincipalValues::real;
}

} // namespace

PrincipalValues principal_values(const double a[9], double values[3]) {
  double largest = 0;
  for (int k = 0; k < 9; ++k) {
    if (!std::isfinite(a[k])) return PrincipalValues::failed;
    largest = std::max(largest, std::fabs(a[k]));
  }
  if (largest == 0) {
    values[0] = values[1] = values[2] = 0;
    return PrincipalValues::real;
  }
  // Scaled by a power of two, exactly, and the values scaled back.
  const int exponent = std::ilogb(largest);
  double unit[9];
  for (int k = 0; k < 9; ++k) unit[k] = std::ldexp(a[k], -exponent);
  const PrincipalValues found = unit_principal_values(unit, std::ldexp(largest, -exponent), values);
  if (found == PrincipalValues::real)
    for (int i = 0; i < 3; ++i) values[i] = std::ldexp(values[i], exponent);
  return found;
}

} // namespace velmat
