#!/usr/bin/env bash
# The floor plan of src/: a folder includes only folders on its own floor or below.
#   0 engine  1 core/records  2 core  3 presentation
#   4 world, leaders, operations, headquarters, narration (peers: they include each other)
#   5 screens  6 session  7 app
# Prints every include line that reaches upward and fails if there is one.
#   check_floor_plan.sh SRC_DIR
set -u
src="${1:?usage: check_floor_plan.sh SRC_DIR}"
cd "$src" || exit 2

floor() {
  case "$1" in
    engine/*) echo 0 ;;
    core/records/*) echo 1 ;;
    core/*) echo 2 ;;
    presentation/*) echo 3 ;;
    world/* | leaders/* | operations/* | headquarters/* | narration/*) echo 4 ;;
    screens/*) echo 5 ;;
    session/*) echo 6 ;;
    app/*) echo 7 ;;
    *) echo "" ;;
  esac
}

bad=0
while IFS= read -r file; do
  from=$(floor "$file")
  [ -n "$from" ] || { echo "$file: in no folder of the floor plan"; bad=$((bad + 1)); continue; }
  while IFS=: read -r line target; do
    to=$(floor "$target")
    [ -n "$to" ] || continue  # a header outside src/ (system, stb, nlohmann)
    if [ "$to" -gt "$from" ]; then
      echo "src/$file:$line includes \"$target\", which lies above it in the floor plan"
      bad=$((bad + 1))
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
           sed -E 's/^([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1:\2/')
done < <(find . -type f \( -name '*.h' -o -name '*.cpp' \) | sed 's#^\./##' | sort)

if [ "$bad" -gt 0 ]; then
  echo "$bad include line(s) break the floor plan"
  exit 1
fi
echo "every include keeps to the floor plan"
