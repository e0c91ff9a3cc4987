// The failure type of module code: a message in the system's own words, reported to the host
// once the call has unwound to the gateway's error boundary.
#pragma once

#include <stdexcept>
#include <string>

namespace mexkit {

class Error : public std::runtime_error {
public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// Throws Error with printf-style formatting (the format is always ours, never outside text).
[[noreturn]] void fail(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace mexkit
