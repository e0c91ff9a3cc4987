#!/usr/bin/env bash
# Valgrind (memcheck) over the Octave tests: each tests/octave/test_*.m runs in its own
# octave-cli under valgrind against the MEX files of build-memcheck/, built without the
# machine's own vector instructions (valgrind does not decode all of them). Fails when an error
# valgrind reports (invalid access, use of uninitialised values, bad free) or a definitely lost
# block has a frame in one of the modules; Octave's own reports are left aside, among them the
# blocks its array wrapper loses when a module asks the size of some arrays. The log of every
# test is kept.
#
#   bash scripts/memcheck.sh [NAME_PATTERN]   (default every test)
#   JOBS  build jobs and tests run at once (default 4)
set -uo pipefail
JOBS="${JOBS:-4}"
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
configure_and_build build-memcheck -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=g++ \
  -DWITH_OCTAVE=ON -DWITH_TESTS=OFF -DWITH_BENCH=OFF -DWITH_FUZZ=OFF -DSANITIZE=OFF -DNATIVE_ARCH=OFF
set +e # a failing test is reported below, not the end of the script
BUILD="$ROOT/build-memcheck"
PATTERN="${1:-}"
LOGS="$BUILD/memcheck"
mkdir -p "$LOGS"
# A frame in the modules: their sources, or their MEX files when a frame has no line numbers.
MODULE_FRAME="$ROOT/(common|velmat|trivex|stepra|zelgrid)/|/(velmat|trivex|stepra|zelgrid)\\.mex"

# module_reports LOG: prints every report of LOG that has a frame in the modules.
module_reports() {
  awk -v frame="$MODULE_FRAME" '
    # A block lost inside the array wrapper of Octave, which allocates the dimensions of some
    # arrays (diagonal matrices, complex sparse ones) when first asked for a size and never
    # frees them, is a leak of the host even though a module asked: its frames above the first
    # module frame pass through mxArray_octave_value.
    function octave_wrapper_leak(n, lines,   k) {
      if (lines[1] !~ /definitely lost/) return 0
      for (k = 2; k <= n && lines[k] !~ frame; ++k) if (lines[k] ~ /mxArray_octave_value::/) return 1
      return 0
    }
    # A report is printed as its first line and its frames in the modules.
    function flush(   n, lines, k) {
      n = split(block, lines, "\n")
      if (block != "" && block ~ frame && !octave_wrapper_leak(n, lines)) {
        printf "%s\n", lines[1]
        for (k = 2; k <= n; ++k) if (lines[k] ~ frame) printf "%s\n", lines[k]
      }
      block = ""
    }
    /^==[0-9]+== *$/ { flush(); next }
    /^==[0-9]+== / {
      line = $0; sub(/^==[0-9]+== /, "", line)
      if (line ~ /^(HEAP|LEAK|ERROR) SUMMARY|^ +(definitely|indirectly|possibly|still|in use|total heap)/) { flush(); next }
      block = block (block == "" ? "" : "\n") line
    }
    END { flush() }' "$1"
}

run_test() {
  local file="$1" name
  name="$(basename "$file" .m)"
  (cd "$LOGS" && valgrind --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite \
      --keep-debuginfo=yes --fullpath-after= --num-callers=40 --log-file="$LOGS/$name.valgrind" \
      octave-cli --norc --quiet --no-history --eval \
      "addpath('$BUILD/mex'); addpath('$ROOT/toolbox'); addpath('$ROOT/tests/octave'); run_test_file('$file')" \
      > "$LOGS/$name.out" 2>&1 < /dev/null)
  echo $? > "$LOGS/$name.status"
}

tests=()
for file in "$ROOT"/tests/octave/test_*.m; do
  [[ -z "$PATTERN" || "$(basename "$file")" == *$PATTERN* ]] && tests+=("$file")
done
echo "memcheck: ${#tests[@]} Octave tests under valgrind, logs in $LOGS"
for file in "${tests[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do wait -n; done
  run_test "$file" &
done
wait

failed=0
for file in "${tests[@]}"; do
  name="$(basename "$file" .m)"
  reports="$(module_reports "$LOGS/$name.valgrind")"
  status="$(cat "$LOGS/$name.status")"
  if [ -n "$reports" ]; then
    printf '%s: valgrind reports in the modules:\n%s\n' "$name" "$reports"
    failed=1
  elif [ "$status" != 0 ]; then
    printf '%s: the test failed under valgrind (status %s):\n' "$name" "$status"
    tail -n 20 "$LOGS/$name.out"
    failed=1
  else
    echo "$name: clean"
  fi
done
exit "$failed"
