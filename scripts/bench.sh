#!/usr/bin/env bash
# Builds an optimised tree and runs every benchmark: the host-layer figures first, then the same
# work from Octave. Figures vary on a shared machine; compare ratios within one run.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

configure_and_build build-bench -DCMAKE_BUILD_TYPE=Release -DWITH_TESTS=OFF -DWITH_BENCH=ON \
  -DSANITIZE=OFF -DWITH_FUZZ=OFF
BENCH="$ROOT/build-bench/bench"
"$BENCH/bench_elements"
"$BENCH/bench_assembly"   # runs bench/bench_assembly.m itself
"$BENCH/bench_integration"
"$BENCH/bench_laws"
"$BENCH/bench_trivex"    # runs bench/bench_trivex.m itself
"$BENCH/bench_zelgrid"
octave-cli --norc --quiet --no-history --eval \
  "addpath('$ROOT/build-bench/mex'); run('$ROOT/bench/bench_elements.m'); run('$ROOT/bench/bench_integration.m'); run('$ROOT/bench/bench_zelgrid.m')"
octave-cli --norc --quiet --no-history --eval \
  "mexdir='$ROOT/build-bench/mex'; run('$ROOT/bench/bench_parallel.m')"
