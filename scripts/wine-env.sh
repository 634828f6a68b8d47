#!/usr/bin/env bash
# The Wine environment of a Windows preset, the one place it is set: the prefix, its architecture,
# Wine's debug channels and the Japanese locale.
#   bash scripts/wine-env.sh win32|win64 [PREFIX]    prints VAR=value lines (CMake and the rig read them)
#   source scripts/wine-env.sh win32|win64 [PREFIX]  exports them
# PREFIX defaults to build/<preset>/wineprefix.
wine_env_lines() {
  local arch=$1 prefix=${2:-}
  case $arch in win32|win64) ;; *) echo "wine-env: the preset is win32 or win64, not '$arch'" >&2; return 2 ;; esac
  if [ -z "$prefix" ]; then
    prefix="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build/$arch/wineprefix"
  fi
  printf '%s\n' "WINEPREFIX=$prefix" "WINEARCH=$arch" "WINEDEBUG=-all" "LANG=ja_JP.UTF-8" "LC_ALL=ja_JP.UTF-8"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  wine_env_lines "$@"
else
  wine_env_text=$(wine_env_lines "$@") || return
  while IFS='=' read -r wine_env_name wine_env_value; do
    export "$wine_env_name=$wine_env_value"
  done <<<"$wine_env_text"
  unset wine_env_text wine_env_name wine_env_value
fi
