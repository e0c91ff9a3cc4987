// Eigenvalues of a 3-by-3 matrix such as a stress tensor: cyclic Jacobi rotations for a
// symmetric matrix (always real), the characteristic cubic otherwise.
#pragma once

namespace velmat {

enum class PrincipalValues { real, complex, failed };

// The three eigenvalues of the column-major 3-by-3 matrix a in ascending order. A matrix that is
// symmetric to round-off (off-diagonal pairs equal within 1e-12 of its largest entry) gets the
// values of its symmetric part, always real. For another matrix the values are complex when the
// discriminant of its characteristic cubic is negative beyond round-off; they are not written then.
// Non-finite entries fail.
PrincipalValues principal_values(const double a[9], double values[3]);

} // namespace velmat
