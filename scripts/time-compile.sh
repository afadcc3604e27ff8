#!/usr/bin/env bash
# The compiler launcher of scripts/measure-build.sh: runs one compile or link
# and appends "<user s> <sys s> <max KB> <output>" to $BOLETIM_UNIT_TIMES, so
# the measure can say which units cost the most CPU.
out=""
previous=""
for arg in "$@"; do
  [ "$previous" = "-o" ] && out=$arg
  previous=$arg
done
exec /usr/bin/time -q -a -o "$BOLETIM_UNIT_TIMES" -f "%U %S %M ${out:-?}" "$@"
