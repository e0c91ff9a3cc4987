// Reads the EltConst structure and the integration commands' other host arrays into the plain
// views of eltconst.h. The only file of the engine that sees host arrays.
#pragma once

#include "common/host.h"
#include "velmat/integration/eltconst.h"

namespace velmat {
namespace integration {

// Which fields the caller needs: the shape tables and work arrays always; the rest only for
// the matrix integration.
enum class EltConstUse { shape_derivatives, matrix_integration };

// Reads the structure `a` (checks "EltConst must be a structure" and "EltConst must not be
// empty" first). Present fields of the wrong class, and complex work fields (NDN, jdet, bas, J:
// their results would not reach the caller), are refused, naming the field; required
// fields (Nr, N, w, jdet, NDN; CondenseMat and CondenseInd with Ncondense) that are absent are
// refused. Ns and Nt are read when present; the caller checks that its mode has them.
EltConst read_eltconst(const mxArray* a, EltConstUse use);

// A full double matrix input (real part), or a clear error naming `what`.
Matrix read_matrix(const mxArray* a, const char* what);
// A full int32 matrix input, or a clear error naming `what`.
IntMatrix read_int32_matrix(const mxArray* a, const char* what);

} // namespace integration
} // namespace velmat
