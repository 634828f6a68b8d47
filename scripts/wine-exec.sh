#!/usr/bin/env bash
# Runs a Windows program under Wine in the prefix named by WINEPREFIX, creating it on first use.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX must name the prefix to run in}"
: "${WINEARCH:=win32}"
here=$(cd "$(dirname "$0")" && pwd)
"$here/wine-prefix.sh" "$WINEPREFIX" "$WINEARCH" "${DREVON_WINE_GRAPHICS:-null}"
export WINEPREFIX WINEARCH WINEDEBUG=${WINEDEBUG:--all}
exec wine "$@"
