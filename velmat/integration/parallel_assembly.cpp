// Parallel assembly of one element group. Per chunk of elements: the threads form the elements
// into the chunk's slots (any thread any element: a slot depends on its element alone), with
// each value's place in K; the host's thread then walks the chunk in element order (point
// entries, right-hand sides, energies, missing entries, and where a failure stops the call);
// last, the values are added column by column of K, element by element, up to that stop. A
// chunk is cut into one part per thread, which that thread forms first; the columns of K that
// the chunk adds into are shared out among the parts, each to the part holding the first element
// adding into it, and one thread adds all the columns of a part: its own thread, or one that
// finds the part not yet taken. Most values are thus added by the thread that formed them;
// every entry of K receives its additions in the order of one thread, and a failure leaves what
// one thread would have left. Chunks alternate between two sets of slots: a thread that has
// added its columns of one chunk goes on forming the next, so that one barrier per chunk
// suffices and the forming, shared out as it goes, evens out the adding.
#include "velmat/integration/parallel_assembly.h"

#include "common/host_buffer.h"
#include "velmat/assembly/asm_element.h"
#include "velmat/integration/rhs_energy.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace velmat {
namespace integration {
namespace {

template <class T> using Buffer = mexkit::HostBuffer<T>;

constexpr std::int64_t chunk_bytes = std::int64_t(16) << 20; // slot memory aimed at per chunk
// Consecutive elements a thread takes at a time when forming, at most: neighbours share nodes,
// whose columns of K and coordinates are then in the thread's cache.
constexpr std::int64_t max_grab = 64;
constexpr std::int64_t chunks_per_group = 8;

std::size_t count_of(std::int64_t n) {
  return static_cast<std::size_t>(n > 0 ? n : 0);
}

// ---- choice of the thread count

struct Span {
  const char* begin;
  const char* end;
};

template <class T> Span span_of(const T* data, std::int64_t count) {
  const char* p = reinterpret_cast<const char*>(data);
  return {p, data && count > 0 ? p + count * static_cast<std::int64_t>(sizeof(T)) : p};
}

bool overlap(const Span& a, const Span& b) {
  return a.begin < a.end && b.begin < b.end && a.begin < b.end && b.begin < a.end;
}

// True when an array the call writes shares memory with another array it reads or writes: one
// thread's results then depend on the order of every read and write, which only that thread
// keeps.
bool shares_memory(const GroupArrays& g, const GroupPlan& plan) {
  const EltConst& c = g.constants;
  std::vector<Span> written = {span_of(g.point.data, g.point.size()),
                               span_of(c.NDN.data, c.NDN.size()),
                               span_of(c.jdet.data, c.jdet.size()),
                               span_of(c.bas.data, c.bas.size()), span_of(c.J.data, c.J.size())};
  if (c.ncondense > 0) written.push_back(span_of(c.condense_mat.data, c.condense_mat.size()));
  if (g.energy)
    written.push_back(span_of(g.ener.data, g.ener.size()));
  else
    written.push_back(span_of(g.K.pr, static_cast<std::int64_t>(g.K.jc[g.K.cols])));
  if (plan.rhs || law_scatters(g, plan.passes[0]))
    written.push_back(span_of(g.u.data + g.u.rows, g.u.rows));
  std::vector<Span> read = {span_of(g.node.data, g.node.size()),
                            span_of(g.props.data, g.props.size()),
                            span_of(g.info.data, g.info.size()),
                            span_of(g.initial.data, g.initial.size()),
                            span_of(g.u.data, g.energy ? g.u.size() : g.u.rows),
                            span_of(g.u_imag, g.u_imag ? g.u.size() : 0),
                            span_of(c.N.data, c.N.size()),
                            span_of(c.Nr.data, c.Nr.size()),
                            span_of(c.Ns.data, c.Ns.size()),
                            span_of(c.Nt.data, c.Nt.size()),
                            span_of(c.w.data, c.w.size()),
                            span_of(g.node_pos.data, g.node_pos.size()),
                            span_of(g.integ.data, g.integ.size()),
                            span_of(g.map.data, g.map.size()),
                            span_of(g.dof_table.data, g.dof_table.size()),
                            span_of(g.cegi.data, g.cegi.size()),
                            span_of(c.topology.data, c.topology.size()),
                            span_of(c.vect_map.data, c.vect_map.size()),
                            span_of(c.rhs_definition.data, c.rhs_definition.size()),
                            span_of(c.condense_ind.data, c.condense_ind.size())};
  for (const IntMatrix& rule : c.rules) read.push_back(span_of(rule.data, rule.size()));
  for (std::size_t a = 0; a < written.size(); ++a) {
    for (std::size_t b = a + 1; b < written.size(); ++b)
      if (overlap(written[a], written[b])) return true;
    for (const Span& r : read)
      if (overlap(written[a], r)) return true;
  }
  return false;
}

// Elements of several NDN modes leave each other's unused NDN columns behind, which only one
// thread would read in the same order.
bool one_ndn_mode(const GroupArrays& g) {
  const std::int32_t mode = g.point(point_ndn_mode, g.first_element);
  for (std::int64_t e = g.first_element + 1; e < g.first_element + g.element_count; ++e)
    if (g.point(point_ndn_mode, e) != mode) return false;
  return true;
}

// Positions in K are kept as 32-bit offsets into their column.
bool long_column(const GroupArrays& g) {
  if (g.energy) return false;
  for (std::int64_t c = 0; c < g.K.cols; ++c)
    if (g.K.jc[c + 1] - g.K.jc[c] > static_cast<mwIndex>(INT32_MAX)) return true;
  return false;
}

// ---- the group's layout

struct Layout {
  int threads = 1;
  std::int64_t chunk = 0;      // elements per chunk
  std::int64_t grab = 1;       // elements a thread takes at a time
  std::int64_t part = 0;       // slots of a chunk that a thread forms first (its part)
  std::int64_t values = 0;     // element matrix doubles (order^2)
  std::int64_t pairs = 0;      // entries handed to the assembly (n^2)
  std::int64_t log = 0;        // right-hand-side additions logged per element
  std::int64_t slot_bytes = 0; // chunk memory per element
};

std::int64_t rhs_additions(const GroupArrays& g, const GroupPlan& plan) {
  if (law_scatters(g, plan.passes[0])) return g.dof_table.rows; // a law adds once per DOF
  if (!plan.rhs) return 0;
  const IntMatrix& d = g.constants.rhs_definition;
  std::int64_t total = 0;
  for (std::int64_t k = 0; k < rhs_definition_count(d); ++k) {
    const RhsDefinition r = rhs_definition(d, k);
    if (r.type == rhs_volume_load) total += static_cast<std::int64_t>(r.points) * plan.Nnode;
  }
  return total;
}

Layout layout_of(const GroupArrays& g, const GroupPlan& plan) {
  Layout l;
  l.values = plan.order * plan.order;
  l.pairs = static_cast<std::int64_t>(g.n) * g.n;
  l.log = rhs_additions(g, plan);
  l.slot_bytes = g.energy ? g.u.cols * 8 : l.pairs * 12 + (static_cast<std::int64_t>(g.n) + 2) * 4;
  l.slot_bytes += l.log * 12 + static_cast<std::int64_t>(sizeof(RhsLog));
  if (!g.assembly || plan.pass_count != 1 || g.threads < 2) return l;
  std::int64_t threads =
      std::min<std::int64_t>(g.threads, g.element_count * l.values / min_thread_work);
  // Very large elements: both sets of slots, one slot per thread each, within four budgets.
  threads = std::min(threads, std::max<std::int64_t>(1, 2 * chunk_bytes / l.slot_bytes));
  if (threads < 2 || !one_ndn_mode(g) || shares_memory(g, plan) || long_column(g)) return l;
  l.threads = static_cast<int>(threads);
  const std::int64_t spread = (g.element_count + chunks_per_group - 1) / chunks_per_group;
  const std::int64_t budget = std::max<std::int64_t>(threads, chunk_bytes / l.slot_bytes);
  l.chunk = std::min({std::max(spread, 4 * threads), budget, g.element_count});
  l.grab = std::clamp<std::int64_t>(l.chunk / (4 * threads), 1, max_grab);
  l.part = (l.chunk + threads - 1) / threads;
  return l;
}

// ---- shared state of a run

inline void spin_pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// Threads arriving early watch the generation for a while before sleeping: a chunk lasts a
// few milliseconds, and waking a sleeping thread costs more than the wait itself.
class Barrier {
public:
  explicit Barrier(int count) : count_(count) {}
  void wait() {
    const long generation = generation_.load(std::memory_order_acquire);
    if (arrived_.fetch_add(1, std::memory_order_acq_rel) + 1 == count_) {
      arrived_.store(0, std::memory_order_relaxed);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        generation_.store(generation + 1, std::memory_order_release);
      }
      released_.notify_all();
      return;
    }
    for (int k = 0; k < spin_limit; ++k) {
      if (generation_.load(std::memory_order_acquire) != generation) return;
      spin_pause();
    }
    std::unique_lock<std::mutex> lock(mutex_);
    released_.wait(lock, [&] { return generation_.load(std::memory_order_acquire) != generation; });
  }

private:
  static constexpr int spin_limit = 1 << 14; // some tens of microseconds
  std::mutex mutex_;
  std::condition_variable released_;
  const int count_;
  std::atomic<int> arrived_{0};
  std::atomic<long> generation_{0};
};

// The threads wait here until the host's thread has started them all (or gave up).
class Gate {
public:
  bool wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    opened_.wait(lock, [&] { return state_ != 0; });
    return state_ > 0;
  }
  void open(bool go) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      state_ = go ? 1 : -1;
    }
    opened_.notify_all();
  }

