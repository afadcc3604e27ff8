#!/usr/bin/env bash
# Measures what a clean build costs: wall and CPU seconds (user + sys) of
# configuring, compiling and testing in a fresh folder at a job count, the
# compile CPU-seconds per 1,000 lines of code, and the set-up time of one
# database-backed test at the shipped schema and at a generated schema four
# times larger. ccache is off, so the compile figures are compile cost, not
# cache hits. Every compile and link is timed on its own (scripts/time-compile.sh):
# the CPU-seconds of each kind of unit (test batches, benches, precompiled
# headers, automoc files, the rest) and the costliest units are listed, so a
# change to the build can be measured on the units it touches.
#
#   scripts/measure-build.sh [--jobs N] [--folder DIR] [--targets "T ..."]
#       (defaults: 2, a new temporary folder, everything; with --targets only
#       those targets and what they need are built, and the tests are not run)
#   scripts/measure-build.sh --setup-only BUILD_DIR      (set-up times of an existing build)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
jobs=2
folder=""
setup_only=""
targets=""
while [ $# -gt 0 ]; do
  case $1 in
    --jobs) jobs=$2; shift 2 ;;
    --folder) folder=$2; shift 2 ;;
    --setup-only) setup_only=$2; shift 2 ;;
    --targets) targets=$2; shift 2 ;;
    *) echo "usage: $0 [--jobs N] [--folder DIR] [--targets \"T ...\"] | --setup-only BUILD_DIR" >&2; exit 2 ;;
  esac
done

# A fixture test whose body is a few statements: its time is its set-up.
setup_test=Sessions.CompanyIsPerSessionAndNullUntilSet
repeats=200

now_ns() { date +%s%N; }

# Wall milliseconds of one process running the test `1 + $1` times.
run_test_ms() {
  local build=$1 extra=$2 start end
  start=$(now_ns)
  "$build/bin/dbserver_tests" --gtest_filter="$setup_test" --gtest_repeat=$((1 + extra)) >/dev/null 2>&1 ||
    { echo "$setup_test failed in $build" >&2; exit 1; }
  end=$(now_ns)
  echo $(((end - start) / 1000000))
}

# "<one process, one test> <each further test>" in ms, best of three runs.
setup_figures() {
  local build=$1 best_single="" best_each="" single many each
  for _ in 1 2 3; do
    single=$(run_test_ms "$build" 0)
    many=$(run_test_ms "$build" "$repeats")
    each=$(awk -v a="$single" -v b="$many" -v n="$repeats" 'BEGIN { printf "%.2f", (b - a) / n }')
    if [ -z "$best_single" ] || [ "$single" -lt "$best_single" ]; then best_single=$single; fi
    if [ -z "$best_each" ] || awk -v a="$each" -v b="$best_each" 'BEGIN { exit !(a < b) }'; then best_each=$each; fi
  done
  echo "$best_single $best_each"
}

