#!/usr/bin/env bash
# The soak: set up, build, then a long run of random user actions on the released Drevon.exe under
# Wine (default 30 minutes), checked at the end against the journals and the process's figures.
# Not one of the tests. Prints its seed first; the same seed plays the same actions again.
#   bash scripts/soak.sh [--minutes N] [--seed S] [--arch win32|win64] [--units 27,35,45,57]
# Leaves its files in build/<arch>/e2e/soak/ (soak-report.json, journals, actions).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
arch=win32
args=()
while [ $# -gt 0 ]; do
  case $1 in
    --arch) arch=$2; shift 2 ;;
    --minutes|--seed|--units) args+=("$1" "$2"); shift 2 ;;
    *) echo "usage: bash scripts/soak.sh [--minutes N] [--seed S] [--arch win32|win64] [--units LIST]" >&2; exit 2 ;;
  esac
done
case $arch in win32|win64) ;; *) echo "soak: --arch is win32 or win64" >&2; exit 2 ;; esac
bash scripts/setup.sh
bash scripts/build.sh "$arch" soak
PYTHONPATH=$(bash scripts/python-path.sh)
export PYTHONPATH
exec python3 tests/reliability/soak.py --build-dir "build/$arch" --arch "$arch" "${args[@]}"
