// Handlers of the sparse structure commands "profile", "spind", "sp2st", "addcol" and the
// in-place writer "setinput".
#pragma once

#include "common/gateway.h"

namespace trivex {

void profile(const mexkit::Call& call);
void spind(const mexkit::Call& call);
void sp2st(const mexkit::Call& call);
void addcol(const mexkit::Call& call);
void setinput(const mexkit::Call& call);

} // namespace trivex
