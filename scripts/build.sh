#!/usr/bin/env bash
# Configures and builds one preset quietly, keeping on past a failing target so that one run shows
# every error; its output goes to build/<preset>.log, and on failure the end of that log is shown.
#   bash scripts/build.sh PRESET TAG [TARGET...]   (TAG prefixes the progress line, e.g. run or
#                                                  soak; with targets, only those are built)
set -euo pipefail
preset=$1 tag=$2
shift 2
targets=()
if [ $# -gt 0 ]; then targets=(--target "$@"); fi
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mkdir -p build
echo "[$tag] configure and build ($preset${*:+: $*}), log in build/$preset.log"
if ! { cmake --preset "$preset" && cmake --build --preset "$preset" "${targets[@]}" -- -k 0; } >"build/$preset.log" 2>&1; then
  tail -60 "build/$preset.log" >&2
  exit 1
fi
