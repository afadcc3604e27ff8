#!/usr/bin/env bash
# Runs two writers and a reader of the dbserver tool side by side, round
# after round, on a fresh demo database, and counts the ORA-00054 (lock
# timeout) answers and other failures. Every statement should wait for the
# others' locks within the busy timeout, so both counts should be zero.
#
#   scripts/dbserver-concurrency.sh [build-dir] [rounds]
set -euo pipefail
build_dir=${1:-build}
rounds=${2:-150}
tool="$build_dir/bin/dbserver"
if [ ! -x "$tool" ]; then
  echo "The dbserver tool is not built yet: run 'make build' first."
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(umask 077 && head -c 18 /dev/urandom | base64 > "$work/password")
database="$work/concurrency.db"
"$tool" create "$database" --password-file "$work/password" > /dev/null

statements=(
  "SELECT TELVO_VEN.SQ_BOLETIM_OCORRENCIA_DEV.NEXTVAL FROM DUAL"
  "INSERT INTO TELVO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO) VALUES (TELVO_VEN.SQ_ROMANEIO.NEXTVAL)"
  "SELECT COUNT(*) FROM TELVO_VEN.ROMANEIO"
)
locks=0
failures=0
for ((round = 1; round <= rounds; round++)); do
  pids=()
  for i in "${!statements[@]}"; do
    "$tool" sql "$database" DEMO "${statements[$i]}" --password-file "$work/password" \
      > "$work/out.$i" 2> "$work/err.$i" &
    pids+=($!)
  done
  for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then
      failures=$((failures + 1))
      if grep -q "ORA-00054" "$work/err.$i"; then
        locks=$((locks + 1))
      else
        echo "round $round, statement $i: $(cat "$work/err.$i")"
      fi
    fi
  done
done
echo "$rounds rounds of $((${#statements[@]})) processes: $locks ORA-00054, $((failures - locks)) other failures"
[ "$failures" -eq 0 ]
