#!/usr/bin/env bash
# Builds everything and runs every test: the C++ tests through the project's host layer, the
# Octave scripts against the built MEX files, then the host-layer tests again with address and
# undefined-behaviour sanitizers (clang), together with the fuzz targets, and last the tests of
# the integration engine and its parallel assembly under ThreadSanitizer (clang).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=g++ -DWITH_OCTAVE=ON -DWITH_TESTS=ON \
  -DWITH_BENCH=ON -DWITH_FUZZ=OFF -DSANITIZE=OFF
(cd "$ROOT/build" && ctest --output-on-failure --no-tests=error -j "$JOBS")

configure_and_build build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DSANITIZE=ON -DWITH_OCTAVE=OFF -DWITH_TESTS=ON -DWITH_BENCH=OFF -DWITH_FUZZ=ON
(cd "$ROOT/build-asan" && ctest --output-on-failure --no-tests=error -j "$JOBS")

# ThreadSanitizer: the velmat tests of the integration engine, its laws and its parallel
# assembly (the threads are started inside these calls); OpenBLAS keeps to the caller's thread.
cmake -S "$ROOT" -B "$ROOT/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DSANITIZE_THREAD=ON -DWITH_OCTAVE=OFF -DWITH_TESTS=ON \
  -DWITH_BENCH=OFF -DWITH_FUZZ=OFF > "$ROOT/build-tsan.configure.log" 2>&1 ||
  { cat "$ROOT/build-tsan.configure.log"; exit 1; }
cmake --build "$ROOT/build-tsan" -j "$JOBS" --target velmat_tests
(cd "$ROOT/build-tsan" && OPENBLAS_NUM_THREADS=1 TSAN_OPTIONS=halt_on_error=1 \
  ctest --output-on-failure --no-tests=error -j "$JOBS" \
  -R '^(ParallelAssembly|MatrixIntegration|IntegrationKernels|LawIntegration|HyperelasticLaw|Elastic3DNLLaw|FluidStructureLaw|Registry|MissingSink)\.')
