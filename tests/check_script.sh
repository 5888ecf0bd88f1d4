#!/usr/bin/env bash
# A script of player touches played headless from the menu, on a fixed session id:
#   check_script.sh GRAFT SCRIPT SESSION_ID [GRAFT ARGUMENTS...]
# (for instance --load SAVE to start from a save instead). Fails with the runner's own line
# when a script line does not hold.
set -u
bin="$1"; script="$2"; id="$3"; shift 3
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
log=$("$bin" --headless --data-dir "$d" --session-id "$id" --script "$script" "$@" 2>&1)
rc=$?
[ $rc -eq 0 ] || { echo "FAIL: $(basename "$script") exited $rc"; echo "$log" | grep -E "script line|graft:" | head -5; exit 1; }
echo "$(basename "$script") played to its end"
