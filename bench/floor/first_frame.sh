#!/usr/bin/env bash
# Start to the first picture, the game against the bare program, run after run in turn so
# that both see the same load. Prints each one's median, fastest and slowest first_frame_ms,
# the ratio of the medians and the machine's load before and after.
#
#   bench/floor/first_frame.sh [BUILD_DIR] [RUNS] [SIZE]     (defaults: build/ci 15 1280x720)
set -euo pipefail
dir="${1:-build/ci}"
runs="${2:-15}"
size="${3:-1280x720}"
for b in graft bare_first_frame; do
  [ -x "$dir/$b" ] || { echo "first_frame.sh: no $dir/$b (build the benchmarks)" >&2; exit 2; }
done
field() { sed -n 's/.*"first_frame_ms":\([0-9.]*\).*/\1/p'; }
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
game=() bare=()
for ((i = 0; i < runs; ++i)); do
  bare+=("$("$dir/bare_first_frame" --offscreen --size "$size" | field)")
  game+=("$("$dir/graft" --offscreen --size "$size" --frames 1 --stats 2>/dev/null | tail -n 1 | field)")
done
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"
summary() {  # name, values...: median, fastest, slowest
  local name=$1
  shift
  printf '%s\n' "$@" | sort -g | awk -v n="$name" '{v[NR] = $1} END {
    printf "%-18s median %7.1f ms   fastest %7.1f   slowest %7.1f   (%d runs)\n", n, v[int((NR + 1) / 2)], v[1], v[NR], NR }'
}
summary "bare program" "${bare[@]}"
summary "graft" "${game[@]}"
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
awk -v g="$(median "${game[@]}")" -v b="$(median "${bare[@]}")" 'BEGIN {printf "ratio of medians   %.2f\n", g / b}'