private:
  std::mutex mutex_;
  std::condition_variable opened_;
  int state_ = 0;
};

// One thread's work memory, taken on the host's thread before the threads start. Its copy of
// the constants points at its own NDN, jdet, bas, J and CondenseMat, filled with the caller's
// values (a rule may read NDN columns that no element writes).
// An array one thread writes, a cache line away from every other allocation, so that no two
// threads write into one line.
template <class T> class Private {
public:
  explicit Private(std::size_t count) : block_(count + 2 * pad) {}
  T* data() const { return block_.data() + pad; }

private:
  static constexpr std::size_t pad = 64 / sizeof(T);
  Buffer<T> block_;
};

struct ThreadWork {
  Private<double> coords, law, gather, ndn, jdet, bas, J, condense, matrix;
  Private<std::int64_t> position; // of one element column
  EltConst constants;
  std::exception_ptr error; // of the first element this thread failed to form
  std::int64_t error_element = -1;

  ThreadWork(const GroupArrays& g, const GroupPlan& plan, const Layout& l)
      : coords(count_of(3 * plan.Nnode)), law(count_of(plan.law_work)),
        gather(count_of(g.energy ? g.n : 0)), ndn(copy(g.constants.NDN)),
        jdet(copy(g.constants.jdet)), bas(copy(g.constants.bas)), J(copy(g.constants.J)),
        condense(count_of(g.constants.ncondense > 0 ? l.values : 0)), matrix(count_of(l.values)),
        position(count_of(g.n)), constants(g.constants) {
    std::copy_n(g.constants.NDN.data, g.constants.NDN.size(), ndn.data());
    std::copy_n(g.constants.jdet.data, g.constants.jdet.size(), jdet.data());
    std::copy_n(g.constants.bas.data, g.constants.bas.size(), bas.data());
    std::copy_n(g.constants.J.data, g.constants.J.size(), J.data());
    constants.NDN.data = g.constants.NDN.data ? ndn.data() : nullptr;
    constants.jdet.data = g.constants.jdet.data ? jdet.data() : nullptr;
    constants.bas.data = g.constants.bas.data ? bas.data() : nullptr;
    constants.J.data = g.constants.J.data ? J.data() : nullptr;
    if (g.constants.ncondense > 0) constants.condense_mat.data = condense.data();
  }

