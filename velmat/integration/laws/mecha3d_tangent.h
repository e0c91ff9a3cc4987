// Total-Lagrangian tangent of one integration point of a 3D solid with a linear stress-strain
// matrix, added into a field-major element matrix.
#pragma once

namespace velmat {
namespace laws {

// K(a Nnode + i, c Nnode + j) += w(ip) jdet(ip) A(a,b,c,d) dN_i/dx_b dN_j/dx_d with
// A(p,q,r,s) = sum_{m,n} F(p,m) D(V(m,q), V(n,s)) F(r,n) + S(q,s) [p == r]. F and S are 3 x 3
// column-major, D 6 x 6 column-major in Voigt order, ndn block layout (Nnode x 4 Nw); K has
// leading dimension ld >= 3 Nnode.
void mecha3d_tangent(double* K, const double* F, const double* D, const double* S,
                     const double* weights, const double* jdet, const double* ndn, int nodes,
                     int ld, int points, int ip);

} // namespace laws
} // namespace velmat
