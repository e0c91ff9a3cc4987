// The assembly mode of the matrix integration on several threads, with the results of one
// thread: elements are formed in chunks, each thread forming some elements of a chunk into the
// chunk's buffers, then each thread adding into the columns of K it owns, the chunk's elements
// in element order. Right-hand sides, energies, missing entries and the in-place changes of
// point are applied on the host's thread, in element order.
#pragma once

#include "velmat/integration/matrix_integration.h"

#include <cstdint>

namespace velmat {
namespace integration {

// Least work worth a thread, in element-matrix entries formed (elements times order^2; about a
// millisecond): a group uses at most one thread per this much work, so that small groups run on
// the host's thread.
constexpr std::int64_t min_thread_work = std::int64_t(1) << 16;

// Number of threads the group would use (1: the host's thread alone), from g.threads and the
// group's size and shape.
int assembly_threads(const GroupArrays& g, const GroupPlan& plan);

// Runs the group's one pass on assembly_threads(g, plan) threads and returns true, or returns
// false having done nothing when the group is to run on the host's thread alone (or the
// threads could not be started). `work_matrix` is the call's order-by-order work matrix, zero
// on entry and on return. The host's array and error functions are called on the host's thread
// only; every buffer is taken before the threads start.
bool run_group_parallel(GroupArrays& g, const GroupPlan& plan, double* work_matrix);

} // namespace integration
} // namespace velmat