  static std::size_t copy(const Matrix& m) { return count_of(m.data ? m.size() : 0); }
};

// The slots of one chunk. Slot s holds, for the n^2 entries (element row j, column i) that
// asm_element would add, at s n^2 + j + i n: the value (read through the position map) and its
// offset in column dof[i] of K, or one of the markers.
struct ChunkBuffers {
  Buffer<double> values;
  Buffer<std::int32_t> offset;
  Buffer<std::int32_t> sorted;   // slot s: the element rows sorted by global row (n)
  Buffer<unsigned char> missing; // slot s: an entry with a value and no place in K
  Buffer<double> energies;       // slot s: one per column of the DOF values
  Buffer<std::int32_t> log_rows;
  Buffer<double> log_values;
  Buffer<RhsLog> logs;

  // The values, offsets and sorted rows of a slot are written before they are read: the host
  // need not clear them first.
  ChunkBuffers(const GroupArrays& g, const Layout& l)
      : values(count_of(g.energy ? 0 : l.chunk * l.pairs), mexkit::uninitialized),
        offset(count_of(g.energy ? 0 : l.chunk * l.pairs), mexkit::uninitialized),
        sorted(count_of(g.energy ? 0 : l.chunk * g.n), mexkit::uninitialized),
        missing(count_of(l.chunk)), energies(count_of(g.energy ? l.chunk * g.u.cols : 0)),
        log_rows(count_of(l.chunk * l.log)), log_values(count_of(l.chunk * l.log)),
        logs(count_of(l.chunk)) {
    for (std::int64_t s = 0; s < l.chunk; ++s) {
      logs[s].rows = log_rows.data() + s * l.log;
      logs[s].values = log_values.data() + s * l.log;
      logs[s].capacity = l.log;
    }
  }
};

