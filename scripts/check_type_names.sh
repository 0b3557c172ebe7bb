#!/usr/bin/env bash
# Every class and struct that a header of src/ defines at namespace level
# has a name of its own across the program: two different definitions of
# one name in one namespace, linked into one program, break the one
# definition rule, and the program then runs one's code on the other's
# objects (a crash, or worse, corrupt data). Nested types are not looked at:
# only definitions that start a line.
# Prints each name defined in more than one header and fails when there is
# one.
#   scripts/check_type_names.sh
set -euo pipefail
cd "$(dirname "$0")/.."
# Each definition as "namespace::Name<TAB>file": the namespace is the last
# one opened at the start of a line before it.
definitions() {
  find src -name '*.h' -print0 | xargs -0 awk '
    FNR == 1 { ns = "" }
    /^namespace [A-Za-z_:]+ *\{/ { ns = $2 }
    /^(class|struct) [A-Za-z_][A-Za-z0-9_]*::/ { next }  # a nested type, defined apart
    /^(class|struct) [A-Za-z_][A-Za-z0-9_]*( final)? *(:[^;]*)?\{/ {
      name = $2; sub(/[^A-Za-z0-9_].*/, "", name)
      print ns "::" name "\t" FILENAME
    }'
}
dupes=$(definitions | cut -f1 | sort | uniq -d)
[ -z "$dupes" ] && exit 0
for name in $dupes; do
  echo "defined in more than one header: $name"
  definitions | awk -F'\t' -v n="$name" '$1 == n { print "  " $2 }'
done
exit 1
