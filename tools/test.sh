#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/setup.sh"
"$root/tools/build.sh"
build_dir="${BUILD_DIR:-$root/build}"
# End-to-end runs of the whole game take minutes each on a small, busy machine.
ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)" --timeout 900
