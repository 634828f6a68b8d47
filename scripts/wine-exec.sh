#!/usr/bin/env bash
# Runs a Windows program under Wine in the prefix named by WINEPREFIX (of the architecture in
# WINEARCH, win32 unless set), creating it on first use. CMake's cross-compiling emulator.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX must name the prefix to run in}"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/wine-env.sh
source "$here/wine-env.sh" "${WINEARCH:-win32}" "$WINEPREFIX"
"$here/wine-prefix.sh" "$WINEPREFIX" "$WINEARCH" "${DREVON_WINE_GRAPHICS:-null}"
exec wine "$@"
