#!/usr/bin/env bash
# The main job: set up, build, and run Drevon under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
cmake --preset win32 >/dev/null
cmake --build --preset win32
exe=build/win32/bin/Drevon.exe
if [ ! -f "$exe" ]; then
  echo "[run] $exe is not built yet" >&2
  exit 1
fi
export WINEPREFIX="$root/build/win32/wineprefix-run" WINEARCH=win32 WINEDEBUG=-all LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
DREVON_WINE_GRAPHICS=x11 exec scripts/wine-exec.sh "$exe"
