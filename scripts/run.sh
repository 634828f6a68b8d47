#!/usr/bin/env bash
# The main job: set up, build what the run needs, then run Drevon under Wine with the stand-in's
# four simulated transmitter units and their field view and, when no real game controller is
# attached, the virtual controller: with a display the keyboard stick is yours to drive, without
# one it runs under Xvfb and plays a short scripted drive. ZANTRY_* and VPAD_* settings pass
# through. The results (summary, field.png, screenshots, journals) land in build/run/ once the run
# has finished; DREVON_RUN_OUT names another folder. One run at a time. DREVON_RUN_BUILT names a
# win32 build folder whose programs are run as they are, with no set-up and no build (the tests
# use it, so as not to rebuild the tree other tests are running).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
out=${DREVON_RUN_OUT:-build/run}
mkdir -p build
exec 9>>build/run.lock
if ! flock -n 9; then
  echo "[run] another run is going (it holds build/run.lock); wait for it to end" >&2
  exit 1
fi
build=${DREVON_RUN_BUILT:-}
if [ -z "$build" ]; then
  bash scripts/setup.sh
  bash scripts/build.sh win32 run Drevon ZantryLib vpad_dinput8 e2e-probe
  build=build/win32
fi
# Python in this shell's place, so Ctrl-C and SIGTERM reach it and the lock lasts as long as it;
# Debian's own, whose python3-matplotlib draws the field.
PYTHONPATH=$(bash scripts/python-path.sh) exec /usr/bin/python3 tests/e2e/demo.py --build-dir "$build" --out "$out"
