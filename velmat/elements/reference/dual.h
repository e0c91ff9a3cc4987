// Compile-time arithmetic for building element tables: a square root usable in constant
// expressions and forward-mode values carrying three partial derivatives.
#pragma once

namespace velmat {
namespace reference {

// Square root by Newton's iteration, converged to rounding; usable in constant expressions.
constexpr double root(double x) {
  double y = x < 1 ? 1 : x;
  for (int k = 0; k < 200; ++k) {
    double next = 0.5 * (y + x / y);
    if (next == y) break;
    y = next;
  }
  return y;
}

// A value with its derivatives along r, s and t.
struct Dual {
  double v;
  double d[3];
};

constexpr Dual constant(double v) {
  return {v, {0, 0, 0}};
}
constexpr Dual variable(double v, int direction) {
  Dual x{v, {0, 0, 0}};
  x.d[direction] = 1;
  return x;
}
constexpr Dual operator+(Dual a, Dual b) {
  return {a.v + b.v, {a.d[0] + b.d[0], a.d[1] + b.d[1], a.d[2] + b.d[2]}};
}
constexpr Dual operator-(Dual a, Dual b) {
  return {a.v - b.v, {a.d[0] - b.d[0], a.d[1] - b.d[1], a.d[2] - b.d[2]}};
}
constexpr Dual operator*(Dual a, Dual b) {
  return {a.v * b.v,
          {a.d[0] * b.v + a.v * b.d[0], a.d[1] * b.v + a.v * b.d[1], a.d[2] * b.v + a.v * b.d[2]}};
}
constexpr Dual operator+(Dual a, double s) {
  return a + constant(s);
}
constexpr Dual operator+(double s, Dual a) {
  return constant(s) + a;
}
constexpr Dual operator-(Dual a, double s) {
  return a - constant(s);
}
constexpr Dual operator-(double s, Dual a) {
  return constant(s) - a;
}
constexpr Dual operator*(double s, Dual a) {
  return constant(s) * a;
}

} // namespace reference
} // namespace velmat
