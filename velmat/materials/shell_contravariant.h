// Material law of a shell in contravariant components: plane stress in the surface and
// transverse shear through the thickness, from the contravariant metric of the surface at one
// point, for strains (e_rr, e_ss, 2e_rs, 2e_r3, 2e_s3) in the shell's own coordinates.
#pragma once

namespace velmat {
namespace shell_law {

// Packed upper triangle of the 5 x 5 law (15 values, C11, C12, C22, C13, C23, C33, then the
// transverse block C44, C45, C55 at their packed places, zero coupling between the blocks),
// from E, nu, the contravariant metric g^11, g^12, g^22 and the thickness h (the metric along
// the thickness is 4/h^2). No shear correction factor.
void contravariant_law(double E, double nu, double g11, double g12, double g22, double h,
                       double C[15]);

} // namespace shell_law
} // namespace velmat