# The shipped schema and three copies of it whose objects carry a suffix
# (the schema names are a fixed set).
make_large_schema() {
  local out=$1 copy file
  mkdir -p "$out"
  cp "$root"/dbserver/schema/*.sql "$out"/
  for copy in 2 3 4; do
    for file in "$root"/dbserver/schema/*.sql; do
      sed -E "s/\\b(TELVO[A-Z_]*)\\.([A-Z_][A-Z0-9_]*)/\\1.\\2_G${copy}/g" "$file" >"$out/9${copy}_$(basename "$file")"
    done
  done
}

report_setup() {
  local build=$1 scratch tables1 tables4 base large
  scratch=$(mktemp -d)
  make_large_schema "$scratch/schema-4x"
  tables1=$(cat "$root"/dbserver/schema/*.sql | grep -ciE '^create (global temporary )?table')
  tables4=$(cat "$scratch"/schema-4x/*.sql | grep -ciE '^create (global temporary )?table')
  read -r base_single base_each <<<"$(setup_figures "$build")"
  read -r large_single large_each <<<"$(BOLETIM_TEST_SCHEMA_DIR="$scratch/schema-4x" setup_figures "$build")"
  rm -rf "$scratch"
  echo "set-up of $setup_test (ms; the first test of a process also builds the schema image):"
  printf '  %-22s %8s %26s\n' schema "each test" "process with one test"
  printf '  %-22s %8s %26s\n' "1x ($tables1 tables)" "$base_each" "$base_single"
  printf '  %-22s %8s %26s\n' "4x ($tables4 tables)" "$large_each" "$large_single"
}

if [ -n "$setup_only" ]; then
  report_setup "$setup_only"
  exit 0
fi

"$root"/scripts/install-deps.sh
export CCACHE_DISABLE=1
if [ -z "$folder" ]; then
  folder=$(mktemp -d /tmp/boletim-measure.XXXXXX)
elif [ -e "$folder" ] && [ -n "$(ls -A "$folder")" ]; then
  echo "$folder is not empty; the measure needs a fresh folder" >&2
  exit 2
fi
mkdir -p "$folder"

# "<wall> <cpu>" seconds of a command; its output goes to $folder/<step>.log.
TIMEFORMAT='%R %U %S'
timed() {
  local step=$1 figures
  shift
  figures=$({ time "$@" >"$folder/$step.log" 2>&1; } 2>&1) ||
    { echo "$step failed; see $folder/$step.log" >&2; exit 1; }
  awk -v s="$step" '{ printf "%-10s %8.1f %8.1f\n", s, $1, $2 + $3 }' <<<"$figures"
}

# CPU-seconds of the timed units by kind, then the costliest units.
report_units() {
  echo "CPU-seconds (user + sys) by kind of unit: cpu, sys, units, max MB of one unit"
  awk 'NF == 4 && $1 ~ /^[0-9.]+$/ {
      kind = "libraries and programs"
      if ($4 ~ /\.gch$/) kind = "precompiled headers"
      else if ($4 ~ /mocs_compilation/) kind = "automoc files"
      else if ($4 ~ /_tests\.dir\//) kind = "test units"
      else if ($4 ~ /^bench\//) kind = "bench units"
      else if ($4 !~ /\.o$/) kind = "links"
      cpu[kind] += $1 + $2; sys[kind] += $2; n[kind]++
      if ($3 > mem[kind]) mem[kind] = $3
    }
    END { for (k in cpu) printf "%10.1f %8.1f %5d %7.0f  %s\n", cpu[k], sys[k], n[k], mem[k] / 1024, k }' "$1" | sort -rn
  echo "costliest units: cpu, sys, max MB"
  awk 'NF == 4 { printf "%10.1f %8.1f %7.0f  %s\n", $1 + $2, $2, $3 / 1024, $4 }' "$1" | sort -rn | head -15
}

lines=$(cd "$root" && git ls-files '*.cpp' '*.h' | xargs cat | wc -l)

export BOLETIM_UNIT_TIMES=$folder/units.txt
launcher=$root/scripts/time-compile.sh
build_args=()
[ -n "$targets" ] && read -r -a target_list <<<"$targets" && build_args=(--target "${target_list[@]}")

echo "clean build in $folder, $jobs jobs, ccache off, load average $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-10s %8s %8s\n' step wall cpu
{
  timed configure cmake -S "$root" -B "$folder" -G Ninja -DCCACHE_PROGRAM="$launcher" \
    -DCMAKE_CXX_LINKER_LAUNCHER="$launcher"
  timed compile cmake --build "$folder" --parallel "$jobs" "${build_args[@]}"
  [ -n "$targets" ] ||
    timed test ctest --test-dir "$folder" --output-on-failure --parallel "$jobs" --timeout 300
} | tee "$folder/times.txt"
report_units "$BOLETIM_UNIT_TIMES" | tee "$folder/units-report.txt"
[ -n "$targets" ] && exit 0
compile_cpu=$(awk '$1 == "compile" { print $3 }' "$folder/times.txt")
awk -v c="$compile_cpu" -v l="$lines" \
  'BEGIN { printf "compile CPU-seconds per 1,000 lines: %.1f (%d lines of .cpp/.h)\n", c / (l / 1000), l }'
report_setup "$folder"
