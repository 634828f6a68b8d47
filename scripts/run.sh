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
bash scripts/build.sh win32 run
started=$SECONDS
python3 tests/e2e/demo.py --build-dir build/win32 --out build/run
echo "[run] done in $((SECONDS - started)) s after set-up and build"
