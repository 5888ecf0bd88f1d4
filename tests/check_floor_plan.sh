#!/usr/bin/env bash
# The floor plan of src/: a folder includes only folders on its own floor or below.
#   0 engine  1 core/records  2 core  3 presentation
#   4 world, leaders, operations, headquarters, narration (peers: they include each other)
#   5 screens  6 session  7 app
# Prints every include line that reaches upward and fails if there is one. One pass of awk
# over every file: a shell loop per include line took seconds on a busy machine.
#   check_floor_plan.sh SRC_DIR
set -u
src="${1:?usage: check_floor_plan.sh SRC_DIR}"
cd "$src" || exit 2

mapfile -t files < <(find . -type f \( -name '*.h' -o -name '*.cpp' \) | sed 's#^\./##' | sort)
awk '
  function floor(path) {
    if (path ~ /^engine\//) return 0
    if (path ~ /^core\/records\//) return 1
    if (path ~ /^core\//) return 2
    if (path ~ /^presentation\//) return 3
    if (path ~ /^(world|leaders|operations|headquarters|narration)\//) return 4
    if (path ~ /^screens\//) return 5
    if (path ~ /^session\//) return 6
    if (path ~ /^app\//) return 7
    return -1
  }
  FNR == 1 {
    from = floor(FILENAME)
    if (from < 0) { print FILENAME ": in no folder of the floor plan"; bad++ }
  }
  from >= 0 && /^[[:space:]]*#[[:space:]]*include[[:space:]]*"/ {
    target = $0
    sub(/^[[:space:]]*#[[:space:]]*include[[:space:]]*"/, "", target)
    sub(/".*/, "", target)
    to = floor(target)  # -1: a header outside src/ (system, stb, nlohmann)
    if (to > from) {
      print "src/" FILENAME ":" FNR " includes \"" target "\", which lies above it in the floor plan"
      bad++
    }
  }
  END {
    if (bad > 0) { print bad " include line(s) break the floor plan"; exit 1 }
    print "every include keeps to the floor plan"
  }' "${files[@]}"