// Per chunk, on a cache line of its own: whether an element of the chunk has a missing entry
// with a value, failed, or logged more right-hand-side additions than its log holds.
struct alignas(64) ChunkState {
  std::atomic<bool> trouble{false};
};

// One part of a chunk, on a cache line of its own: the next of its slots to form, and whether
// a thread has taken the adding of the columns the part owns.
struct alignas(64) PartCounter {
  std::atomic<std::int64_t> next{0};
  std::atomic<bool> taken{false};
};

// One chunk of the group: its elements, its slots and its state.
struct Chunk {
  ChunkBuffers& slots;
  ChunkState& state;
  PartCounter* parts;         // one per thread
  const std::uint16_t* owner; // per column of K touched by the chunk: the part adding into it
  std::int64_t first;         // element of slot 0
  std::int64_t count;
};

struct Run {
  GroupArrays& g;
  const GroupPlan& plan;
  const Pass& pass;
  const Layout& layout;
  ChunkBuffers* slots[2]; // chunk k uses slots[k % 2]
  std::vector<ChunkState> states;
  std::vector<PartCounter> parts; // chunk k: parts[k threads .. (k+1) threads - 1]
  // Per column of K, for chunk k in owner[k % 2]: the part of the chunk that holds the first
  // element adding into the column (set for the columns the chunk adds into only).
  Buffer<std::uint16_t> owner[2];
  std::vector<std::unique_ptr<ThreadWork>>& work;
  const bool adds_rhs;
  Barrier barrier;
  Gate gate;
  // Set by the host's thread when a chunk's walk stops the call: the slot and the entry
  // (column-major index into the element's n-by-n block) before which the additions end.
  bool stop = false;
  std::int64_t stop_slot = 0, stop_entry = 0, stop_element = 0;
  std::exception_ptr failure;

