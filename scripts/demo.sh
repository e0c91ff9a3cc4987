#!/usr/bin/env bash
# Builds the modules and runs the demonstration analysis in examples/ with octave-cli.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

configure_and_build build-demo -DCMAKE_BUILD_TYPE=Release -DWITH_TESTS=OFF -DWITH_BENCH=OFF
octave-cli --norc --quiet --no-history --eval \
  "addpath('$ROOT/build-demo/mex'); addpath('$ROOT/examples'); demo_analysis"
