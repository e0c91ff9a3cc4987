// Implementation of the host layer: arrays, call-scoped and persistent memory, errors, printing.
#include "mexhost/harness.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <set>
#include <thread>
#include <unordered_map>

namespace {

// Emulates the host's C interface in ordinary C++ so that a module's gateway can run, and be
// checked, without the real program. Blocks that modules or array storage take from the host are
// entered in one table with an owner, and the owner decides who frees them: the end of the call,
// an explicit mxFree, or the array that holds them. mxhost's call() marks a call as running,
// invokes the gateway, turns the exception thrown by the error functions into a result, takes the
// outputs out of the call's list and only then cleans up. That state is a single object reached
// through host(), so calls are meant to run one after another, not nested.
enum class Owner { Call, Persistent, Array };

struct Block {
  // The size asked for, which may be 0 although one byte was really allocated; mxRealloc needs it
  // to know how much to copy.
  std::size_t bytes;
  Owner owner;
};

// Thrown by the error function; deliberately not a std::exception, like a host's own unwinding.
struct HostError {
  // Stays empty when the error came through mexErrMsgTxt, which has no identifier to give.
  std::string id;
  std::string message;
};

// State shared by the host functions and the harness. call() resets the counters and texts that
// describe a single call, while the block table, the lock count and the error hook carry over from
// one call to the next.
struct HostState {
  std::unordered_map<void*, Block> blocks;
  std::set<mxArray*> call_arrays;     // top-level arrays created during the running call
  // May hold stale or repeated addresses, since freeing or adopting a block does not remove it
  // here; end_call_cleanup looks each one up in the table again before freeing.
  std::vector<void*> call_candidates; // blocks that were call-scoped at some point of the call
  bool in_call = false;
  // Restarted at 0 by call(), so that the position given to fail_allocation counts from the start
  // of that call.
  long allocations = 0;
  long fail_at = 0;
  int locks = 0;
  std::string printed;
  std::vector<std::string> warnings;
  const char* function_name = "mexhost";
  void (*error_hook)() = nullptr;
  std::thread::id call_thread; // the thread running the call
  // Atomic because the threads that increment it are by definition not the one running the call,
  // and several may do so at once.
  std::atomic<long> foreign_calls{0};
};

// Every function that touches the host's state comes through here, so that a call made during
// a call from a thread other than the one running it is counted.
HostState& host() {
  static HostState state;
  if (state.in_call && std::this_thread::get_id() != state.call_thread) ++state.foreign_calls;
  return state;
}

// Source of the module's memory and of array storage. The block comes back cleared, and failure is
// thrown as std::bad_alloc, so callers never see null. With fail_at = 3, the first two requests of
// a call succeed and the third throws before anything is allocated or recorded.
void* take_block(std::size_t bytes, Owner owner) {
  HostState& h = host();
  ++h.allocations;
  if (h.in_call && h.fail_at > 0 && h.allocations == h.fail_at) throw std::bad_alloc();
  // A request for 0 bytes still takes one, so that an empty array gets a non-null address of its
  // own to serve as key in the table.
  void* p = std::calloc(bytes == 0 ? 1 : bytes, 1);
  if (!p) throw std::bad_alloc();
  h.blocks[p] = Block{bytes, owner};
  if (owner == Owner::Call) h.call_candidates.push_back(p);
  return p;
}

// Frees a block that an array owned; blocks already freed by the module are skipped.
void release_array_block(void* p) {
  // Storage slots that were never filled, such as the imaginary part of a real array, arrive here
  // as null.
  if (!p) return;
  auto it = host().blocks.find(p);
  if (it == host().blocks.end() || it->second.owner != Owner::Array) return;
  host().blocks.erase(it);
  std::free(p);
}

// A block replaced by mxSet*: kept until the end of the call (the module may still use it).
void retire_block(void* p) {
  if (!p) return;
  auto it = host().blocks.find(p);
  if (it == host().blocks.end() || it->second.owner != Owner::Array) return;
  if (host().in_call) {
    // Handing the block to the call and listing it as a candidate is what gets it freed later: its
    // array no longer points to it, so ~Storage would not reach it.
    it->second.owner = Owner::Call;
    host().call_candidates.push_back(p);
  } else {
    host().blocks.erase(it);
    std::free(p);
  }
}

// Memory handed to an array by mxSet*: from then on the array owns it.
void adopt_block(void* p) {
  if (!p) return;
  auto it = host().blocks.find(p);
  if (it != host().blocks.end()) it->second.owner = Owner::Array;
}

// Installs `block` in an array's storage slot: the array owns it from then on, and the block it
// replaces is retired.
template <class T> void replace_block(T*& slot, T* block) {
  // Setting the pointer that is already installed must not retire it: outside a call, that would
  // free the very block the array goes on using.
  if (slot != block) retire_block(slot);
  adopt_block(block);
  slot = block;
}

// The data blocks of an array, held through a shared_ptr by each header made with share(). They
// are released when the last such header is deleted, so destroying one variable leaves the data of
// the others intact.
struct Storage {
  void* re = nullptr;
  void* im = nullptr;
  mwIndex* ir = nullptr;
  mwIndex* jc = nullptr;
  ~Storage() {
    release_array_block(re);
    release_array_block(im);
    release_array_block(ir);
    release_array_block(jc);
  }
};

// Bytes per element, used to size dense storage. Characters take one byte here, which the string
// functions rely on when they copy element counts as byte counts. An unlisted class gives 0.
std::size_t class_size(mxClassID c) {
  switch (c) {
  case mxDOUBLE_CLASS:
  case mxINT64_CLASS:
  case mxUINT64_CLASS:
    return 8;
  case mxSINGLE_CLASS:
  case mxINT32_CLASS:
  case mxUINT32_CLASS:
    return 4;
  case mxINT16_CLASS:
  case mxUINT16_CLASS:
    return 2;
  case mxINT8_CLASS:
  case mxUINT8_CLASS:
  case mxLOGICAL_CLASS:
  case mxCHAR_CLASS:
    return 1;
  case mxCELL_CLASS:
  case mxSTRUCT_CLASS:
    return sizeof(mxArray*);
  default:
    return 0;
  }
}

const char* class_name(mxClassID c) {
  switch (c) {
  case mxCELL_CLASS:
    return "cell";
  case mxSTRUCT_CLASS:
    return "struct";
  case mxLOGICAL_CLASS:
    return "logical";
  case mxCHAR_CLASS:
    return "char";
  case mxDOUBLE_CLASS:
    return "double";
  case mxSINGLE_CLASS:
    return "single";
  case mxINT8_CLASS:
    return "int8";
  case mxUINT8_CLASS:
    return "uint8";
  case mxINT16_CLASS:
    return "int16";
  case mxUINT16_CLASS:
    return "uint16";
  case mxINT32_CLASS:
    return "int32";
  case mxUINT32_CLASS:
    return "uint32";
  case mxINT64_CLASS:
    return "int64";
  case mxUINT64_CLASS:
    return "uint64";
  case mxFUNCTION_CLASS:
    return "function_handle";
  default:
    return "unknown";
  }
}

} // namespace

