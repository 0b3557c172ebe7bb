#!/usr/bin/env bash
# Builds Sorvanta with its tests and runs every test.
#   scripts/test.sh             the whole suite (build/)
#   scripts/test.sh --sanitize  the non-UI tests under ASan + UBSan (build-asan/)
#   scripts/test.sh --fuzz [S]  each fuzz target for S seconds (build-fuzz/, default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"

case "${1:-}" in
  --sanitize)
    ./scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DSORVANTA_SANITIZE=ON \
      -DSORVANTA_WITH_UI=OFF -DSORVANTA_BENCH=OFF
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    # Not the UI tests.
    ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE ui
    ;;
  --fuzz)
    seconds=${2:-30}
    ./scripts/build.sh build-fuzz --target sorvanta_fuzzers -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_COMPILER=clang++ -DSORVANTA_FUZZ=ON -DSORVANTA_WITH_QT=OFF \
      -DSORVANTA_TESTS=ON -DSORVANTA_BENCH=OFF
    # Every sanitizer report ends its target with an error; a target that
    # reports or crashes fails the run (after the others have had their turn).
    export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
    export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1
    # The input that made a target fail is kept there.
    artifacts=build-fuzz/artifacts
    mkdir -p "$artifacts"
    logs=$(mktemp -d)
    # One target per core at a time; each writes its own log and status.
    fuzz_one() {  # program
      local f=$1 name corpus seeds status=0
      name=$(basename "$f")
      corpus=$(mktemp -d)
      seeds=tests/fuzz/corpus/$name
      local args=(-max_total_time="$seconds" -print_final_stats=0 -artifact_prefix="$artifacts/" "$corpus")
      [ -d "$seeds" ] && args+=("$seeds")
      "$f" "${args[@]}" >"$logs/$name.log" 2>&1 || status=$?
      echo "$status" >"$logs/$name.status"
      rm -rf "$corpus"
    }
    shopt -s nullglob
    names=()
    for f in build-fuzz/tests/fuzz/fuzz_*; do
      [ -x "$f" ] || continue
      while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
      echo "fuzzing $(basename "$f") for ${seconds}s"
      names+=("$(basename "$f")")
      fuzz_one "$f" &
    done
    wait
    failed=()
    for name in "${names[@]}"; do
      log=$logs/$name.log
      status=$(cat "$logs/$name.status" 2>/dev/null || echo 1)
      if [ "$status" -ne 0 ] || grep -qE 'runtime error:|ERROR: (Address|Leak|Undefined)Sanitizer|ERROR: libFuzzer' "$log"; then
        # The whole report: what the sanitizer saw and the input that did it.
        cat "$log"
        echo "FAILED: $name (exit status $status)"
        failed+=("$name")
      else
        echo "$name:"
        tail -n 3 "$log"
      fi
    done
    rm -rf "$logs"
    if [ "${#failed[@]}" -gt 0 ]; then
      echo "fuzzing failed: ${failed[*]}" >&2
      exit 1
    fi
    echo "fuzzing done"
    ;;
  "")
    ./scripts/build.sh build
    ctest --test-dir build --output-on-failure -j "$jobs"
    ;;
  *)
    echo "usage: scripts/test.sh [--sanitize | --fuzz [seconds]]" >&2
    exit 2
    ;;
esac
