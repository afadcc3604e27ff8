#!/usr/bin/env bash
# Runs every benchmark executable of the build, one after the other, then the
# incident list's growth line (its first page at 2,000, 20,000 and 200,000
# reports) and the host's start to a snapshot.
set -euo pipefail
build_dir=${1:-build}
shopt -s nullglob
found=0
for b in "$build_dir"/bin/bench_*; do
  found=1
  echo "== $(basename "$b")"
  "$b"
done
[ $found -eq 1 ] || { echo "No benchmarks built yet."; exit 0; }

list="$build_dir/bin/bench_boletim"
if [ -x "$list" ]; then
  echo "== growth of the incident list's first page"
  line="growth:"
  for reports in 2000 20000 200000; do
    ms=$(BOLETIM_BENCH_REPORTS=$reports "$list" --benchmark_filter='^ListFirstPage$' |
      sed -n 's/^ListFirstPage *\([0-9.]*\) ms.*/\1/p' | head -1)
    line="$line $reports reports ${ms:-?} ms;"
  done
  echo "$line"
fi

host="$build_dir/bin/boletim-host"
if [ -x "$host" ] && [ -f "$build_dir/demo.db" ] && [ -f "$build_dir/demo-password" ]; then
  echo "== host start to snapshot (warm: the second of two runs)"
  png=$(mktemp --suffix=.png)
  snapshot() {
    BOLETIM_HOST_TIMES=1 QT_QPA_PLATFORM=offscreen "$host" --database "$build_dir/demo.db" \
      --password-file "$build_dir/demo-password" --snapshot "$png" 2>&1 | grep '^host start' || true
  }
  snapshot >/dev/null
  snapshot
  rm -f "$png"
fi
