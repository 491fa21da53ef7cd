#!/usr/bin/env bash
# Sets up, builds and runs every test of one preset (default: "default"); ends with ctest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
bash scripts/setup.sh
bash scripts/build.sh "$preset"
ctest --preset "$preset"
