#!/usr/bin/env bash
# The command-line runner: a headless run exits 0, a bad flag exits 2 with a message.
set -u
bin="$1"
fail() { echo "FAIL: $*"; exit 1; }
"$bin" --version >/dev/null || fail "--version"
d=$(mktemp -d)
"$bin" --headless --frames 600 --data-dir "$d" >/dev/null 2>&1 || fail "--headless --frames 600 exited $?"
out=$("$bin" --bogus 2>&1); rc=$?
[ $rc -eq 2 ] || fail "--bogus exited $rc, not 2"
echo "$out" | grep -q -- "--bogus" || fail "--bogus message does not name the flag: $out"
out=$("$bin" --headless --frames abc 2>&1); rc=$?
[ $rc -eq 2 ] || fail "--frames abc exited $rc, not 2"
out=$("$bin" --headless --world-event-test 2>&1); rc=$?
[ $rc -eq 2 ] || fail "--world-event-test without a session exited $rc, not 2"
out=$("$bin" --headless --data-dir "$d" --new-game --world-event-test rules --months 1 2>/dev/null); rc=$?
[ $rc -eq 0 ] || fail "--world-event-test rules exited $rc"
echo "$out" | grep -q '^world event: ' || fail "--world-event-test printed no title: $out"
rm -rf "$d"
echo "runner ok"
