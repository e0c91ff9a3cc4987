// Handler of "mitcinit": the shape table that the mitc4 shell routines read as input 8.
#pragma once

#include "common/gateway.h"

namespace velmat {

void mitcinit(const mexkit::Call& call);

} // namespace velmat
