#!/usr/bin/env bash
# Starts a persistent wineserver for the prefix in WINEPREFIX, then Wine's services with their
# output sent away, so that no service inherits the caller's pipe (ctest's) and keeps it open.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX must name the prefix to warm}"
wineserver -p
wine cmd /c exit </dev/null >/dev/null 2>&1 || true
