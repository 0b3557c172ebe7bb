#!/usr/bin/env bash
# The include rules between the source folders, checked on every #include
# "folder/..." of src/:
#   - app/core/ (the shell core) includes only app/core/, store/, data/,
#     lan/ and i18n/: it knows no feature and no screen part;
#   - ui/ includes only ui/, app/core/, store/, data/, lan/ and i18n/;
#   - a feature folder includes only itself, app/core/, ui/, store/,
#     data/, lan/ and i18n/: never another feature, never the root;
#   - app/ (the composition root) may include anything.
# Every folder of src/ but those layers and the root is a feature folder,
# found here, so a new feature is checked without being named.
# Prints each include that breaks a rule and fails when there is one.
#   scripts/check_layers.sh
set -euo pipefail
cd "$(dirname "$0")/.."
base="store|data|lan|i18n"
features=""
for dir in src/*/; do
  name=$(basename "$dir")
  case "$name" in
    store | data | lan | i18n | ui | app) ;;
    *) features="$features $name" ;;
  esac
done
status=0
check() {  # folder, allowed-include regex
  local folder=$1 allowed=$2
  [ -d "src/$folder" ] || return 0
  while IFS= read -r line; do
    local file=${line%%:*} rest=${line#*:} target
    target=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$rest")
    [[ "$target" == */* ]] || continue
    if ! [[ "$target" =~ ^($allowed)/ ]]; then
      echo "$file: includes $target"
      status=1
    fi
  done < <(grep -rn --include='*.h' --include='*.cc' '^#include "' "src/$folder" || true)
}
check app/core "app/core|$base"
check ui "ui|app/core|$base"
for f in $features; do
  check "$f" "$f|app/core|ui|$base"
done
[ $status -eq 0 ] && echo "layers: no include crosses a layer"
exit $status
