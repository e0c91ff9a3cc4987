// Handlers of velmat's small numeric commands "princstress" and "xkx_trans".
#pragma once

#include "common/gateway.h"

namespace velmat {

void princstress(const mexkit::Call& call);
void xkx_trans(const mexkit::Call& call);

} // namespace velmat
