#!/usr/bin/env bash
# Sets up, builds and starts the desktop program; extra arguments go to the program (e.g. a .vantrel path).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
exec build/shell/vantrel "$@"
