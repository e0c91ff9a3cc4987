// Handlers of the in-place assembly commands and of the missing-entry registry commands.
#pragma once

#include "common/gateway.h"

namespace velmat {

void asmsparse(const mexkit::Call& call);
void initmissing(const mexkit::Call& call);
void getmissing(const mexkit::Call& call);
void fillvalue(const mexkit::Call& call);
void asm_full(const mexkit::Call& call);
void insertval(const mexkit::Call& call);

} // namespace velmat