struct mxArray_tag {
  mxClassID cls = mxUNKNOWN_CLASS;
  bool complex = false;
  bool sparse = false;
  // Holds at least two entries, which mxGetM and mxSetM rely on when they use dims[0] unchecked.
  std::vector<mwSize> dims{0, 0};
  // Capacity of ir and pr, meaningful for sparse arrays only; the number of entries in use is the
  // last value of jc.
  mwSize nzmax = 0;
  std::shared_ptr<Storage> store = std::make_shared<Storage>();
  std::vector<std::string> fields; // struct field names
  // Plain owning pointers: deleting the header does not free them, so an array with children has
  // to go through mxDestroyArray. Null marks an element not yet set.
  std::vector<mxArray*> children;  // struct: element-major, nfields per element; cell: one each
  bool owned_by_parent = false;
};

namespace {

// Product of the dimensions, so a single zero dimension makes the array empty; 2-by-3-by-4 gives
// 24.
mwSize element_count(const mxArray* a) {
  mwSize n = 1;
  for (mwSize d : a->dims) n *= d;
  return n;
}

// Makes a header without data. During a call it is listed in call_arrays, and is destroyed at the
// end of the call unless it is returned, put into a container or made persistent first.
mxArray* new_array(mxClassID cls, const std::vector<mwSize>& dims) {
  mxArray* a = new mxArray_tag;
  a->cls = cls;
  a->dims = dims;
  while (a->dims.size() < 2) a->dims.push_back(1);
  if (host().in_call) host().call_arrays.insert(a);
  return a;
}

mxArray* new_dense(mxClassID cls, const std::vector<mwSize>& dims, bool complex) {
  mxArray* a = new_array(cls, dims);
  std::size_t bytes = static_cast<std::size_t>(element_count(a)) * class_size(cls);
  try {
    a->store->re = take_block(bytes, Owner::Array);
    if (complex) a->store->im = take_block(bytes, Owner::Array);
  } catch (...) {
    // Deletes the half-built array: ~Storage frees the real part if only the imaginary part
    // failed, and the header leaves call_arrays, so that the cleanup does not meet a dangling
    // pointer.
    mxDestroyArray(a);
    throw;
  }
  a->complex = complex;
  return a;
}

// Cells and structs keep their elements in children and take no storage block, so their data
// pointer stays null. A cell has one slot per element, a struct one per field and element.
mxArray* new_container(mxClassID cls, mwSize ndim, const mwSize* dims, std::size_t per_element) {
  std::vector<mwSize> d(dims, dims + ndim);
  mxArray* a = new_array(cls, d);
  a->children.assign(static_cast<std::size_t>(element_count(a)) * per_element, nullptr);
  return a;
}

// Puts value into a slot of a container and makes the container its owner. Putting in the array
// that is already there leaves it alive.
void adopt_child(mxArray* parent, mxArray*& slot, mxArray* value) {
  (void)parent;
  if (slot && slot != value) {
    // The host does not free a replaced element; it is released with the call.
    slot->owned_by_parent = false;
    // Back on the call's list, the replaced element stays readable for the module until the call
    // ends; between calls there is no such end to wait for, so it is destroyed at once.
    if (host().in_call)
      host().call_arrays.insert(slot);
    else
      mxDestroyArray(slot);
  }
  slot = value;
  if (value) {
    // The container now destroys the child. Left on the call's list as well, it would be destroyed
    // a second time by end_call_cleanup.
    host().call_arrays.erase(value);
    value->owned_by_parent = true;
  }
}

// Formats in two passes: the first only measures, the second writes. The measuring pass uses a
// copy because vsnprintf consumes its va_list. An empty result and a formatting error both give an
// empty string.
std::string format_text(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n <= 0) return std::string();
  // One character more than the text, because vsnprintf also writes a terminating zero; the resize
  // below drops it again.
  std::string s(static_cast<std::size_t>(n) + 1, '\0');
  std::vsnprintf(&s[0], s.size(), format, args);
  s.resize(static_cast<std::size_t>(n));
  return s;
}

