#!/usr/bin/env bash
# Hostile calls: batches of random malformed calls of every command of the four modules, each
# batch in its own octave-cli (tests/hostile/hostile_batch.m). Fails when a process dies, when
# a batch hangs past its time limit, or when a refused call changed one of its arguments; each
# failure prints the call. Seeds are fixed, so a failure can be repeated.
#
#   bash scripts/hostile_calls.sh [MEX_DIR]      (default build/mex)
#   HOSTILE_SEED     first seed (default 1); batch k uses HOSTILE_SEED + k - 1
#   HOSTILE_BATCHES  number of batches (default 32)
#   HOSTILE_CALLS    calls per batch (default 3000)
#   HOSTILE_TIMEOUT  seconds a batch may take before it counts as hung (default 120)
#   JOBS             batches run at once (default 4)
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
MEX_DIR="$(cd "${1:-$ROOT/build/mex}" && pwd)"
SEED="${HOSTILE_SEED:-1}"
BATCHES="${HOSTILE_BATCHES:-32}"
CALLS="${HOSTILE_CALLS:-3000}"
TIMEOUT="${HOSTILE_TIMEOUT:-120}"
JOBS="${JOBS:-4}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# run_batch SEED: runs one batch and writes its verdict to $WORK/<seed>/verdict.
run_batch() {
  local seed="$1" dir="$WORK/$1"
  mkdir -p "$dir"
  (cd "$dir" && timeout -k 5 "$TIMEOUT" octave-cli --norc --quiet --no-history --eval \
    "addpath('$MEX_DIR'); addpath('$ROOT/tests/octave'); addpath('$ROOT/tests/hostile'); hostile_batch($seed, $CALLS, '$dir')" \
    > "$dir/stdout" 2> "$dir/stderr" < /dev/null)
  local status=$? last
  last="$(tail -n 1 "$dir/calls-$seed.log" 2> /dev/null)"
  case "$status" in
    0) echo ok > "$dir/verdict" ;;
    2) { echo "batch $seed:"; grep -v "preparing to exit" "$dir/stderr"; } > "$dir/verdict" ;;
    124 | 137) echo "batch $seed: no answer within ${TIMEOUT}s; the call in progress: $last" > "$dir/verdict" ;;
    *) { echo "batch $seed: octave-cli ended with status $status; the call in progress: $last"
         grep -v "preparing to exit" "$dir/stderr" | tail -n 20; } > "$dir/verdict" ;;
  esac
}

echo "hostile calls: $BATCHES batches of $CALLS calls, seeds $SEED to $((SEED + BATCHES - 1))"
for ((k = 0; k < BATCHES; ++k)); do
  while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do wait -n; done
  run_batch $((SEED + k)) &
done
wait

failed=0
made=0
refused=0
for ((k = 0; k < BATCHES; ++k)); do
  if read -r m r < "$WORK/$((SEED + k))/summary" 2> /dev/null; then
    made=$((made + m))
    refused=$((refused + r))
  fi
  verdict="$(cat "$WORK/$((SEED + k))/verdict" 2> /dev/null || echo "batch $((SEED + k)): no verdict")"
  if [ "$verdict" != ok ]; then
    echo "$verdict"
    failed=1
  fi
done
echo "hostile calls: $made calls made, $refused of them refused"
[ "$failed" -eq 0 ] && echo "hostile calls: every batch passed"
exit "$failed"
