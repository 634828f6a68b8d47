#!/usr/bin/env bash
# Configures and builds one preset quietly, its output in build/<preset>.log; on failure shows
# the end of that log.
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
if ! { cmake --preset "$preset" && cmake --build --preset "$preset" "${targets[@]}"; } >"build/$preset.log" 2>&1; then
  tail -40 "build/$preset.log" >&2
  exit 1
fi
