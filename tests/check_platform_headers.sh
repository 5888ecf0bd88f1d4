#!/usr/bin/env bash
# SDL, OpenGL and the mixer are seen only by the display backends in engine/platform.
#   check_platform_headers.sh SRC_DIR
set -u
src="${1:?usage: check_platform_headers.sh SRC_DIR}"
hits=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL2?/|SDL[_.]|epoxy/|GL/|GLES[0-9]*/|EGL/)' "$src" \
         --include='*.h' --include='*.cpp' | grep -v "^$src/engine/platform/")
if [ -n "$hits" ]; then
  echo "SDL, GL and mixer headers belong in engine/platform only:"
  echo "$hits"
  exit 1
fi
echo "SDL, GL and mixer headers only in engine/platform"
