// The mesh import call: zelgrid(basename, problem [, option]).
#pragma once

#include "common/gateway.h"

namespace zelgrid {
void import_call(const mexkit::Call& call);
}