// Releases what the module left behind, after a normal return and after an error alike. Outputs
// that are to survive must have been taken out of call_arrays before this runs.
void end_call_cleanup() {
  HostState& h = host();
  std::set<mxArray*> arrays;
  // The set is moved out first because mxDestroyArray erases from call_arrays, which would disturb
  // a loop running over that same set.
  arrays.swap(h.call_arrays);
  h.in_call = false;
  for (mxArray* a : arrays) mxDestroyArray(a);
  // Only the blocks that were call-scoped are visited, so ending a call costs nothing for the
  // arrays that live on between calls.
  std::vector<void*> candidates;
  candidates.swap(h.call_candidates);
  for (void* p : candidates) {
    auto it = h.blocks.find(p);
    // Both tests are needed. A block taken in the call, installed into an array and then replaced
    // is listed twice: the first visit frees it, the second no longer finds it. One that was made
    // persistent or still belongs to an array is found, but with another owner, and is kept.
    if (it != h.blocks.end() && it->second.owner == Owner::Call) {
      std::free(p);
      h.blocks.erase(it);
    }
  }
}

} // namespace

extern "C" {

mwSize mxGetM(const mxArray* a) {
  return a->dims[0];
}
// Folds the dimensions after the first into one column count: a 2-by-3-by-4 array reports 2 rows
// and 12 columns.
mwSize mxGetN(const mxArray* a) {
  mwSize n = 1;
  for (std::size_t k = 1; k < a->dims.size(); ++k) n *= a->dims[k];
  return n;
}
mwSize mxGetNumberOfElements(const mxArray* a) {
  return element_count(a);
}
mwSize mxGetNumberOfDimensions(const mxArray* a) {
  return static_cast<mwSize>(a->dims.size());
}
const mwSize* mxGetDimensions(const mxArray* a) {
  return a->dims.data();
}
std::size_t mxGetElementSize(const mxArray* a) {
  return class_size(a->cls);
}
mxClassID mxGetClassID(const mxArray* a) {
  return a->cls;
}
const char* mxGetClassName(const mxArray* a) {
  return class_name(a->cls);
}
bool mxIsDouble(const mxArray* a) {
  return a->cls == mxDOUBLE_CLASS;
}
bool mxIsSingle(const mxArray* a) {
  return a->cls == mxSINGLE_CLASS;
}
bool mxIsInt32(const mxArray* a) {
  return a->cls == mxINT32_CLASS;
}
bool mxIsUint8(const mxArray* a) {
  return a->cls == mxUINT8_CLASS;
}
// A range test, so it depends on the order in which mxClassID lists its values.
bool mxIsNumeric(const mxArray* a) {
  return a->cls >= mxDOUBLE_CLASS && a->cls <= mxUINT64_CLASS;
}
bool mxIsLogical(const mxArray* a) {
  return a->cls == mxLOGICAL_CLASS;
}
bool mxIsSparse(const mxArray* a) {
  return a->sparse;
}
bool mxIsComplex(const mxArray* a) {
  return a->complex;
}
bool mxIsChar(const mxArray* a) {
  return a->cls == mxCHAR_CLASS;
}
bool mxIsStruct(const mxArray* a) {
  return a->cls == mxSTRUCT_CLASS;
}
bool mxIsCell(const mxArray* a) {
  return a->cls == mxCELL_CLASS;
}
bool mxIsEmpty(const mxArray* a) {
  return element_count(a) == 0;
}
bool mxIsClass(const mxArray* a, const char* name) {
  return std::strcmp(class_name(a->cls), name) == 0;
}

double* mxGetPr(const mxArray* a) {
  return static_cast<double*>(a->store->re);
}
double* mxGetPi(const mxArray* a) {
  return static_cast<double*>(a->store->im);
}
void* mxGetData(const mxArray* a) {
  return a->store->re;
}
void* mxGetImagData(const mxArray* a) {
  return a->store->im;
}
mwIndex* mxGetIr(const mxArray* a) {
  return a->sparse ? a->store->ir : nullptr;
}
mwIndex* mxGetJc(const mxArray* a) {
  return a->sparse ? a->store->jc : nullptr;
}
mwSize mxGetNzmax(const mxArray* a) {
  return a->sparse ? a->nzmax : element_count(a);
}

double mxGetScalar(const mxArray* a) {
  const void* d = a->store->re;
  if (!d) return 0.0;
  // For a sparse matrix this is the first stored value, wherever it stands, and not the element in
  // the first row and column. The last entry of jc is checked first because storage exists even
  // when nothing is stored.
  if (a->sparse) return a->store->jc[mxGetN(a)] > 0 ? static_cast<const double*>(d)[0] : 0.0;
  if (element_count(a) == 0) return 0.0;
  switch (a->cls) {
  case mxDOUBLE_CLASS:
    return *static_cast<const double*>(d);
  case mxSINGLE_CLASS:
    return *static_cast<const float*>(d);
  case mxINT8_CLASS:
    return *static_cast<const std::int8_t*>(d);
  case mxUINT8_CLASS:
  case mxLOGICAL_CLASS:
    return *static_cast<const std::uint8_t*>(d);
  case mxCHAR_CLASS:
    // Goes through unsigned char so that a byte above 127 gives a positive code: 0xE9 becomes 233
    // even where char is signed.
    return static_cast<unsigned char>(*static_cast<const char*>(d));
  case mxINT16_CLASS:
    return *static_cast<const std::int16_t*>(d);
  case mxUINT16_CLASS:
    return *static_cast<const std::uint16_t*>(d);
  case mxINT32_CLASS:
    return *static_cast<const std::int32_t*>(d);
  case mxUINT32_CLASS:
    return *static_cast<const std::uint32_t*>(d);
  case mxINT64_CLASS:
    return static_cast<double>(*static_cast<const std::int64_t*>(d));
  case mxUINT64_CLASS:
    return static_cast<double>(*static_cast<const std::uint64_t*>(d));
  default:
    return 0.0;
  }
}

// Copies at most size - 1 characters and ends them with a zero; 1 reports a text cut short or a
// bad argument. With size 4, "abc" fits and returns 0, while "abcd" leaves "abc" and returns 1. A
// non-char array or a size of 0 leaves the buffer untouched.
int mxGetString(const mxArray* a, char* buffer, mwSize size) {
  if (a->cls != mxCHAR_CLASS || size <= 0) return 1;
  mwSize n = element_count(a);
  mwSize kept = std::min(n, size - 1);
  std::memcpy(buffer, a->store->re, static_cast<std::size_t>(kept));
  buffer[kept] = '\0';
  return kept == n ? 0 : 1;
}

char* mxArrayToString(const mxArray* a) {
  if (a->cls != mxCHAR_CLASS) return nullptr;
  std::size_t n = static_cast<std::size_t>(element_count(a));
  // Taken with mxMalloc, so during a call the text is released at its end even if the module does
  // not free it; outside a call the caller must use mxFree.
  char* s = static_cast<char*>(mxMalloc(n + 1));
  std::memcpy(s, a->store->re, n);
  s[n] = '\0';
  return s;
}

// Returns -1 for an unknown name or an array that is no struct. mxGetFieldByNumber answers that
// value with null, which is why mxGetField can chain the two without a check.
int mxGetFieldNumber(const mxArray* a, const char* name) {
  if (a->cls != mxSTRUCT_CLASS) return -1;
  for (std::size_t f = 0; f < a->fields.size(); ++f)
    if (a->fields[f] == name) return static_cast<int>(f);
  return -1;
}
int mxGetNumberOfFields(const mxArray* a) {
  return static_cast<int>(a->fields.size());
}
const char* mxGetFieldNameByNumber(const mxArray* a, int field) {
  if (field < 0 || static_cast<std::size_t>(field) >= a->fields.size()) return nullptr;
  // Points into the array's own list of names: the caller must not free it, nor keep it across
  // mxAddField, which may move the strings.
  return a->fields[static_cast<std::size_t>(field)].c_str();
}
mxArray* mxGetFieldByNumber(const mxArray* a, mwIndex index, int field) {
  if (a->cls != mxSTRUCT_CLASS || field < 0 || index < 0 || index >= element_count(a) ||
      static_cast<std::size_t>(field) >= a->fields.size())
    return nullptr;
  // Fields of one element lie side by side: with 3 fields, field 1 of element 2 is child 2 * 3 + 1
  // = 7.
  return a->children[static_cast<std::size_t>(index) * a->fields.size() +
                     static_cast<std::size_t>(field)];
}
mxArray* mxGetField(const mxArray* a, mwIndex index, const char* name) {
  return mxGetFieldByNumber(a, index, mxGetFieldNumber(a, name));
}
mxArray* mxGetCell(const mxArray* a, mwIndex index) {
  if (a->cls != mxCELL_CLASS || index < 0 || index >= element_count(a)) return nullptr;
  return a->children[static_cast<std::size_t>(index)];
}

mxArray* mxCreateDoubleMatrix(mwSize m, mwSize n, mxComplexity complexity) {
  return new_dense(mxDOUBLE_CLASS, {m, n}, complexity == mxCOMPLEX);
}
mxArray* mxCreateDoubleScalar(double value) {
  mxArray* a = mxCreateDoubleMatrix(1, 1, mxREAL);
  *mxGetPr(a) = value;
  return a;
}
mxArray* mxCreateNumericMatrix(mwSize m, mwSize n, mxClassID cls, mxComplexity complexity) {
  return new_dense(cls, {m, n}, complexity == mxCOMPLEX);
}
mxArray* mxCreateNumericArray(mwSize ndim, const mwSize* dims, mxClassID cls,
                              mxComplexity complexity) {
  return new_dense(cls, std::vector<mwSize>(dims, dims + ndim), complexity == mxCOMPLEX);
}
mxArray* mxCreateLogicalMatrix(mwSize m, mwSize n) {
  return new_dense(mxLOGICAL_CLASS, {m, n}, false);
}

// Creates an empty sparse matrix. The blocks come cleared, so jc starts as all zeros, which
// already describes columns without entries; a module that fills the matrix has to write jc as
// well as ir and pr.
mxArray* mxCreateSparse(mwSize m, mwSize n, mwSize nzmax, mxComplexity complexity) {
  // Keeps room for at least one entry, even when the caller asks for none.
  if (nzmax < 1) nzmax = 1;
  mxArray* a = new_array(mxDOUBLE_CLASS, {m, n});
  a->sparse = true;
  a->nzmax = nzmax;
  a->complex = complexity == mxCOMPLEX;
  try {
    std::size_t nz = static_cast<std::size_t>(nzmax);
    a->store->re = take_block(nz * sizeof(double), Owner::Array);
    if (a->complex) a->store->im = take_block(nz * sizeof(double), Owner::Array);
    a->store->ir = static_cast<mwIndex*>(take_block(nz * sizeof(mwIndex), Owner::Array));
    a->store->jc = static_cast<mwIndex*>(
        take_block((static_cast<std::size_t>(n) + 1) * sizeof(mwIndex), Owner::Array));
  } catch (...) {
    mxDestroyArray(a);
    throw;
  }
  return a;
}

mxArray* mxCreateString(const char* text) {
  std::size_t n = text ? std::strlen(text) : 0;
  // An empty or null text becomes a 0-by-0 array, any other a single row.
  mxArray* a = new_dense(mxCHAR_CLASS, {n ? 1 : 0, static_cast<mwSize>(n)}, false);
  if (n) std::memcpy(a->store->re, text, n);
  return a;
}

mxArray* mxCreateCellArray(mwSize ndim, const mwSize* dims) {
  return new_container(mxCELL_CLASS, ndim, dims, 1);
}
mxArray* mxCreateCellMatrix(mwSize m, mwSize n) {
  mwSize dims[2] = {m, n};
  return mxCreateCellArray(2, dims);
}
mxArray* mxCreateStructArray(mwSize ndim, const mwSize* dims, int nfields, const char** names) {
  mxArray* a = new_container(mxSTRUCT_CLASS, ndim, dims, static_cast<std::size_t>(nfields));
  // The names are copied, so the caller's strings need not outlive this call.
  for (int f = 0; f < nfields; ++f) a->fields.emplace_back(names[f]);
  return a;
}
mxArray* mxCreateStructMatrix(mwSize m, mwSize n, int nfields, const char** names) {
  mwSize dims[2] = {m, n};
  return mxCreateStructArray(2, dims, nfields, names);
}

// Returns the field's number, the existing one if the name is already there. A new field widens
// each element's run of children, so they are laid out again: with 2 elements and 2 fields, child
// 2 (element 1, field 0) moves to 3, and slots 2 and 5 are the new, null ones.
int mxAddField(mxArray* a, const char* name) {
  if (a->cls != mxSTRUCT_CLASS) return -1;
  int existing = mxGetFieldNumber(a, name);
  if (existing >= 0) return existing;
  std::size_t nf = a->fields.size();
  std::size_t ne = static_cast<std::size_t>(element_count(a));
  std::vector<mxArray*> grown(ne * (nf + 1), nullptr);
  for (std::size_t e = 0; e < ne; ++e)
    for (std::size_t f = 0; f < nf; ++f) grown[e * (nf + 1) + f] = a->children[e * nf + f];
  a->children.swap(grown);
  a->fields.emplace_back(name);
  return static_cast<int>(nf);
}

void mxSetCell(mxArray* a, mwIndex index, mxArray* value) {
  // A rejected index returns before ownership changes: value then stays with whoever held it, the
  // call's list or the caller.
  if (a->cls != mxCELL_CLASS || index < 0 || index >= element_count(a)) return;
  adopt_child(a, a->children[static_cast<std::size_t>(index)], value);
}

void mxSetField(mxArray* a, mwIndex index, const char* name, mxArray* value) {
  int f = mxGetFieldNumber(a, name);
  if (f < 0 || index < 0 || index >= element_count(a)) return;
  adopt_child(
      a,
      a->children[static_cast<std::size_t>(index) * a->fields.size() + static_cast<std::size_t>(f)],
      value);
}

// Deep copy with storage of its own, children included. If an allocation fails midway, the partial
// copy is destroyed and the exception goes on to the caller.
mxArray* mxDuplicateArray(const mxArray* a) {
  mxArray* d = new_array(a->cls, a->dims);
  d->complex = a->complex;
  d->sparse = a->sparse;
  d->nzmax = a->nzmax;
  d->fields = a->fields;
  try {
    if (a->sparse) {
      // Copies the full capacity, spare entries included, so nzmax must not exceed what the
      // installed ir and pr really hold.
      std::size_t nz = static_cast<std::size_t>(a->nzmax);
      std::size_t cols = static_cast<std::size_t>(mxGetN(a)) + 1;
      d->store->re = take_block(nz * sizeof(double), Owner::Array);
      std::memcpy(d->store->re, a->store->re, nz * sizeof(double));
      if (a->complex) {
        d->store->im = take_block(nz * sizeof(double), Owner::Array);
        std::memcpy(d->store->im, a->store->im, nz * sizeof(double));
      }
      d->store->ir = static_cast<mwIndex*>(take_block(nz * sizeof(mwIndex), Owner::Array));
      std::memcpy(d->store->ir, a->store->ir, nz * sizeof(mwIndex));
      d->store->jc = static_cast<mwIndex*>(take_block(cols * sizeof(mwIndex), Owner::Array));
      std::memcpy(d->store->jc, a->store->jc, cols * sizeof(mwIndex));
    } else if (a->cls == mxCELL_CLASS || a->cls == mxSTRUCT_CLASS) {
      d->children.assign(a->children.size(), nullptr);
      for (std::size_t k = 0; k < a->children.size(); ++k)
        if (a->children[k]) adopt_child(d, d->children[k], mxDuplicateArray(a->children[k]));
    } else {
      std::size_t bytes = static_cast<std::size_t>(element_count(a)) * class_size(a->cls);
      d->store->re = take_block(bytes, Owner::Array);
      if (bytes) std::memcpy(d->store->re, a->store->re, bytes);
      if (a->complex) {
        d->store->im = take_block(bytes, Owner::Array);
        if (bytes) std::memcpy(d->store->im, a->store->im, bytes);
      }
    }
  } catch (...) {
    mxDestroyArray(d);
    throw;
  }
  return d;
}

// Destroys an array with its children. The storage goes with the last header that shares it, and
// leaving call_arrays first keeps the end of the call from destroying the array again.
void mxDestroyArray(mxArray* a) {
  if (!a) return;
  host().call_arrays.erase(a);
  for (mxArray* c : a->children) {
    if (c) {
      c->owned_by_parent = false;
      mxDestroyArray(c);
    }
  }
  delete a;
}

void mxSetPr(mxArray* a, double* pr) {
  mxSetData(a, pr);
}
// The pointer is replaced in the shared storage, so variables made with share() see the new data
// too. Dimensions and nzmax belong to each header and do not follow.
void mxSetData(mxArray* a, void* data) {
  replace_block(a->store->re, data);
}
void mxSetPi(mxArray* a, double* pi) {
  replace_block(a->store->im, static_cast<void*>(pi));
  // Installing null is the way to turn a complex array into a real one.
  a->complex = pi != nullptr;
}
void mxSetIr(mxArray* a, mwIndex* ir) {
  replace_block(a->store->ir, ir);
}
void mxSetJc(mxArray* a, mwIndex* jc) {
  replace_block(a->store->jc, jc);
}
void mxSetNzmax(mxArray* a, mwSize nzmax) {
  // Records the capacity only; the larger blocks themselves are installed through mxSetIr and
  // mxSetPr.
  if (a->sparse) a->nzmax = nzmax;
}
void mxSetM(mxArray* a, mwSize m) {
  a->dims[0] = m;
}
void mxSetN(mxArray* a, mwSize n) {
  // Folds an array of more dimensions into a matrix before the column count is set: 2-by-3-by-4
  // with n = 12 becomes 2-by-12. The data is not touched.
  a->dims.resize(2);
  a->dims[1] = n;
}

// mxMalloc leaves its memory uncleared, as the real hosts do: it comes filled with a byte that
// makes stale doubles, counts and indices stand out, so that a module reading memory it never
// wrote fails its tests here too. mxCalloc clears.
constexpr unsigned char unwritten_byte = 0xA5;

// During a call the block lives until the call ends; outside one there is no such end, so it
// counts as persistent and has to be freed by hand.
void* mxMalloc(std::size_t bytes) {
  void* p = take_block(bytes, host().in_call ? Owner::Call : Owner::Persistent);
  std::memset(p, unwritten_byte, bytes);
  return p;
}
void* mxCalloc(std::size_t count, std::size_t size) {
  // Without this test the product could wrap around and yield a block far smaller than asked for.
  // A size of 0 is excluded because of the division.
  if (size != 0 && count > static_cast<std::size_t>(-1) / size) throw std::bad_alloc();
  return take_block(count * size, host().in_call ? Owner::Call : Owner::Persistent);
}
void* mxRealloc(void* block, std::size_t bytes) {
  if (!block) return mxMalloc(bytes);
  auto it = host().blocks.find(block);
  if (it == host().blocks.end()) return nullptr;
  // Copied by value because take_block inserts into the table, which may rehash it and invalidate
  // the iterator. For the same reason the old block is erased below by its address.
  Block old = it->second;
  // The new block keeps the old one's owner, so persistent memory stays persistent when resized.
  // If this throws, the old block is still intact and still recorded.
  void* p = take_block(bytes, old.owner);
  std::memcpy(p, block, std::min(bytes, old.bytes));
  if (bytes > old.bytes)
    std::memset(static_cast<char*>(p) + old.bytes, unwritten_byte, bytes - old.bytes);
  host().blocks.erase(block);
  std::free(block);
  return p;
}
void mxFree(void* block) {
  if (!block) return;
  auto it = host().blocks.find(block);
  if (it == host().blocks.end()) return; // not a host block: ignored, never freed twice
  host().blocks.erase(it);
  std::free(block);
}
void mexMakeMemoryPersistent(void* block) {
  auto it = host().blocks.find(block);
  // Only call-scoped blocks change hands; one that an array owns stays with the array. The address
  // may remain among the call's candidates, where the new owner protects it.
  if (it != host().blocks.end() && it->second.owner == Owner::Call)
    it->second.owner = Owner::Persistent;
}
void mexMakeArrayPersistent(mxArray* a) {
  // The array's storage already belongs to the array, so leaving the call's list is enough to keep
  // it alive.
  host().call_arrays.erase(a);
}

void mexErrMsgTxt(const char* message) {
  // Runs before the throw, while the module's frames and their local objects still exist.
  if (host().error_hook) host().error_hook();
  throw HostError{"", message ? message : ""};
}
void mexErrMsgIdAndTxt(const char* id, const char* format, ...) {
  if (host().error_hook) host().error_hook();
  va_list args;
  va_start(args, format);
  // The text is built before throwing because the arguments may point into frames that the
  // exception unwinds.
  std::string text = format_text(format, args);
  va_end(args);
  throw HostError{id ? id : "", text};
}
void mexWarnMsgTxt(const char* message) {
  host().warnings.emplace_back(message ? message : "");
}
void mexWarnMsgIdAndTxt(const char* id, const char* format, ...) {
  (void)id;
  va_list args;
  va_start(args, format);
  // Only the text is kept; the identifier is not recorded.
  host().warnings.push_back(format_text(format, args));
  va_end(args);
}
int mexPrintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = format_text(format, args);
  va_end(args);
  host().printed += text;
  // Any value of this environment variable, even an empty one, also copies the output to the
  // console.
  if (std::getenv("MEXHOST_ECHO")) std::fputs(text.c_str(), stdout);
  return static_cast<int>(text.size());
}
void mexLock(void) {
  ++host().locks;
}
void mexUnlock(void) {
  // An unlock without a matching lock is ignored, so the count does not go below zero.
  if (host().locks > 0) --host().locks;
}
bool mexIsLocked(void) {
  return host().locks > 0;
}
const char* mexFunctionName(void) {
  return host().function_name;
}

} // extern "C"