  Run(GroupArrays& g_, const GroupPlan& p, const Layout& l, ChunkBuffers& even, ChunkBuffers& odd,
      std::vector<std::unique_ptr<ThreadWork>>& w)
      : g(g_), plan(p), pass(p.passes[0]), layout(l), slots{&even, &odd},
        states(count_of(chunk_count())), parts(count_of(chunk_count() * l.threads)),
        owner{Buffer<std::uint16_t>(count_of(columns()), mexkit::uninitialized),
              Buffer<std::uint16_t>(count_of(columns()), mexkit::uninitialized)},
        work(w), adds_rhs(l.log > 0), barrier(l.threads) {}

  std::int64_t columns() const { return g.energy ? 0 : g.K.cols; }

  std::int64_t chunk_count() const { return (g.element_count + layout.chunk - 1) / layout.chunk; }
  Chunk chunk(std::int64_t k) {
    const std::int64_t first = k * layout.chunk;
    return {*slots[k % 2],
            states[static_cast<std::size_t>(k)],
            parts.data() + k * layout.threads,
            owner[k % 2].data(),
            g.first_element + first,
            std::min(layout.chunk, g.element_count - first)};
  }
  double* slot_values(const Chunk& c, std::int64_t s) const {
    return c.slots.values.data() + s * layout.pairs;
  }
  std::int32_t* slot_offsets(const Chunk& c, std::int64_t s) const {
    return c.slots.offset.data() + s * layout.pairs;
  }
  double* rhs_column() const { return g.u.data + g.u.rows; }
};

// ---- the steps

constexpr std::int32_t offset_missing = -1, offset_skipped = -2;

// The element's values in asm_element's order and their places in K; whether one with a value
// has none.
void place_slot(Run& r, ThreadWork& t, const Chunk& c, std::int64_t s, const double* K) {
  const GroupArrays& g = r.g;
  const std::int32_t n = g.n;
  const std::int32_t* dof = g.dof_table.column(c.first + s);
  std::int32_t* sorted = c.slots.sorted.data() + s * n;
  const std::int32_t count = sorted_element_rows(dof, n, sorted);
  double* values = r.slot_values(c, s);
  std::int32_t* offset = r.slot_offsets(c, s);
  std::int64_t* position = t.position.data();
  unsigned char missing = 0;
  std::int64_t previous = -1;
  for (std::int32_t i = 0; i < n; ++i) {
    if (dof[i] < 0) continue;
    element_column_positions(g.K.ir, g.K.jc, n, dof, sorted, count, previous, i, position);
    previous = dof[i];
    const std::int64_t start = static_cast<std::int64_t>(g.K.jc[dof[i]]);
    for (std::int32_t j = 0; j < n; ++j) {
      const std::int64_t entry = j + static_cast<std::int64_t>(i) * n;
      if (skipped_pair(dof[j], dof[i], g.lower)) {
        offset[entry] = offset_skipped;
        continue;
      }
      values[entry] = K[g.map.data[entry] - 1];
      if (position[j] == position_missing) {
        offset[entry] = offset_missing;
        missing = missing || values[entry] != 0;
      } else {
        offset[entry] = static_cast<std::int32_t>(position[j] - start);
      }
    }
  }
  c.slots.missing[s] = missing;
}

