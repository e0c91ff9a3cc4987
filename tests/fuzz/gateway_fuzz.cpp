// Fuzz target: any bytes, decoded (gateway_input.h) into a call of the velmat, trivex or stepra
// gateway with up to ten arguments of any kind, run through the host layer. An exception leaving
// the gateway, host memory left behind by the call, or a registry still holding memory or the
// module lock once it has been released is a finding; the sanitizers catch the rest.
#include "gateway_input.h"

#include "mexhost/harness.h"
#include "stepra/gateway.h"
#include "trivex/gateway.h"
#include "velmat/gateway/gateway.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace in = gateway_input;
using mexhost::ArrayPtr;

// Turns a byte string into one gateway call and checks the host's block and lock counters around
// it. The first four bytes choose the module, the output count, the argument count and the
// registry setup; the rest are consumed in order by the recursive argument decoders. Decoded
// arrays are owned by one vector while a second holds the plain pointers passed to the gateway.
// The order is fixed: decode, optionally arm the registry, call, destroy the arrays, release the
// registry, then compare the counters.
class Reader {
public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  // Past the end it yields 0 instead of failing, so a truncated input still decodes to a complete
  // call, and the same bytes give the same call each time.
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  void bytes(void* out, std::size_t n) {
    auto* p = static_cast<std::uint8_t*>(out);
    for (std::size_t k = 0; k < n; ++k) p[k] = byte();
  }

private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Converting a double outside the target's range is undefined in C++, so values are clamped first.
// For uint8, 300 becomes 255, -5 becomes 0 and NaN becomes 0.
template <class T> T saturate(double v) {
  if (std::isnan(v)) return T(0);
  if (v <= static_cast<double>(std::numeric_limits<T>::lowest()))
    return std::numeric_limits<T>::lowest();
  // The test must include equality: the largest int64 rounds up to 2^63 as a double, and casting
  // that value would already overflow.
  if (v >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(v);
}

// Stores palette value v as element k of a numeric block of class cls.
void store(void* block, std::size_t k, mxClassID cls, double v) {
  switch (cls) {
  case mxDOUBLE_CLASS:
    static_cast<double*>(block)[k] = v;
    break;
  case mxSINGLE_CLASS:
    static_cast<float*>(block)[k] = static_cast<float>(v);
    break;
  case mxINT8_CLASS:
    static_cast<std::int8_t*>(block)[k] = saturate<std::int8_t>(v);
    break;
  case mxUINT8_CLASS:
  case mxCHAR_CLASS:
    static_cast<std::uint8_t*>(block)[k] = saturate<std::uint8_t>(v);
    break;
  case mxLOGICAL_CLASS:
    // Stores exactly 0 or 1, the values a bool may hold; NaN compares unequal to 0 and so becomes
    // 1.
    static_cast<std::uint8_t*>(block)[k] = v != 0;
    break;
  case mxINT16_CLASS:
    static_cast<std::int16_t*>(block)[k] = saturate<std::int16_t>(v);
    break;
  case mxUINT16_CLASS:
    static_cast<std::uint16_t*>(block)[k] = saturate<std::uint16_t>(v);
    break;
  case mxINT32_CLASS:
    static_cast<std::int32_t*>(block)[k] = saturate<std::int32_t>(v);
    break;
  case mxUINT32_CLASS:
    static_cast<std::uint32_t*>(block)[k] = saturate<std::uint32_t>(v);
    break;
  case mxINT64_CLASS:
    static_cast<std::int64_t*>(block)[k] = saturate<std::int64_t>(v);
    break;
  case mxUINT64_CLASS:
    static_cast<std::uint64_t*>(block)[k] = saturate<std::uint64_t>(v);
    break;
  // Classes without numeric elements leave the block as it was.
  default:
    break;
  }
}

// `width` is the byte size of one element of the block.
void fill_values(Reader& r, void* block, std::int64_t count, mxClassID cls, std::size_t width,
                 std::uint8_t mode) {
  const std::size_t n = static_cast<std::size_t>(count);
  // The mode sets how much input is used. For 100 doubles, palette mode takes 100 bytes, raw mode
  // 800 and the default a single byte.
  switch (mode % in::mode_count) {
  case in::palette_bytes:
    for (std::size_t k = 0; k < n; ++k) store(block, k, cls, in::palette_value(r.byte()));
    break;
  case in::raw_bytes:
    // Raw bytes reach bit patterns outside the palette, such as arbitrary NaNs and denormals in
    // floating-point blocks.
    r.bytes(block, n * width);
    break;
  default: {
    const double v = in::palette_value(r.byte());
    for (std::size_t k = 0; k < n; ++k) store(block, k, cls, v);
  }
  }
}

void dimensions(Reader& r, mwSize& m, mwSize& n) {
  m = r.byte();
  n = r.byte();
  // Cutting n keeps the product within the limit. The division cannot meet m = 0, because then the
  // product is 0 and the condition is false.
  if (m * n > in::max_elements) n = in::max_elements / m;
}

ArrayPtr decode_dense(Reader& r) {
  const mxClassID cls = in::classes[r.byte() % in::class_count];
  mwSize m, n;
  dimensions(r, m, n);
  ArrayPtr a = mexhost::make_numeric(m, n, cls);
  // The mode byte is read while the arguments are evaluated, before fill_values takes the element
  // bytes from the same reader.
  fill_values(r, mxGetData(a.get()), m * n, cls, mxGetElementSize(a.get()), r.byte());
  return a;
}

ArrayPtr decode_complex(Reader& r) {
  mwSize m, n;
  dimensions(r, m, n);
  ArrayPtr a = mexhost::make_complex(m, n, {}, {});
  // One mode byte serves both parts, though each part then reads its own values.
  const std::uint8_t mode = r.byte();
  fill_values(r, mxGetPr(a.get()), m * n, mxDOUBLE_CLASS, sizeof(double), mode);
  fill_values(r, mxGetPi(a.get()), m * n, mxDOUBLE_CLASS, sizeof(double), mode);
  return a;
}

ArrayPtr decode_sparse(Reader& r) {
  // The declarators are evaluated left to right, so the bytes are m, n and spare in that order.
  // Dimensions run from 0 to 47 and spare from 0 to 7.
  const mwSize m = r.byte() % 48, n = r.byte() % 48, spare = r.byte() % 8;
  std::vector<mwIndex> jc{0}, ir;
  std::vector<double> pr;
  for (mwSize c = 0; c < n; ++c) {
    // Taking the remainder by m + 1 allows a full column and avoids dividing by zero when m is 0.
    // The count is then 0, so the `% m` below is not reached either.
    mwSize count = r.byte() % (m + 1);
    // Limits the total over all columns; once it is used up, the remaining columns are empty but
    // still get their jc entry.
    count = std::min<mwSize>(count, in::max_sparse_stored - static_cast<mwSize>(ir.size()));
    // Row indices are neither sorted nor made unique, so a column may hold them out of order or
    // repeated.
    for (mwSize k = 0; k < count; ++k) ir.push_back(r.byte() % m);
    for (mwSize k = 0; k < count; ++k) pr.push_back(in::palette_value(r.byte()));
    jc.push_back(static_cast<mwIndex>(ir.size()));
  }
  // The spare slots make the capacity larger than the stored count, which exposes code that
  // confuses the two.
  return mexhost::make_sparse(m, n, jc, ir, pr, static_cast<mwSize>(ir.size()) + spare);
}

// Declared ahead because structs and cells decode their members through it, one level deeper.
ArrayPtr decode_argument(Reader& r, int module, int depth,
                         const std::vector<const mxArray*>* earlier, const mxArray** same);

ArrayPtr decode_struct(Reader& r, int module, int depth) {
  std::vector<std::pair<std::string, ArrayPtr>> fields;
  const int count = r.byte() % (in::max_fields + 1);
  for (int f = 0; f < count; ++f) {
    const std::string field = in::field_names[r.byte() % in::field_name_count];
    // Decoded even when the name turns out to be a repeat, so its bytes are consumed either way.
    // The first value of a name is kept and later ones are dropped.
    ArrayPtr value = decode_argument(r, module, depth + 1, nullptr, nullptr);
    const bool repeated =
        std::any_of(fields.begin(), fields.end(), [&](const auto& p) { return p.first == field; });
    if (!repeated) fields.emplace_back(field, std::move(value));
  }
  return mexhost::make_struct(std::move(fields));
}

ArrayPtr decode_cell(Reader& r, int module, int depth) {
  // Each dimension is 0 to 2, so a cell has at most four members and may have none.
  const mwSize m = r.byte() % 3, n = r.byte() % 3;
  std::vector<ArrayPtr> cells;
  for (mwSize k = 0; k < m * n; ++k)
    cells.push_back(decode_argument(r, module, depth + 1, nullptr, nullptr));
  return mexhost::make_cell(m, n, std::move(cells));
}

// Decodes one argument. A "same" tag at the top level (where `earlier` lists the inputs decoded
// so far) sets *same to one of them and returns null; inside a struct or cell, and past the nesting
// depth, containers and "same" decode as an empty double.
ArrayPtr decode_argument(Reader& r, int module, int depth,
                         const std::vector<const mxArray*>* earlier, const mxArray** same) {
  const std::uint8_t tag = r.byte() % in::tag_count;
  switch (tag) {
  case in::name: {
    std::size_t count;
    // names_of sets count, which the next line uses as its divisor, so the two statements cannot
    // be swapped.
    const char* const* names = in::names_of(module, count);
    return mexhost::make_string(names[r.byte() % count]);
  }
  case in::text: {
    std::string s(r.byte() % in::max_text, ' ');
    // Characters may take any byte value, including zero, so the text can contain an embedded
    // terminator.
    for (char& c : s) c = static_cast<char>(r.byte());
    return mexhost::make_string(s);
  }
  case in::dense:
    return decode_dense(r);
  case in::complex:
    return decode_complex(r);
  case in::sparse:
    return decode_sparse(r);
  case in::structure:
    if (depth < in::max_depth) return decode_struct(r, module, depth);
    break;
  case in::cell:
    if (depth < in::max_depth) return decode_cell(r, module, depth);
    break;
  case in::same:
    // Checks both for a nested call, which passes null, and for the first argument, when the list
    // is empty and the remainder would divide by zero.
    if (earlier && !earlier->empty()) {
      *same = (*earlier)[r.byte() % earlier->size()];
      // The caller passes the same pointer a second time, so a gateway that writes in place sees
      // two of its inputs change together.
      return nullptr;
    }
    break;
  default:
    break;
  }
  // Reached by the cases that break out of the switch, so each argument tag still produces an
  // argument.
  return mexhost::make_double(0, 0);
}

struct Module {
  mexhost::MexFunction gateway;
  const char* name;
};

// The order matters: the index that picks an entry here is also passed to names_of to choose the
// command names.
const Module modules[in::module_count] = {
    {velmat::gateway, "velmat"}, {trivex::gateway, "trivex"}, {stepra::gateway, "stepra"}};

// Aborting makes the fuzzer treat the input as a crash and keep it.
[[noreturn]] void finding(const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
  std::abort();
}

// One line per input: class, size and the first values.
void describe(const mxArray* a) {
  std::fprintf(stderr, "  %s%s %lldx%lld:", mxGetClassName(a), mxIsSparse(a) ? " sparse" : "",
               static_cast<long long>(mxGetM(a)), static_cast<long long>(mxGetN(a)));
  // For a sparse array the value block holds only the stored entries, so the count comes from the
  // last column offset. Using rows times columns could read beyond it.
  const mwSize n =
      std::min<mwSize>(mxIsSparse(a) ? mxGetJc(a)[mxGetN(a)] : mxGetNumberOfElements(a), 12);
  if (mxIsChar(a))
    std::fprintf(stderr, " '%s'", mexhost::text(a).c_str());
  else if (mxIsInt32(a))
    for (mwSize k = 0; k < n; ++k)
      std::fprintf(stderr, " %d", static_cast<const std::int32_t*>(mxGetData(a))[k]);
  else if (mxIsDouble(a))
    for (mwSize k = 0; k < n; ++k) std::fprintf(stderr, " %g", mxGetPr(a)[k]);
  std::fprintf(stderr, "\n");
}

void run_call(mexhost::MexFunction gateway, int nlhs, const std::vector<const mxArray*>& inputs,
              const char* name) {
  // GATEWAY_FUZZ_TRACE=1 prints each call and how it ended, to check what the seeds reach.
  const bool trace = std::getenv("GATEWAY_FUZZ_TRACE") != nullptr;
  // Printed before the call, so the arguments are still visible if the call crashes.
  if (trace)
    for (const mxArray* a : inputs) describe(a);
  mexhost::CallResult r = mexhost::call(gateway, nlhs, inputs, name);
  if (trace)
    std::fprintf(stderr, "%s(%zu inputs): %s %s\n", name, inputs.size(),
                 r.failed ? "failed:" : "ok", r.error.c_str());
  // An error the gateway reports in the normal way sets only `failed` and is an accepted outcome
  // for a malformed call.
  if (r.escaped) finding("exception left the gateway", r.error);
  if (mexhost::call_blocks() != 0)
    finding("call-scoped blocks left after the call", std::to_string(mexhost::call_blocks()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Taken before anything is decoded, so blocks that already existed are not counted against this
  // input.
  const std::size_t blocks = mexhost::live_blocks();
  {
    Reader r(data, size);
    const int module = r.byte() % in::module_count;
    const int nlhs = r.byte() % 4;
    const std::size_t count = r.byte() % (in::max_arguments + 1);
    const std::uint8_t registry = r.byte();
    std::vector<ArrayPtr> arrays;
    std::vector<const mxArray*> inputs;
    for (std::size_t k = 0; k < count; ++k) {
      const mxArray* same = nullptr;
      ArrayPtr a = decode_argument(r, module, 0, &inputs, &same);
      // The pointer must be taken before the move on the next line empties `a`. The arrays
      // themselves stay in place when the owning vector grows.
      inputs.push_back(a ? a.get() : same);
      if (a) arrays.push_back(std::move(a));
    }
    // Runs after decoding and before the tested call, so that call meets a registry already set
    // up.
    if (registry & in::arm_registry) {
      ArrayPtr init = mexhost::make_string("initmissing");
      // The two fields come from one byte: 45 gives mode 45 & 3 = 1 and capacity 45 >> 3 = 5. Mode
      // ranges over 0..3 and capacity over 0..31.
      ArrayPtr mode = mexhost::make_scalar(registry & 3),
               capacity = mexhost::make_scalar(registry >> 3);
      run_call(velmat::gateway, 0, {init.get(), mode.get(), capacity.get()}, "velmat");
    }
    run_call(modules[module].gateway, nlhs, inputs, modules[module].name);
  }

  // Release the missing-entry registry and return it to mode 0, so that no state carries over
  // to the next input; afterwards it must hold no memory and no lock.
  {
    ArrayPtr init = mexhost::make_string("initmissing"), get = mexhost::make_string("getmissing");
    ArrayPtr zero = mexhost::make_scalar(0);
    run_call(velmat::gateway, 0, {init.get(), zero.get(), zero.get()}, "velmat");
    run_call(velmat::gateway, 1, {get.get()}, "velmat");
  }
  // Checked after the block above has closed, since its argument arrays must be gone before the
  // counters are read.
  if (mexhost::persistent_blocks() != 0)
    finding("persistent blocks left after getmissing",
            std::to_string(mexhost::persistent_blocks()));
  if (mexhost::lock_count() != 0)
    finding("module still locked after getmissing", std::to_string(mexhost::lock_count()));
  // Compared with the starting count, so a block lost anywhere in the decoding or the calls shows
  // up here even if the narrower checks passed.
  if (mexhost::live_blocks() != blocks)
    finding("host blocks left behind", std::to_string(mexhost::live_blocks() - blocks));
  return 0;
}
