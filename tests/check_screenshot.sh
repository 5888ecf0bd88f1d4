#!/usr/bin/env bash
# Offscreen rendering works without a display server: the demo scene is drawn through
# SDL's offscreen driver and written as a PNG that is not blank. No GL at all is a
# failure, never a skip: CI must be able to look at what the game draws.
set -u
bin="$1"
fail() { echo "FAIL: $*"; exit 1; }
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
out="$d/out.png"
# Under the sanitizers: Mesa's driver, unloaded at exit, leaves a few unattributable bytes.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
log=$(env -u DISPLAY -u WAYLAND_DISPLAY "$bin" --offscreen --frames 30 --screenshot "$out" --demo render 2>&1)
rc=$?
[ $rc -eq 0 ] || fail "graft --offscreen exited $rc: $log"
[ -s "$out" ] || fail "no screenshot written: $log"
sig=$(head -c 8 "$out" | od -An -tx1 | tr -d ' \n')
[ "$sig" = "89504e470d0a1a0a" ] || fail "not a PNG (signature $sig)"
# IHDR: width and height, big-endian, at bytes 16..23.
w=$((16#$(tail -c +17 "$out" | head -c 4 | od -An -tx1 | tr -d ' \n')))
h=$((16#$(tail -c +21 "$out" | head -c 4 | od -An -tx1 | tr -d ' \n')))
[ "$w" -eq 1280 ] && [ "$h" -eq 720 ] || fail "screenshot is ${w}x${h}, not 1280x720"
colours=$(echo "$log" | sed -n 's/^screenshot: .* \([0-9][0-9]*\) distinct colours$/\1/p')
[ -n "$colours" ] || fail "no screenshot summary in the output: $log"
[ "$colours" -gt 500 ] || fail "screenshot looks blank: only $colours distinct colours"
# A flat image compresses to almost nothing; the demo scene does not.
size=$(stat -c %s "$out")
[ "$size" -gt 50000 ] || fail "screenshot is only $size bytes"
echo "screenshot ok: ${w}x${h}, $colours colours, $size bytes"
