#!/usr/bin/env bash
# The menu pages' script on the data folder it expects, made fresh: three earlier wins in
# the high scores (tests/fixtures/highscores), then a run of Endgame won (the second mode
# unlocked), then tests/scripts/menu_screens.txt plays.
#   check_menu_screens.sh GRAFT                 headless (screenshots skipped)
#   check_menu_screens.sh GRAFT WxH OUTDIR      offscreen, the screenshots written to OUTDIR
set -u
bin=$(realpath "$1")
size="${2:-}"
out="${3:-.}"
here=$(cd "$(dirname "$0")" && pwd)
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
if [ -n "$size" ]; then
  mkdir -p "$out"
  cd "$out" || exit 1
  display=(--offscreen --size "$size")
else
  display=(--headless)
fi
cp "$here/fixtures/highscores/highscore.json" "$d/highscore.json"
fail() { echo "FAIL: $1"; echo "$2" | grep -E "script line|graft:|\[error\]" | head -5; exit 1; }
log=$("$bin" "${display[@]}" --data-dir "$d" --scenario Endgame --end win --script "$here/scripts/win.txt" 2>&1) ||
  fail "the won run exited $?" "$log"
log=$("$bin" "${display[@]}" --data-dir "$d" --session-id 20260101120000000_abc123 \
  --script "$here/scripts/menu_screens.txt" 2>&1) || fail "menu_screens.txt exited $?" "$log"
echo "menu_screens.txt played to its end"
