#!/usr/bin/env bash
# Builds Sorvanta and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
./scripts/build.sh build
app=build/src/app/sorvanta
if [ -x "$app" ]; then
  exec "$app" "$@"
fi
echo "Sorvanta is built; it has no application window yet."
