#!/usr/bin/env bash
# Starts the host program on the demo database (created on first use). The
# demo users' password is a random one kept in the build folder (readable
# only by you), unless BOLETIM_DEMO_PASSWORD is set.
set -euo pipefail
build_dir=${1:-build}
host="$build_dir/bin/boletim-host"
if [ ! -x "$host" ]; then
  echo "The host program is not built yet: run 'make build' first."
  exit 1
fi
database="${BOLETIM_DEMO_DB:-$build_dir/demo.db}"
password_file="$build_dir/demo-password"
if [ -z "${BOLETIM_DEMO_PASSWORD:-}" ]; then
  if [ ! -s "$password_file" ]; then
    (umask 077 && head -c 18 /dev/urandom | base64 > "$password_file")
  fi
  password_args=(--password-file "$password_file")
else
  password_args=()
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: run"
  echo "  QT_QPA_PLATFORM=offscreen $host --database $database ${password_args[*]} --snapshot main.png"
  echo "to render the main window to a PNG."
  exit 0
fi
exec "$host" --database "$database" "${password_args[@]}"
