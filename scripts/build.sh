#!/usr/bin/env bash
# Builds the front end into web/dist and the desktop shell (which embeds it) into build/shell.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_TYPE="${BUILD_TYPE:-Release}"
npm run build
cmake -S desktop/shell -B build/shell -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" >/dev/null
cmake --build build/shell
