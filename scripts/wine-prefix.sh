#!/usr/bin/env bash
# wine-prefix.sh PREFIX win32|win64 [null|x11]
# Creates a private Wine prefix once, in the environment of scripts/wine-env.sh, with "MS UI Gothic"
# mapped to IPAGothic. "null" (the default) selects Wine's null graphics driver, so windows work
# without X.
set -euo pipefail
prefix=$1 arch=$2 graphics=${3:-null}

mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9
if [ -f "$prefix/.drevon-ready" ]; then exit 0; fi

echo "[wine-prefix] creating $arch prefix $prefix ($graphics graphics)" >&2
rm -rf "$prefix"
# shellcheck source=scripts/wine-env.sh
source "$(dirname "$0")/wine-env.sh" "$arch" "$prefix"
# Mono and Gecko are not needed and would ask to be downloaded.
export WINEDLLOVERRIDES="mscoree,mshtml="
wineboot -i </dev/null >/dev/null 2>&1
if [ "$graphics" = null ]; then
  wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f </dev/null >/dev/null 2>&1
fi
wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'MS UI Gothic' /d IPAGothic /f </dev/null >/dev/null 2>&1
wineserver -w
touch "$prefix/.drevon-ready"
