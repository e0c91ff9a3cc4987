// Handlers of the basis commands "xkx", "basis" and "basiselt".
#pragma once

#include "common/gateway.h"

namespace trivex {

void xkx(const mexkit::Call& call);
void basis(const mexkit::Call& call);
void basiselt(const mexkit::Call& call);

} // namespace trivex
