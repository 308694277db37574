#!/usr/bin/env bash
# Configures and builds the project with Ninja.
# Environment: BUILD_DIR (default build), BUILD_TYPE (RelWithDebInfo), SANITIZE (OFF), WERROR (OFF), TARGET (all).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build_dir" -G Ninja \
  -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
  -DOSSAVALE_SANITIZE="${SANITIZE:-OFF}" \
  -DOSSAVALE_WERROR="${WERROR:-OFF}" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)" ${TARGET:+--target $TARGET}
