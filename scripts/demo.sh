#!/usr/bin/env bash
# Builds the modules (in build-demo/, the MEX files and the toolbox files in build-demo/mex/)
# and runs the demonstration analysis in examples/ with octave-cli; the mesh files and the
# pictures go to build-demo/demo/.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

configure_and_build build-demo -DCMAKE_BUILD_TYPE=Release -DWITH_TESTS=OFF -DWITH_BENCH=OFF
octave-cli --norc --quiet --no-history --eval \
  "addpath('$ROOT/build-demo/mex'); addpath('$ROOT/examples'); demo_output = '$ROOT/build-demo/demo'; demo_analysis"
