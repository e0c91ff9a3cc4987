// Handlers of the list assembly commands "insertinkie", "mind" and "mindsym".
#pragma once

#include "common/gateway.h"

namespace trivex {

void insertinkie(const mexkit::Call& call);
void mind(const mexkit::Call& call);
void mindsym(const mexkit::Call& call);

} // namespace trivex
