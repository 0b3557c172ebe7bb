#!/usr/bin/env bash
# qmllint over every QML file of the project with the build's import paths:
# each QML module's files through the build's own lint target (which knows
# the module's resources), then the tests' QML files, which belong to no
# module, with the build's import path build/qml. Prints the warnings and
# fails when any file has one.
#   scripts/qmllint.sh [build dir]
set -uo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
lint=/usr/lib/qt6/bin/qmllint
[ -x "$lint" ] || lint=qmllint
status=0
# Go on after a module's lint fails, in either generator's words.
keep_going=(-k)
grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja' "$build/CMakeCache.txt" 2>/dev/null && keep_going=(-k 0)
cmake --build "$build" --target all_qmllint -- "${keep_going[@]}" 2>&1 |
  grep -v '^\[\|^gmake\|^make\|^ninja\|Built target' || true
cmake --build "$build" --target all_qmllint -- "${keep_going[@]}" >/dev/null 2>&1 || status=1
mapfile -t tests < <(git ls-files 'tests/*.qml')
"$lint" -I "$build/qml" -I /usr/lib/x86_64-linux-gnu/qt6/qml "${tests[@]}" || status=1
exit $status
