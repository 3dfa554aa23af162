#!/usr/bin/env bash
# Sets up, builds and runs every test.
# Usage: ./test.sh [BUILD_DIR [extra cmake arguments]]
set -euo pipefail
cd "$(dirname "$0")"
build_dir=${1:-build}
shift || true
scripts/setup.sh "$build_dir" "$@"
ctest --test-dir "$build_dir" --output-on-failure --parallel "${FERROWICK_BUILD_JOBS:-$(nproc)}" --timeout 300
