#!/usr/bin/env bash
# Runs every benchmark executable of the build, one after the other.
set -euo pipefail
build_dir=${1:-build}
shopt -s nullglob
found=0
for b in "$build_dir"/bin/bench_*; do
  found=1
  echo "== $(basename "$b")"
  "$b"
done
[ $found -eq 1 ] || echo "No benchmarks built yet."
