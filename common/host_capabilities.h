// What the host does with storage or elements installed into an input array (mxSetPr, mxSetM,
// mxSetCell): the project's host layer and MATLAB make the caller's variable see them; GNU
// Octave (measured on 7.3) does not, so a command there must never rely on growing or replacing
// an input. Unknown hosts are treated like Octave.
#pragma once

#include "common/host.h"

namespace mexkit {

#if defined(MEXHOST) || (defined(MATLAB_MEX_FILE) && !defined(HAVE_OCTAVE))
constexpr bool host_installs_into_inputs = true;
#else
constexpr bool host_installs_into_inputs = false;
#endif

} // namespace mexkit