// Returns true when the host's walk may stop the call at this element or must form it again.
bool form_slot(Run& r, ThreadWork& t, const Chunk& c, std::int64_t s) {
  const std::int64_t e = c.first + s;
  double* K = t.matrix.data();
  std::fill(K, K + r.layout.values, 0.0);
  RhsLog& log = c.slots.logs[s];
  log.count = 0;
  const ElementWork w{&t.constants, t.coords.data(), t.law.data(), t.gather.data(),
                      r.adds_rhs ? RhsTarget(&log) : RhsTarget()};
  try {
    form_element(r.g, r.plan, r.pass, e, w, K);
  } catch (...) {
    if (t.error_element < 0 || e < t.error_element) {
      t.error = std::current_exception();
      t.error_element = e;
    }
    return true;
  }
  if (r.g.energy) {
    for (std::int64_t k = 0; k < r.g.u.cols; ++k)
      c.slots.energies[s * r.g.u.cols + k] = element_energy_of(r.g, e, k, K, t.gather.data());
  } else {
    place_slot(r, t, c, s, K);
  }
  return log.overflowed() || (!r.g.energy && c.slots.missing[s]);
}

// Forms slots of one thread's part of the chunk until none is left, taking consecutive slots at
// a time: many at first (neighbours share nodes, whose columns of K and coordinates are then in
// the thread's cache), fewer towards the end, so that the threads finish together.
void form_part(Run& r, ThreadWork& t, const Chunk& c, int part) {
  std::atomic<std::int64_t>& next = c.parts[part].next;
  const std::int64_t begin = part * r.layout.part;
  const std::int64_t end = std::min(begin + r.layout.part, c.count);
  std::int64_t s0 = begin + next.load(std::memory_order_relaxed);
  for (;;) {
    if (s0 >= end) return;
    const std::int64_t grab = std::clamp<std::int64_t>((end - s0) / 2, 1, r.layout.grab);
    std::int64_t taken = s0 - begin;
    if (!next.compare_exchange_weak(taken, taken + grab, std::memory_order_relaxed)) {
      s0 = begin + taken;
      continue;
    }
    bool trouble = false;
    for (std::int64_t s = s0; s < std::min(s0 + grab, end); ++s)
      trouble = form_slot(r, t, c, s) || trouble;
    if (trouble) c.state.trouble.store(true, std::memory_order_relaxed);
    s0 = begin + next.load(std::memory_order_relaxed);
  }
}

// Each thread forms its own part of the chunk first, then helps with the others' parts. The
// columns a thread adds into are mostly those of its own part's elements, whose slots it then
// reads back from its own cache rather than from another core's.
void form_chunk(Run& r, ThreadWork& t, int thread, const Chunk& c) {
  for (int k = 0; k < r.layout.threads; ++k) form_part(r, t, c, (thread + k) % r.layout.threads);
}

// The owners of chunk k's columns: the part that holds the first element adding into a
// column (the slots are visited from the last, so that the first one's part is written last).
// Runs on the host's thread, into the map that no thread reads before chunk k is added.
void assign_owners(Run& r, std::int64_t k) {
  if (r.g.energy) return;
  const Chunk c = r.chunk(k);
  std::uint16_t* owner = r.owner[k % 2].data();
  for (std::int64_t s = c.count - 1; s >= 0; --s) {
    const std::uint16_t part = static_cast<std::uint16_t>(s / r.layout.part);
    const std::int32_t* dof = r.g.dof_table.column(c.first + s);
    for (std::int32_t i = 0; i < r.g.n; ++i)
      if (dof[i] >= 0) owner[dof[i]] = part;
  }
}

// Adds the values of the columns that part `part` owns, element by element up to the stop. No
// element before the part adds into them: they are first added into by one of its elements.
void add_part(Run& r, int part, const Chunk& c) {
  const GroupArrays& g = r.g;
  const std::int32_t n = g.n;
  const std::int64_t slots = r.stop ? r.stop_slot + 1 : c.count;
  for (std::int64_t s = part * r.layout.part; s < slots; ++s) {
    const std::int64_t end = r.stop && s == r.stop_slot ? r.stop_entry : r.layout.pairs;
    const std::int32_t* dof = g.dof_table.column(c.first + s);
    const double* values = r.slot_values(c, s);
    const std::int32_t* offset = r.slot_offsets(c, s);
    for (std::int32_t i = 0; i < n; ++i) {
      if (dof[i] < 0 || c.owner[dof[i]] != part) continue;
      const std::int64_t column = static_cast<std::int64_t>(i) * n;
      const std::int64_t rows = std::min<std::int64_t>(n, end - column);
      double* k = g.K.pr + g.K.jc[dof[i]];
      for (std::int64_t j = 0; j < rows; ++j)
        if (offset[column + j] >= 0) k[offset[column + j]] += values[column + j];
    }
  }
}

