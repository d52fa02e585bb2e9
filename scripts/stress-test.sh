#!/usr/bin/env bash
# Runs every test three times in a row on a machine made busy on purpose: a busy loop on
# every processor, and ctest running twice as many tests at once as there are processors.
# A test that waits a fixed time for something instead of waiting for it fails here.
# Builds first (before the load), like scripts/test.sh; ZARVEL_SANITIZE=1 runs the
# sanitizer build instead. Prints each run's time and the slowest tests; fails when a run
# fails.
# Usage: stress-test.sh [runs] [tests]   (runs: default 3; tests: a ctest name pattern,
# such as 'ShellDialogs\.OpenTyped', to run those tests alone; default all)
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-3}"
solo=()
if [ -n "${2:-}" ]; then solo=(-R "$2"); fi
cpus=$(nproc)
source scripts/build-for-tests.sh

# The load: one busy loop per processor, ended (by their own ids) however this script ends;
# each also ends by itself after two hours should this script be killed outright.
busy=()
stop_load() {
  for p in "${busy[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${busy[@]}"; do wait "$p" 2>/dev/null || true; done
}
trap stop_load EXIT
for _ in $(seq "$cpus"); do
  timeout 7200 sh -c 'while :; do :; done' &
  busy+=($!)
done

log=$(mktemp -d)
failed=0
for r in $(seq "$runs"); do
  start=$(date +%s)
  if ctest --test-dir "$build" --output-on-failure --timeout 300 --parallel $((2 * cpus)) "${solo[@]}" \
    >"$log/run$r.txt" 2>&1 && ! grep -q 'No tests were found' "$log/run$r.txt"; then
    result=passed
  else
    result=FAILED
    failed=1
  fi
  echo "run $r of $runs: $result in $(($(date +%s) - start)) s"
  grep -E '^[0-9]+% tests passed' "$log/run$r.txt" || true
  [ "$result" = passed ] || grep -E '^\s+[0-9]+ - |\*\*\*Failed|\*\*\*Timeout' "$log/run$r.txt" || true
done
stop_load
trap - EXIT

# The slowest tests of all the runs (each test's longest time).
echo "slowest tests:"
cat "$log"/run*.txt |
  sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) \.+ *(\*\*\*)?[A-Za-z]+ +([0-9.]+) sec.*/\3 \1/p' |
  awk '{ if (!($2 in m) || $1 > m[$2]) m[$2] = $1 } END { for (t in m) printf "  %8.1f s  %s\n", m[t], t }' |
  sort -k1,1nr | awk 'NR <= 12' # reads the whole list: head would leave sort writing into a
                                # closed pipe, and pipefail end the script with 141
echo "full logs: $log"
exit "$failed"
