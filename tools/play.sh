#!/usr/bin/env bash
# Sets up the machine, builds the game and runs it: in a window when there is a display,
# otherwise the scripted headless tour, which writes screenshots and a trace to out/demo.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/setup.sh"
TARGET=ossavale "$root/tools/build.sh"
build_dir="${BUILD_DIR:-$root/build}"
game="$build_dir/host/ossavale"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$game" --assets "$build_dir/assets" "$@"
fi
out="$root/out/demo"
mkdir -p "$out"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$game" --headless --assets "$build_dir/assets" \
  --data "$out/data" --script "$root/host/demo/tour.jsonl" --shots "$out" --trace "$out/trace.jsonl" "$@"
echo "headless demo: screenshots in $out, trace in $out/trace.jsonl"