// Each thread adds the columns of its own part, then those of any part no thread has taken yet
// (that of a thread still walking the chunk, or one the system has not run for a while).
void add_values(Run& r, int thread, const Chunk& c) {
  for (int k = 0; k < r.layout.threads; ++k) {
    const int part = (thread + k) % r.layout.threads;
    if (!c.parts[part].taken.exchange(true, std::memory_order_relaxed)) add_part(r, part, c);
  }
}

void stop_at(Run& r, std::int64_t slot, std::int64_t element, std::int64_t entry,
             std::exception_ptr failure) {
  r.stop = true;
  r.stop_slot = slot;
  r.stop_element = element;
  r.stop_entry = entry;
  r.failure = failure;
}

// The element's entries with no place in K, in asm_element's order: recorded by the sink, or
// the first one with a value stops the call. Returns false when it stopped.
bool sink_missing(Run& r, const Chunk& c, std::int64_t s) {
  const GroupArrays& g = r.g;
  const std::int32_t n = g.n;
  const std::int64_t e = c.first + s;
  const std::int32_t* dof = g.dof_table.column(e);
  const double* values = r.slot_values(c, s);
  const std::int32_t* offset = r.slot_offsets(c, s);
  for (std::int32_t i = 0; i < n; ++i) {
    if (dof[i] < 0) continue;
    for (std::int32_t j = 0; j < n; ++j) {
      const std::int64_t entry = j + static_cast<std::int64_t>(i) * n;
      if (offset[entry] != offset_missing) continue;
      try {
        missing_entry(g.missing, g.map.data[entry], dof[j], dof[i], values[entry]);
      } catch (...) {
        // Without a recorder asm_element finds every position before adding, so a refused
        // element adds nothing; a recorder that fails leaves the additions made before it.
        stop_at(r, s, e, g.missing.record ? entry : 0, std::current_exception());
        return false;
      }
    }
  }
  return true;
}

std::exception_ptr element_error(const Run& r, std::int64_t e) {
  for (const auto& t : r.work)
    if (t->error_element == e) return t->error;
  return nullptr;
}

// Forms an element again on the host's thread with its right-hand sides added directly: for a
// log too short for what the element added (it gives the same element matrix).
void form_directly(Run& r, const Chunk& c, std::int64_t s) {
  ThreadWork& t = *r.work[0];
  double* K = t.matrix.data();
  std::fill(K, K + r.layout.values, 0.0);
  const ElementWork w{&t.constants, t.coords.data(), t.law.data(), t.gather.data(),
                      RhsTarget(r.rhs_column())};
  form_element(r.g, r.plan, r.pass, c.first + s, w, K);
  if (!r.g.energy) place_slot(r, t, c, s, K);
}

// The host's walk through the chunk, in element order. Without trouble in the chunk it cannot
// stop the call and runs while the other threads form the next chunk, so it then reads nothing
// they write.
void walk_chunk(Run& r, const Chunk& c, bool trouble) {
  GroupArrays& g = r.g;
  for (std::int64_t s = 0; s < c.count; ++s) {
    const std::int64_t e = c.first + s;
    g.point.data[point_kind + e * g.point.rows] = g.point.data[point_kind];
    if (std::exception_ptr error = trouble ? element_error(r, e) : nullptr) {
      stop_at(r, s, e, 0, error);
      return;
    }
    const RhsLog& log = c.slots.logs[s];
    if (r.adds_rhs && log.overflowed())
      form_directly(r, c, s);
    else if (r.adds_rhs)
      replay(log, r.rhs_column());
    if (g.energy) {
      const std::int64_t row = g.cegi.data[e - g.first_element] - 1;
      for (std::int64_t k = 0; k < g.u.cols; ++k)
        g.ener.data[row + k * g.ener.rows] = c.slots.energies[s * g.u.cols + k];
      continue;
    }
    if (trouble && c.slots.missing[s] && !sink_missing(r, c, s)) return;
  }
}

