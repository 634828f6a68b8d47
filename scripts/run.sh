#!/usr/bin/env bash
# The main job: set up, build, then run Drevon under Wine with the stand-in's four simulated
# transmitter units and, when no real game controller is attached, the virtual controller
# playing a short scripted drive. With a display the window appears there and stays for the
# user; without one it runs under Xvfb, saves screenshots and prints what each model received.
# Everything it leaves is in build/run/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
mkdir -p build
echo "[run] configure and build (win32), log in build/win32.log"
if ! { cmake --preset win32 && cmake --build --preset win32; } >build/win32.log 2>&1; then
  tail -40 build/win32.log >&2
  exit 1
fi
started=$SECONDS
python3 tests/e2e/demo.py --build-dir build/win32 --out build/run
echo "[run] done in $((SECONDS - started)) s after set-up and build"
