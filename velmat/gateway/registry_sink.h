// The missing-entry registry as the sink of asm_element, for every command that assembles into
// a caller's sparse matrix ("asmsparse" and the assembly mode of the matrix integration).
#pragma once

#include "velmat/assembly/asm_element.h"

namespace velmat {

// Armed (mode not 0), the registry records every missing entry and its growth is printed;
// otherwise the value that finds no place is printed before the call fails. Call on the
// host's thread.
MissingSink registry_sink();

} // namespace velmat
