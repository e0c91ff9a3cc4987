// Error boundary, command lookup and input access shared by the gateways.
#include "common/gateway.h"

#include "common/error.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

namespace mexkit {

void fail(const char* format, ...) {
  va_list args, copy;
  va_start(args, format);
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(n > 0 ? static_cast<std::size_t>(n) + 1 : 1, '\0');
  if (n > 0) std::vsnprintf(&text[0], text.size(), format, args);
  va_end(args);
  text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  throw Error(text);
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
  std::string message;
  try {
    Call call{nlhs, plhs, nrhs, prhs, module};
    route(call);
    return;
  } catch (const Error& e) {
    message = e.what();
  } catch (const std::bad_alloc&) {
    message = "Out of memory.";
  } catch (const std::exception& e) {
    message = std::string("internal error: ") + e.what();
  } catch (...) {
    message = "internal error";
  }
  std::string id = std::string(module) + ":error";
  mexErrMsgIdAndTxt(id.c_str(), "%s", message.c_str());
}

} // namespace mexkit
