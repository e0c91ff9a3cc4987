// Error boundary, command lookup and input access shared by the gateways.
#include "common/gateway.h"

#include "common/error.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

namespace mexkit {

std::string format_list(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(n > 0 ? static_cast<std::size_t>(n) + 1 : 1, '\0');
  if (n > 0) std::vsnprintf(&text[0], text.size(), format, args);
  text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return text;
}

namespace {

// The identifier and the message of a failure, held in fixed storage on the boundary's frame:
// when the host's error function is called nothing on the heap belongs to the call any more,
// so a host that leaves the frame without unwinding it loses nothing.
struct Report {
  char id[64];
  char message[4096];

  void set(const char* module, const char* category, const char* text) {
    std::snprintf(id, sizeof id, "%s:%s", module, category);
    std::snprintf(message, sizeof message, "%s", text);
  }
};

} // namespace

void fail(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = format_list(format, args);
  va_end(args);
  throw Error(text);
}

void fail_in(const char* category, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = format_list(format, args);
  va_end(args);
  throw Error(text, category);
}

const mxArray* Call::input(int position, const char* what) const {
  if (position > nrhs || !prhs[position - 1])
    fail("%s: input %d (%s) is missing; the call has %d input%s", command, position, what, nrhs,
         nrhs == 1 ? "" : "s");
  return prhs[position - 1];
}

const Command* find_command(const Command* table, std::size_t count, const char* name) {
  for (std::size_t k = 0; k < count; ++k)
    if (std::strcmp(table[k].name, name) == 0) return &table[k];
  return nullptr;
}

bool run_named_command(const Call& call, const Command* table, std::size_t count) {
  const mxArray* first = call.input(1, "command name");
  if (!mxIsChar(first)) fail("the first input must be a command name (text)");
  return run_command(call, table, count, text_of(first).c_str());
}

bool run_command(const Call& call, const Command* table, std::size_t count, const char* name) {
  const Command* c = find_command(table, count, name);
  if (!c) return false;
  Call named = call;
  named.command = c->name;
  c->run(named);
  return true;
}

std::string text_of(const mxArray* a) {
  if (!a || !mxIsChar(a)) return std::string();
  char* s = mxArrayToString(a);
  if (!s) return std::string();
  std::string copy(s);
  mxFree(s);
  return copy;
}

void run_guarded(const char* module, void (*route)(const Call&), int nlhs, mxArray* plhs[],
                 int nrhs, const mxArray* prhs[]) {
  Report report;
  try {
    Call call{nlhs, plhs, nrhs, prhs, module};
    route(call);
    return;
  } catch (const Error& e) {
    report.set(module, e.category(), e.what());
  } catch (const std::bad_alloc&) {
    report.set(module, category::out_of_memory, "Out of memory.");
  } catch (const std::exception& e) {
    char text[sizeof report.message];
    std::snprintf(text, sizeof text, "internal error: %s", e.what());
    report.set(module, category::internal, text);
  } catch (...) {
    report.set(module, category::internal, "internal error");
  }
  // The exception and every object of the call are gone; only the report remains.
  mexErrMsgIdAndTxt(report.id, "%s", report.message);
}

} // namespace mexkit
