// Shared helpers of the zelgrid tests: a scratch folder for NOPO files, the import call through
// the host layer, and small meshes.
#pragma once

#include "mexhost/harness.h"
#include "support/module_call.h"
#include "support/nopo_writer.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace zelgrid_test {

// A folder of the test's own, removed with its files at the end.
class ScratchFolder {
public:
  ScratchFolder() {
    std::string pattern = ::testing::TempDir() + "/zelgrid_XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    path_ = mkdtemp(buffer.data()) ? buffer.data() : "";
  }
  ~ScratchFolder() {
    for (const std::string& f : files_) unlink(f.c_str());
    rmdir(path_.c_str());
  }
  // Writes `bytes` to <folder>/<name>.nopo and returns the base name (without ".nopo").
  std::string put(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string base = path_ + "/" + name;
    files_.push_back(base + ".nopo");
    EXPECT_TRUE(nopo::save(base + ".nopo", bytes));
    return base;
  }
  std::string put(const std::string& name, const nopo::Mesh& mesh) {
    return put(name, nopo::write(mesh));
  }

private:
  std::string path_;
  std::vector<std::string> files_;
};

using test_support::call_zelgrid;

// The import with text arguments.
inline mexhost::CallResult import(const std::string& base, const std::string& problem, int nlhs = 4,
                                  const char* option = nullptr) {
  auto b = mexhost::make_string(base);
  auto p = mexhost::make_string(problem);
  if (!option) return call_zelgrid(nlhs, {b.get(), p.get()});
  auto o = mexhost::make_string(option);
  return call_zelgrid(nlhs, {b.get(), p.get(), o.get()});
}

// Open file descriptors of this process, to show that no call leaves its file open.
inline int open_descriptors() {
  int count = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d)) ++count;
    closedir(d);
  }
  return count;
}

// Row i of a column-major m-by-n matrix.
inline std::vector<double> row(const mxArray* a, mwSize i) {
  std::vector<double> r;
  const double* p = mxGetPr(a);
  for (mwSize j = 0; j < mxGetN(a); ++j) r.push_back(p[i + j * mxGetM(a)]);
  return r;
}

// Header row of a kind as Elt holds it: -1, the name's character codes, zeros up to `width`.
inline std::vector<double> header(const std::string& name, std::size_t width) {
  std::vector<double> r{-1};
  for (char c : name) r.push_back(static_cast<unsigned char>(c));
  r.resize(width, 0);
  return r;
}

inline std::vector<double> padded(std::vector<double> values, std::size_t width) {
  values.resize(width, 0);
  return values;
}

} // namespace zelgrid_test
