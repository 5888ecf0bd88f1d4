#!/usr/bin/env bash
# Fails when any file under src/engine includes a header of the game's subsystems or the app.
set -u
dir="$1"
hits=$(grep -rnE '#\s*include\s*[<"](core|presentation|world|leaders|operations|headquarters|narration|screens|app)/' "$dir")
if [ -n "$hits" ]; then
  echo "The engine must not include game headers:"
  echo "$hits"
  exit 1
fi
echo "engine includes no game header"
