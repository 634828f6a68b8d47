#!/usr/bin/env bash
# Runs every fuzzer the fuzz preset builds (the tests ctest labels fuzz that are programs in
# build/fuzz/fuzz/) for a fixed time (default 300 s), all at once, from the committed seeds into a
# fresh corpus, and prints what each did. Not one of the tests: `ctest --preset fuzz` runs them a
# few seconds each.
#   bash scripts/fuzz.sh [seconds]
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root" || exit 1
seconds=${1:-300}
[[ $seconds =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [seconds]" >&2; exit 2; }

bash scripts/setup.sh || exit 1
bash scripts/build.sh fuzz fuzz || exit 1

out=build/fuzz/fuzz/run
rm -rf "$out"
fuzzers=()
while read -r name; do
  if [[ -f build/fuzz/fuzz/$name && -x build/fuzz/fuzz/$name ]]; then fuzzers+=("$name"); fi
done < <(ctest --test-dir build/fuzz -N -L fuzz | sed -n 's/^ *Test *#[0-9]*: //p')
[ ${#fuzzers[@]} -gt 0 ] || { echo "$0: the fuzz build lists no fuzzer" >&2; exit 1; }
pids=()
for f in "${fuzzers[@]}"; do
  mkdir -p "$out/$f/corpus" "$out/$f/artifacts"
  "build/fuzz/fuzz/$f" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$out/$f/artifacts/" "$out/$f/corpus" "tests/fuzz/seeds/$f" >"$out/$f/log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || status=1
done

printf '%-24s %8s %12s %9s %6s %6s %8s %8s\n' fuzzer seconds execs exec/s cov ft corpus crashes
for f in "${fuzzers[@]}"; do
  log="$out/$f/log"
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  last=$(grep -E '^#[0-9]+.*cov: ' "$log" | tail -1)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  corp=$(find "$out/$f/corpus" -mindepth 1 -maxdepth 1 | wc -l)
  crashes=$(find "$out/$f/artifacts" -mindepth 1 -maxdepth 1 | wc -l)
  rate=$(( ${execs:-0} / seconds ))
  printf '%-24s %8s %12s %9s %6s %6s %8s %8s\n' "$f" "$seconds" "${execs:--}" "$rate" "${cov:--}" "${ft:--}" \
    "$corp" "$crashes"
done
echo "logs, corpora and any crashing inputs: $out/<fuzzer>/"
exit "$status"
