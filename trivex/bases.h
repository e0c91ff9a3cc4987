// Orthonormal triads: from two vectors, from a quadrilateral of four points, and one per
// element of a triangle or quadrilateral connectivity. A triad is nine doubles, e1, e2, e3.
#pragma once

#include <cstdint>

namespace trivex {

// e1 along x (the x axis when x is nearly 0), e2 the part of y orthogonal to e1 (the axis of
// e1's smallest component, made orthogonal, when y is nearly parallel to e1), e3 = e1 × e2.
void two_vector_basis(const double x[3], const double y[3], double triad[9]);

// Triad of the quadrilateral p (four points, three coordinates each, point after point): e1
// bisects the diagonals' directions, e2 the second diagonal made orthogonal to e1. Also gives
// the centre and, when `local` is set, the 4-by-3 local coordinates (column-major) of the points.
void quadrilateral_basis(const double p[12], double triad[9], double centre[3], double* local);

// Triad of the triangle with corners a, b, c: the two-vector construction on the edges b - a
// and c - a scaled by the longest edge, so that e1 lies along the first edge and e3 is the unit
// normal whatever the triangle's size. Orthonormal for every triangle, degenerate ones included.
void triangle_basis(const double a[3], const double b[3], const double c[3], double triad[9]);

} // namespace trivex
