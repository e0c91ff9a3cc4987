#!/usr/bin/env bash
# Builds everything and runs every test: the C++ tests through the project's host layer, the
# Octave scripts against the built MEX files, then the host-layer tests again with address and
# undefined-behaviour sanitizers (clang), together with the fuzz targets.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=g++ -DWITH_OCTAVE=ON -DWITH_TESTS=ON \
  -DWITH_BENCH=ON -DWITH_FUZZ=OFF -DSANITIZE=OFF
(cd "$ROOT/build" && ctest --output-on-failure --no-tests=error -j "$JOBS")
JOBS="$JOBS" bash "$ROOT/scripts/hostile_calls.sh" "$ROOT/build/mex"

configure_and_build build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DSANITIZE=ON -DWITH_OCTAVE=OFF -DWITH_TESTS=ON -DWITH_BENCH=OFF -DWITH_FUZZ=ON
(cd "$ROOT/build-asan" && ctest --output-on-failure --no-tests=error -j "$JOBS")
