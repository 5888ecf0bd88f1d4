#!/usr/bin/env bash
# Makes the built-in scenarios in assets/Scenarios, and the HQ overview's test fixture
# tests/fixtures/sessions/midgame.json, with the game itself: each recipe is a new game on
# Cuba from a fixed session id, brought to its state by the game's own services and saved
# without session id, seed or pending event (graft --headless --make-save).
#   tools/savegen/savegen.sh [--check] [path/to/graft]
# --check makes them into a scratch folder and compares them with the committed files.
set -eu
check=0
if [ "${1:-}" = "--check" ]; then check=1; shift; fi
root=$(cd "$(dirname "$0")/../.." && pwd)
bin=${1:-$root/build/dev/graft}
[ -x "$bin" ] || { echo "savegen: no graft binary at $bin (build it first)"; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
# recipe:file under the repository
for entry in Foothold:assets/Scenarios/Foothold.json Siege:assets/Scenarios/Siege.json \
             Endgame:assets/Scenarios/Endgame.json Midgame:tests/fixtures/sessions/midgame.json; do
  recipe=${entry%%:*}
  file=${entry#*:}
  out=$root/$file
  [ $check -eq 1 ] && out=$scratch/$recipe.json
  data=$scratch/data-$recipe
  mkdir -p "$data"
  "$bin" --headless --data-dir "$data" --make-save "$recipe" --out "$out" >"$scratch/$recipe.log" 2>&1 ||
    { echo "savegen: $recipe failed:"; tail -5 "$scratch/$recipe.log"; exit 1; }
  if [ $check -eq 1 ]; then
    if cmp -s "$out" "$root/$file"; then
      echo "savegen: $recipe matches"
    else
      echo "savegen: $recipe differs from $file"
      status=1
    fi
  else
    echo "savegen: wrote $file"
  fi
done
exit $status
