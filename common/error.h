// The failure type of module code: a message in the system's own words and the category of the
// failure, reported to the host once the call has unwound to the gateway's error boundary under
// the identifier "<module>:<category>".
#pragma once

#include <cstdarg>
#include <stdexcept>
#include <string>

namespace mexkit {

// The categories of the error identifiers, the same in every module.
namespace category {
constexpr char arguments[] = "arguments"; // an input is missing, of a wrong class, size or value
constexpr char out_of_memory[] = "outOfMemory";      // the host could not provide memory
constexpr char not_implemented[] = "notImplemented"; // the element or call has no routine
constexpr char unknown_command[] = "unknownCommand"; // the first input names no command
constexpr char missing_entry[] = "missingEntry";     // a value has no place in the sparse pattern
constexpr char file[] = "file";                      // a file cannot be opened or read as expected
constexpr char internal[] = "internal";              // a failure the module did not foresee
} // namespace category

class Error : public std::runtime_error {
public:
  // `category` is one of the constants above (or another string of static storage).
  explicit Error(const std::string& message, const char* category = category::arguments)
      : std::runtime_error(message), category_(category) {}
  const char* category() const { return category_; }

private:
  const char* category_;
};

// Throws Error of the category "arguments" with printf-style formatting (the format is always
// ours, never outside text).
[[noreturn]] void fail(const char* format, ...) __attribute__((format(printf, 1, 2)));

// fail, with the category named.
[[noreturn]] void fail_in(const char* category, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// The text of a printf-style format and its argument list, for a module's own failing helpers
// (the caller ends the list).
std::string format_list(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

} // namespace mexkit
