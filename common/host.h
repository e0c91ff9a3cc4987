// Selects the host array interface: the project's own host layer for C++ tests and benchmarks,
// the real host's header (Octave or MATLAB) otherwise.
#pragma once

#ifdef MEXHOST
#include "mexhost/mexhost.h"
#else
#include "mex.h"
#endif
