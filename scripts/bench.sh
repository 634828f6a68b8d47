#!/usr/bin/env bash
# The benchmark (not one of the tests): builds the presets it measures, unless --no-build, and runs
# bench/bench.py on the end-to-end rig. Arguments go to bench.py; see docs/bench.md.
#   bash scripts/bench.sh [--seconds 60] [--arch win32 win64] [--report FILE [--markdown]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
PYTHONPATH=$(bash scripts/python-path.sh)
export PYTHONPATH
exec python3 bench/bench.py "$@"
