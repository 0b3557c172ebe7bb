#!/usr/bin/env bash
# Builds Sorvanta and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
./scripts/build.sh build
exec build/src/app/sorvanta "$@"
