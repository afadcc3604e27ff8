#!/usr/bin/env bash
# Starts the host program on the demo database (created on first use).
set -euo pipefail
build_dir=${1:-build}
host="$build_dir/bin/boletim-host"
if [ ! -x "$host" ]; then
  echo "The host program is not built yet: the main window arrives with the module shell."
  exit 0
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: run '$host --snapshot main.png' to render the main window to a PNG."
  exit 0
fi
exec "$host" --database "${BOLETIM_DEMO_DB:-$build_dir/demo.db}"