// Chunk k is formed while chunk k-1 is added: after the barrier that ends the forming of chunk
// k, the host's thread walks it (the others waiting only when the walk may stop the call), each
// thread adds its columns of chunk k, then forms slots of chunk k+1.
void run_thread(Run& r, int thread) {
  ThreadWork& t = *r.work[static_cast<std::size_t>(thread)];
  const std::int64_t chunks = r.chunk_count();
  if (thread == 0) assign_owners(r, 0);
  form_chunk(r, t, thread, r.chunk(0));
  r.barrier.wait();
  for (std::int64_t k = 0; k < chunks; ++k) {
    const Chunk c = r.chunk(k);
    const bool trouble = c.state.trouble.load(std::memory_order_relaxed);
    if (trouble) {
      if (thread == 0) walk_chunk(r, c, true);
      r.barrier.wait();
    } else if (thread == 0) {
      walk_chunk(r, c, false);
    }
    if (thread == 0 && !r.stop && k + 1 < chunks) assign_owners(r, k + 1);
    if (!r.g.energy) add_values(r, thread, c);
    if (r.stop) return;
    if (k + 1 < chunks) form_chunk(r, t, thread, r.chunk(k + 1));
    r.barrier.wait();
  }
}

// Starts threads 1 .. threads-1 with every signal blocked (signals stay with the host's
// thread); false when one of them could not be started (those started then end at once).
bool start_threads(Run& r, std::vector<std::thread>& pool) {
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  bool started = true;
  try {
    for (int t = 1; t < r.layout.threads; ++t)
      pool.emplace_back([&r, t] {
        if (r.gate.wait()) run_thread(r, t);
      });
  } catch (...) {
    started = false;
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  r.gate.open(started);
  return started;
}

} // namespace

int assembly_threads(const GroupArrays& g, const GroupPlan& plan) {
  return layout_of(g, plan).threads;
}

bool run_group_parallel(GroupArrays& g, const GroupPlan& plan, double* work_matrix) {
  const Layout layout = layout_of(g, plan);
  if (layout.threads < 2) return false;
  ChunkBuffers even(g, layout), odd(g, layout);
  std::vector<std::unique_ptr<ThreadWork>> work;
  for (int t = 0; t < layout.threads; ++t)
    work.push_back(std::make_unique<ThreadWork>(g, plan, layout));
  Run r(g, plan, layout, even, odd, work);
  std::vector<std::thread> pool;
  pool.reserve(static_cast<std::size_t>(layout.threads - 1));
  const bool started = start_threads(r, pool);
  if (started) run_thread(r, 0);
  for (std::thread& t : pool) t.join();
  if (!started) return false;

  // NDN, jdet, bas, J and CondenseMat end as one thread leaves them: the values of the last
  // element formed, which is formed again here.
  const std::int64_t last = r.stop ? r.stop_element : g.first_element + g.element_count - 1;
  ThreadWork& t = *work[0];
  const ElementWork w{&g.constants, t.coords.data(), t.law.data(), t.gather.data(), RhsTarget()};
  form_element(g, plan, r.pass, last, w, work_matrix);
  std::fill(work_matrix, work_matrix + layout.values, 0.0);
  if (r.failure) std::rethrow_exception(r.failure);
  return true;
}

} // namespace integration
} // namespace velmat
