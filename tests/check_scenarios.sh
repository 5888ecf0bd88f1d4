#!/usr/bin/env bash
# Each built-in scenario plays a year headless without an error in the log, and --end ends
# a run on its screen, which the passive player closes back to the menu: exit status 0.
# A recipe made twice gives the same file (tools/savegen --check relies on it).
set -u
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {  # name, then graft's arguments
  local name="$1"
  shift
  mkdir -p "$work/$name"
  "$bin" --headless --data-dir "$work/$name" "$@" --summary >"$work/$name.log" 2>&1
  echo $? >"$work/$name.rc"
}
for name in Foothold Siege Endgame; do run "$name" --scenario "$name" --months 12 & done
for how in win age police; do run "end-$how" --scenario Foothold --end "$how" & done
# The game-over screen's script (its text in, the menu button back to the menu) and the
# country views' script in the siege.
run end-script --scenario Foothold --end police --script "$(dirname "$0")/scripts/gameover.txt" &
run views-script --scenario Siege --script "$(dirname "$0")/scripts/country_views.txt" &
for i in 1 2; do
  (mkdir -p "$work/make$i" && "$bin" --headless --data-dir "$work/make$i" --make-save Siege --out "$work/Siege$i.json" \
     >"$work/make$i.log" 2>&1) &
done
wait
status=0
cmp -s "$work/Siege1.json" "$work/Siege2.json" ||
  { echo "FAIL: two makes of Siege differ: $(diff "$work/Siege1.json" "$work/Siege2.json" | head -4)"; status=1; }
for name in Foothold Siege Endgame end-win end-age end-police end-script views-script; do
  rc=$(cat "$work/$name.rc")
  if [ "$rc" -ne 0 ]; then echo "FAIL: $name exited $rc: $(tail -5 "$work/$name.log")"; status=1; continue; fi
  if grep -q '^\[error\]' "$work/$name.log"; then
    echo "FAIL: $name logged errors: $(grep '^\[error\]' "$work/$name.log" | head -3)"
    status=1
  fi
  tail -1 "$work/$name.log" | grep -q '"date":' || { echo "FAIL: $name printed no summary"; status=1; }
done
[ $status -eq 0 ] && echo "scenarios ok"
exit $status
