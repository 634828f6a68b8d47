#!/usr/bin/env bash
# Runs every test of every preset: set-up, configure, build, then ctest for win32, win64, host and
# fuzz (each fuzzer for a few seconds).
# Ends with each preset's ctest summary and one line totalling them.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/setup.sh || exit 1

presets=(${DREVON_PRESETS:-win32 win64 host fuzz})
passed=0 failed=0 status=0
summaries=()

wine_env() {
  export WINEPREFIX="$root/build/$1/wineprefix" WINEDEBUG=-all LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
  if [ "$1" = win32 ]; then export WINEARCH=win32; else export WINEARCH=win64; fi
}

run_preset() {
  local preset=$1 log
  echo "=== $preset: configure and build"
  cmake --preset "$preset" >"build/$preset.log" 2>&1 || { cat "build/$preset.log"; return 1; }
  cmake --build --preset "$preset" -- -k 0 >>"build/$preset.log" 2>&1 || { tail -60 "build/$preset.log"; return 1; }
  log=$(mktemp)
  if [[ $preset == win* ]]; then
    wine_env "$preset"
    scripts/wine-prefix.sh "$WINEPREFIX" "$WINEARCH" null
    # A persistent server first, then Wine's services with their output sent away,
    # so that no service inherits ctest's pipe and keeps it open.
    wineserver -p
    wine cmd /c exit </dev/null >/dev/null 2>&1
  fi
  echo "=== $preset: ctest"
  ctest --preset "$preset" 2>&1 | tee "$log"
  local rc=${PIPESTATUS[0]}
  if [[ $preset == win* ]]; then wineserver -k || true; fi
  local line
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -1)
  summaries+=("$preset: ${line:-no summary}")
  if [[ $line =~ ([0-9]+)\ tests\ failed\ out\ of\ ([0-9]+) ]]; then
    failed=$((failed + BASH_REMATCH[1]))
    passed=$((passed + BASH_REMATCH[2] - BASH_REMATCH[1]))
  fi
  rm -f "$log"
  return "$rc"
}

mkdir -p build
for preset in "${presets[@]}"; do
  run_preset "$preset" || status=1
done

echo "=== summary"
for s in "${summaries[@]}"; do echo "$s"; done
echo "$passed passed, $failed failed"
exit "$status"
