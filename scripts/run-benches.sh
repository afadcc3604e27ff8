#!/usr/bin/env bash
# Runs every bench of the build, one after the other (each part of a folder's
# bench executable, bench/BenchParte.h, in a process of its own), then the
# growth of the incident list's and item tab's first pages (at 2,000, 20,000
# and 200,000 reports or items) and the host's starts, and prints one table:
# bench, ours ms, floor ms, ratio and aim, with the CPU times beside. Each
# bench's own output goes to <build>/bench-logs/<bench>.txt.
#
# BENCH_RUNS=3 runs each bench three times and shows each row's median;
# BENCH_FILTER (a grep pattern) runs only the benches it matches.
set -euo pipefail
build_dir=${1:-build}
runs=${BENCH_RUNS:-1}
filter=${BENCH_FILTER:-.}
logs="$build_dir/bench-logs"
mkdir -p "$logs"
table=$(mktemp)
export BOLETIM_BENCH_TABLE=$table
trap 'rm -f "$table"' EXIT
started=$SECONDS

# A row the script measures itself: bench, row, ours ms, aim.
row() { printf '%s\t%s\t%s\t-\t-\t-\t%s\t-\t%s\n' "$@" >>"$table"; }

# The bench executables the build defines (bench/CMakeLists.txt), built.
executables=()
if [ -f "$build_dir/bench-executables.txt" ]; then
  while read -r name; do
    [ -x "$build_dir/bin/$name" ] && executables+=("$build_dir/bin/$name")
  done <"$build_dir/bench-executables.txt"
fi
[ ${#executables[@]} -gt 0 ] || { echo "No benchmarks built yet."; exit 0; }
for b in "${executables[@]}"; do
  for part in $("$b" --bench-parts); do
    name=bench_$part
    echo "$name" | grep -q -- "$filter" || continue
    for run in $(seq "$runs"); do
      t0=$SECONDS
      "$b" --bench-part="$part" >"$logs/$name.txt" 2>&1 || echo "   $name failed (run $run): see $logs/$name.txt"
      echo "== $name (run $run, $((SECONDS - t0)) s)"
    done
  done
done

# growth EXECUTABLE PART BENCHMARK SIZE_VARIABLE WHAT: BENCHMARK of the bench
# PART at 2,000, 20,000 and 200,000 (SIZE_VARIABLE) against its time at 2,000.
growth() {
  local executable=$1 part=$2 benchmark=$2/$3 size=$4 what=$5 first= n ms ratio
  [ -x "$build_dir/bin/$executable" ] && echo "bench_$part" | grep -q -- "$filter" || return 0
  for n in 2000 20000 200000; do
    ms=$(env BOLETIM_BENCH_TABLE= "$size=$n" BOLETIM_BENCH_BOXES=1000 "$build_dir/bin/$executable" \
      --bench-part="$part" --benchmark_filter="^$benchmark\$" | sed -n "s|^$benchmark *\([0-9.]*\) ms.*|\1|p" | head -1)
    ms=${ms:-0}
    first=${first:-$ms}
    ratio=$(awk -v a="$ms" -v b="$first" 'BEGIN { printf (b > 0 ? "%.2f" : "-"), a / b }')
    row growth "$what at $n against 2,000" "$ms" "$ratio" "1.10x"
  done
  echo "== growth of the $what"
}
growth bench_incidents boletim ListFirstPage BOLETIM_BENCH_REPORTS "incident list's first page"
growth bench_incidents boletim_itens ItemsFirstPage BOLETIM_BENCH_ROWS "incident item tab's first page"

host="$build_dir/bin/boletim-host"
if [ -x "$host" ] && echo boletim-host | grep -q -- "$filter"; then
  db=$(mktemp -d)
  png="$db/start.png"
  printf 'bench\n' >"$db/password"
  start() {
    BOLETIM_HOST_TIMES=1 QT_QPA_PLATFORM=offscreen "$host" --database "$db/demo.db" \
      --password-file "$db/password" --snapshot "$png" 2>&1 | grep '^host start' || true
  }
  # "host start: T ms (...); creation C ms, login L ms; beyond them B ms"
  beyond() { sed -n 's/.*beyond them \([0-9.]*\) ms.*/\1/p'; }
  part() { sed -n "s/.*$1 \([0-9.]*\) ms.*/\1/p"; }
  cold=$(start)
  warm=$(start)
  row boletim-host "cold start beyond the demo's creation and the login" "$(echo "$cold" | beyond)" - "< 1500 ms"
  row boletim-host "demo database created, accounts included" "$(echo "$cold" | part creation)" - -
  row boletim-host "warm start to the snapshot beyond the login" "$(echo "$warm" | beyond)" - "< 500 ms"
  row boletim-host "login (Argon2id at the interactive cost)" "$(echo "$warm" | part login)" - -
  rm -rf "$db"
  echo "== host starts"
fi

echo
echo "Benches ($runs run(s) each, $((SECONDS - started)) s; each row the median of its runs):"
python3 - "$table" <<'EOF'
import statistics, sys
rows, order = {}, []
for line in open(sys.argv[1], encoding="utf-8"):
    f = line.rstrip("\n").split("\t")
    if len(f) != 9:
        continue
    key = (f[0], f[1])
    if key not in rows:
        rows[key] = []
        order.append(key)
    rows[key].append(f[2:])

def median(values):
    numbers = [float(v) for v in values if v not in ("-", "")]
    return statistics.median(numbers) if numbers else None

def show(v, digits):
    return "-" if v is None else f"{v:.{digits}f}"

def meets(ratio, ours, aim):
    if aim == "-" or aim == "":
        return ""
    if aim.startswith("<"):
        limit = float(aim.strip("< ms"))
        return "" if ours is None else ("ok" if ours < limit else "MISS")
    return "" if ratio is None else ("ok" if ratio <= float(aim.rstrip("x")) else "MISS")

head = ("bench", "row", "ours ms", "ours cpu", "floor ms", "floor cpu", "ratio", "cpu ratio", "aim", "")
out = [head]
for key in order:
    runs = rows[key]
    cols = list(zip(*runs))
    ours, ours_cpu, floor, floor_cpu = (median(c) for c in cols[:4])
    ratio, cpu_ratio = median(cols[4]), median(cols[5])
    aim = runs[0][6]
    out.append((key[0], key[1][:70], show(ours, 2), show(ours_cpu, 2), show(floor, 2), show(floor_cpu, 2),
                show(ratio, 2), show(cpu_ratio, 2), aim, meets(ratio, ours, aim)))
widths = [max(len(r[i]) for r in out) for i in range(len(head))]
for r in out:
    print("  ".join(c.ljust(w) if i < 2 else c.rjust(w) for i, (c, w) in enumerate(zip(r, widths))).rstrip())
EOF
