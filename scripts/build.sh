#!/usr/bin/env bash
# build.sh DIR [--target NAME] [cmake options...]: configures DIR (once)
# with the options and builds it, all of it or the one target.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1; shift
target=()
if [ "${1:-}" = "--target" ]; then
  target=(--target "$2")
  shift 2
fi
jobs=$(nproc 2>/dev/null || echo 2)
if [ ! -f "$dir/CMakeCache.txt" ]; then
  # Ninja leaves generated files whose content did not change alone, so a
  # build with nothing changed compiles nothing; Make would redo every QML
  # module's type registration.
  generator=()
  command -v ninja >/dev/null && generator=(-G Ninja)
  cmake -S . -B "$dir" "${generator[@]}" "$@" >/dev/null
fi
cmake --build "$dir" -j "$jobs" "${target[@]}"
