#!/usr/bin/env bash
# Builds the readers' libFuzzer targets with clang (in build-fuzz/) and runs each of them
# for a while on a working copy of the seed corpus in fuzz/corpus/.
#   bash scripts/fuzz.sh [seconds per target, default 60] [reader ...]
# Readers: progetto versioneprecedente lingua tabellaestremi opzioni anteprima (default:
# all six; anteprima is the Open dialog's preview of the project file).
# ZARVEL_JOBS limits the build's parallel jobs (default: every processor).
# Each target runs with value profiling (comparisons with a field's value guide the
# search) and, where the format has one, the dictionary fuzz/dizionari/<reader>.dict of
# its keys and magic values; the seed corpus holds valid files to start from. The
# fixed-layout files (progetto, anteprima, opzioni) are also mutated field by field
# (fuzz/ConfrontiFuzz.h): a field gets the constant that a check compares it with.
# New inputs that widen the coverage go to build-fuzz/corpus/<reader>/, findings to
# build-fuzz/crashes/<reader>/; the exit status is 1 when any target found one.
set -euo pipefail
cd "$(dirname "$0")/.."
# clang, and libFuzzer with the sanitizer runtimes (libclang-rt), from Debian's packages.
bash scripts/setup-deps.sh clang-14 libclang-rt-14-dev

secondi=${1:-60}
shift || true
lettori=("$@")
[ ${#lettori[@]} -eq 0 ] && lettori=(progetto versioneprecedente lingua tabellaestremi opzioni anteprima)

cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZARVEL_FUZZ=ON -DZARVEL_BUILD_TESTS=OFF
cmake --build build-fuzz --parallel "${ZARVEL_JOBS:-$(nproc)}" --target "${lettori[@]/#/fuzz_}"

# As the test command runs the tests: what the targets make for a while stays in the build
# folder, and Qt has a private runtime folder there (without one it warns and falls back to a
# shared one in the system's temporary folder, which it leaves behind).
mkdir -p build-fuzz/tmp
TMPDIR="$(cd build-fuzz/tmp && pwd)"
export TMPDIR
export QT_QPA_PLATFORM=offscreen
source scripts/runtime-dir.sh

# What the libraries keep for the life of the process is no leak of the readers.
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

esito=0
riepilogo=()
for l in "${lettori[@]}"; do
  lavoro=build-fuzz/corpus/$l
  crash=build-fuzz/crashes/$l
  mkdir -p "$lavoro" "$crash"
  log=build-fuzz/fuzz_$l.log
  echo "== fuzz_$l for ${secondi}s"
  opzioni=(-max_total_time="$secondi" -timeout=20 -rss_limit_mb=4096 -use_value_profile=1
           -artifact_prefix="$crash/" -print_final_stats=1)
  [ -f "fuzz/dizionari/$l.dict" ] && opzioni+=(-dict="fuzz/dizionari/$l.dict")
  # The working corpus first: new inputs are written there, the seeds stay as they are.
  if ! build-fuzz/bin/fuzz_"$l" "$lavoro" "fuzz/corpus/$l" "${opzioni[@]}" >"$log" 2>&1; then
    esito=1
    echo "fuzz_$l: a finding, see $log and $crash/"
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  cov=$(grep -E '^#[0-9]+' "$log" | tail -1 | grep -o 'cov: [0-9]*' | grep -o '[0-9]*' || true)
  ft=$(grep -E '^#[0-9]+' "$log" | tail -1 | grep -o 'ft: [0-9]*' | grep -o '[0-9]*' || true)
  riepilogo+=("fuzz_$l: runs ${runs:-?}, coverage ${cov:-?} edges, ${ft:-?} features")
done
printf '%s\n' "${riepilogo[@]}"
exit $esito
