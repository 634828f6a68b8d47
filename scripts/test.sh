#!/usr/bin/env bash
# Runs every test of every preset: set-up, the tree's rules (shellcheck over the scripts, pyflakes
# over the Python, the C++ sources in the layout of .clang-format, with nullptr only and their
# includes in the layers of docs/architecture.md), then configure, build and
# ctest for win32, win64, host and fuzz (each fuzzer for a few seconds).
# Ends with each preset's ctest summary and one line totalling them.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root" || exit 1

bash scripts/setup.sh || exit 1

read -r -a presets <<<"${DREVON_PRESETS:-win32 win64 host fuzz}"
# As many tests at once as the cores this run may use (taskset's share, too); the rig's groups
# each claim two of them.
jobs=${DREVON_TEST_JOBS:-$(nproc)}
passed=0 failed=0 status=0
summaries=()

check_rules() {
  local sources findings=()
  echo "=== rules: shellcheck, pyflakes, clang-format, nullptr, layers"
  mapfile -t sources < <(git ls-files '*.cpp' '*.h')
  shellcheck -x scripts/*.sh .ci/run || findings+=(shellcheck)
  git ls-files -z '*.py' | xargs -0 pyflakes3 || findings+=(pyflakes)
  clang-format --dry-run --Werror "${sources[@]}" || findings+=(clang-format)
  if grep -nw NULL "${sources[@]}"; then findings+=("NULL (nullptr is the one null pointer)"); fi
  python3 scripts/check-layers.py || findings+=("layers (docs/architecture.md)")
  if [ ${#findings[@]} -eq 0 ]; then
    summaries+=("rules: clean")
  else
    summaries+=("rules: findings above: ${findings[*]}")
    return 1
  fi
}

# A full run writes about 5 GB under build/; short of room it fails part-way, far from the cause.
check_room() {
  local free_gb
  free_gb=$(df -Pk build | awk 'NR == 2 { print int($4 / 1048576) }')
  if [ "$free_gb" -lt 6 ]; then
    summaries+=("disk: only $free_gb GB free for build/, a full run needs about 5 GB")
    echo "[test] ${summaries[-1]}"
  fi
}

run_preset() {
  local preset=$1 log
  if ! bash scripts/build.sh "$preset" test; then
    summaries+=("$preset: build failed, log in build/$preset.log")
    return 1
  fi
  log=$(mktemp)
  if [[ $preset == win* ]]; then
    # shellcheck source=scripts/wine-env.sh
    source scripts/wine-env.sh "$preset"
    scripts/wine-prefix.sh "$WINEPREFIX" "$WINEARCH" null
    scripts/wine-warm.sh
  fi
  echo "=== $preset: ctest, $jobs at a time"
  ctest --preset "$preset" --parallel "$jobs" 2>&1 | tee "$log"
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
check_room
check_rules || status=1
for preset in "${presets[@]}"; do
  run_preset "$preset" || status=1
done

echo "=== summary"
for s in "${summaries[@]}"; do echo "$s"; done
echo "$passed passed, $failed failed"
exit "$status"
