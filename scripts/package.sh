#!/usr/bin/env bash
# Builds the download from a clean build folder (build/package) and leaves in dist/:
# Drevon-<version>-win32.zip, Drevon-<version>-win32-setup.exe and SHA256SUMS for both.
# Time stamps come from the last commit, so the same commit gives the same bytes anywhere.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/setup.sh
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export SOURCE_DATE_EPOCH

rm -rf build/package dist
bash scripts/build.sh package package
echo "[package] packing, log in build/package.log"
if ! cpack --config build/package/CPackConfig.cmake -B build/package/out >>build/package.log 2>&1; then
  tail -40 build/package.log >&2
  exit 1
fi
mkdir dist
cp build/package/out/Drevon-*-win32.zip build/package/out/Drevon-*-win32-setup.exe dist/
(cd dist && sha256sum -- *.zip *.exe >SHA256SUMS && cat SHA256SUMS)
