// Shared by the benchmarks that print host-layer figures and then run their Octave side: the
// command-line arguments and the call of octave-cli on the script beside the source file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace bench {

// Folder of the running executable (the built mex files are in its sibling "mex").
inline std::string self_folder() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  path[n] = '\0';
  std::string s(path);
  return s.substr(0, s.find_last_of('/'));
}

// Arguments "[size] [--no-octave]".
struct Arguments {
  std::int64_t size;
  bool octave;
};

inline Arguments arguments(int argc, char** argv, std::int64_t default_size) {
  Arguments a{default_size, true};
  for (int k = 1; k < argc; ++k) {
    if (std::strcmp(argv[k], "--no-octave") == 0)
      a.octave = false;
    else
      a.size = std::atoll(argv[k]);
  }
  return a;
}

// Runs the Octave script named like `source` (its .cpp replaced by .m) with mexdir set and the
// assignment `variable`=`value`; returns the exit status for main.
inline int run_octave_side(const char* source, const char* variable, std::int64_t value) {
  std::string script(source);
  script = script.substr(0, script.size() - 4) + ".m";
  const std::string command = "octave-cli --norc --quiet --no-history --eval \"mexdir='" +
                              self_folder() + "/../mex'; " + variable + "=" +
                              std::to_string(value) + "; run('" + script + "')\"";
  std::printf("\n-- Octave (%s)\n", script.c_str());
  std::fflush(stdout);
  return std::system(command.c_str()) == 0 ? 0 : 1;
}

} // namespace bench
