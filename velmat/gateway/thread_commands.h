// "threadcount": the number of threads the assembly mode of "matrixintegration" may use.
#pragma once

#include "common/gateway.h"

namespace velmat {

// Largest thread count the setting accepts.
constexpr int max_thread_count = 1024;

// The cores this process may run on, as the operating system reports them (at least 1).
int usable_cores();

// The setting in use: set by "threadcount", else the usable cores, at most OMP_NUM_THREADS
// when that holds a positive whole number.
int thread_count();

// threadcount() returns the setting; threadcount(n) sets it (0: the usable cores) and returns it.
void threadcount(const mexkit::Call& call);

} // namespace velmat