namespace mexhost {

CallResult call(MexFunction gateway, int nlhs, const std::vector<const mxArray*>& inputs,
                const char* function_name) {
  HostState& h = host();
  CallResult result;
  // Set before in_call, because host() compares against it as soon as a call is marked as running.
  h.call_thread = std::this_thread::get_id();
  h.foreign_calls = 0;
  h.in_call = true;
  h.allocations = 0;
  h.printed.clear();
  h.warnings.clear();
  h.function_name = function_name;
  // At least one slot exists even for nlhs = 0, since a gateway may still return a first output
  // then. One further null entry follows, and the inputs get one as well.
  std::vector<mxArray*> plhs(static_cast<std::size_t>(std::max(nlhs, 1)) + 1, nullptr);
  std::vector<const mxArray*> prhs(inputs);
  prhs.push_back(nullptr);
  try {
    gateway(nlhs, plhs.data(), static_cast<int>(inputs.size()), prhs.data());
  } catch (const HostError& e) {
    // A HostError is not a std::exception, so it needs its own handler; otherwise the catch-all
    // below would report a regular error as an escaped exception.
    result.failed = true;
    result.error_id = e.id;
    result.error = e.message;
  } catch (const std::exception& e) {
    result.escaped = true;
    result.error = e.what();
  } catch (...) {
    result.escaped = true;
    result.error = "unknown exception";
  }
  if (!result.failed && !result.escaped) {
    // Collects outputs up to the first slot left null. Arrays in later slots stay on the call's
    // list and are destroyed with it, as are those of a call that failed.
    for (int k = 0; k < std::max(nlhs, 1); ++k) {
      mxArray* o = plhs[static_cast<std::size_t>(k)];
      if (!o) break;
      bool is_input = std::find(inputs.begin(), inputs.end(), o) != inputs.end();
      if (is_input) {
        h.in_call = false; // the shared header belongs to the caller, not to the call
        // The gateway returned one of its inputs. The caller still owns that header, so the result
        // gets a second one over the same data, and each can be destroyed on its own.
        result.outputs.push_back(share(o));
        h.in_call = true;
      } else {
        // From here the result owns the array; without this step the cleanup below would destroy
        // it under the returned pointer.
        h.call_arrays.erase(o);
        result.outputs.emplace_back(o);
      }
    }
  }
  result.printed = h.printed;
  result.warnings = h.warnings;
  // An injected failure applies to one call, even if that call never made enough allocations to
  // reach it.
  h.fail_at = 0;
  end_call_cleanup();
  return result;
}

ArrayPtr make_double(mwSize m, mwSize n, const std::vector<double>& values) {
  ArrayPtr a(mxCreateDoubleMatrix(m, n, mxREAL));
  // Surplus values are ignored, and missing ones stay zero because the storage comes cleared.
  std::copy_n(values.begin(), std::min<std::size_t>(values.size(), m * n), mxGetPr(a.get()));
  return a;
}
ArrayPtr make_complex(mwSize m, mwSize n, const std::vector<double>& re,
                      const std::vector<double>& im) {
  ArrayPtr a(mxCreateDoubleMatrix(m, n, mxCOMPLEX));
  std::copy_n(re.begin(), std::min<std::size_t>(re.size(), m * n), mxGetPr(a.get()));
  std::copy_n(im.begin(), std::min<std::size_t>(im.size(), m * n), mxGetPi(a.get()));
  return a;
}
ArrayPtr make_column(const std::vector<double>& values) {
  return make_double(static_cast<mwSize>(values.size()), 1, values);
}
ArrayPtr make_scalar(double value) {
  return make_double(1, 1, {value});
}
ArrayPtr make_int32(mwSize m, mwSize n, const std::vector<std::int32_t>& values) {
  ArrayPtr a(mxCreateNumericMatrix(m, n, mxINT32_CLASS, mxREAL));
  std::copy_n(values.begin(), std::min<std::size_t>(values.size(), m * n),
              static_cast<std::int32_t*>(mxGetData(a.get())));
  return a;
}
ArrayPtr make_int32_column(const std::vector<std::int32_t>& values) {
  return make_int32(static_cast<mwSize>(values.size()), 1, values);
}
ArrayPtr make_numeric(mwSize m, mwSize n, mxClassID cls) {
  return ArrayPtr(mxCreateNumericMatrix(m, n, cls, mxREAL));
}
ArrayPtr make_string(const std::string& text) {
  return ArrayPtr(mxCreateString(text.c_str()));
}

// The vectors are copied whole: jc must hold n + 1 entries, and pr no more than the capacity nz.
// For two columns, jc = {0, 1, 3} gives entry 0 to the first and entries 1 and 2 to the second. A
// larger nzmax leaves spare room behind the entries.
ArrayPtr make_sparse(mwSize m, mwSize n, const std::vector<mwIndex>& jc,
                     const std::vector<mwIndex>& ir, const std::vector<double>& pr, mwSize nzmax) {
  mwSize nz = std::max<mwSize>(nzmax, static_cast<mwSize>(ir.size()));
  ArrayPtr a(mxCreateSparse(m, n, nz, mxREAL));
  std::copy(jc.begin(), jc.end(), mxGetJc(a.get()));
  std::copy(ir.begin(), ir.end(), mxGetIr(a.get()));
  std::copy(pr.begin(), pr.end(), mxGetPr(a.get()));
  return a;
}

ArrayPtr make_struct(std::vector<std::pair<std::string, ArrayPtr>> fields) {
  std::vector<const char*> names;
  for (auto& f : fields) names.push_back(f.first.c_str());
  ArrayPtr s(mxCreateStructMatrix(1, 1, static_cast<int>(names.size()), names.data()));
  // Ownership passes from the ArrayPtr to the struct, which destroys the field from now on.
  for (auto& f : fields) mxSetField(s.get(), 0, f.first.c_str(), f.second.release());
  return s;
}

ArrayPtr make_cell(mwSize m, mwSize n, std::vector<ArrayPtr> cells) {
  ArrayPtr c(mxCreateCellMatrix(m, n));
  // Cells beyond m * n are not released, so they die with the vector; positions without a cell
  // stay null.
  for (std::size_t k = 0; k < cells.size() && static_cast<mwSize>(k) < m * n; ++k)
    mxSetCell(c.get(), static_cast<mwIndex>(k), cells[k].release());
  return c;
}

ArrayPtr share(const mxArray* a) {
  // Copying the header copies the shared_ptr, not the data: a write through either variable shows
  // in both. Made with new directly, the header is not on the call's list, so its ArrayPtr is the
  // sole owner.
  mxArray* s = new mxArray_tag(*a);
  s->children.clear();
  s->owned_by_parent = false;
  // Children are held by plain owning pointers, so copying those would have both headers destroy
  // the same elements; they are duplicated instead.
  for (mxArray* c : a->children) s->children.push_back(c ? mxDuplicateArray(c) : nullptr);
  for (mxArray* c : s->children)
    if (c) {
      host().call_arrays.erase(c);
      c->owned_by_parent = true;
    }
  return ArrayPtr(s);
}

std::vector<double> values(const mxArray* a) {
  std::size_t n = static_cast<std::size_t>(a->sparse ? a->nzmax : element_count(a));
  // Returns only the stored entries of a sparse matrix, without the spare ones up to nzmax.
  if (a->sparse) n = static_cast<std::size_t>(a->store->jc[mxGetN(a)]);
  const double* p = mxGetPr(a);
  return std::vector<double>(p, p + n);
}
std::vector<std::int32_t> int32_values(const mxArray* a) {
  // Reads the data as 32-bit integers without checking the class, so the array must be int32.
  const std::int32_t* p = static_cast<const std::int32_t*>(mxGetData(a));
  return std::vector<std::int32_t>(p, p + element_count(a));
}
std::string text(const mxArray* a) {
  if (a->cls != mxCHAR_CLASS) return std::string();
  return std::string(static_cast<const char*>(a->store->re),
                     static_cast<std::size_t>(element_count(a)));
}

std::size_t live_blocks() {
  return host().blocks.size();
}
std::size_t call_blocks() {
  std::size_t n = 0;
  for (auto& b : host().blocks) n += b.second.owner == Owner::Call;
  return n;
}
std::size_t persistent_blocks() {
  std::size_t n = 0;
  for (auto& b : host().blocks) n += b.second.owner == Owner::Persistent;
  return n;
}
long foreign_thread_calls() {
  return host().foreign_calls;
}

int lock_count() {
  return host().locks;
}
void fail_allocation(long k) {
  // Takes effect only within call(), which restarts the count; array makers used between calls
  // neither fail nor use up a position.
  host().fail_at = k;
}

void set_error_hook(void (*hook)()) {
  host().error_hook = hook;
}

} // namespace mexhost
