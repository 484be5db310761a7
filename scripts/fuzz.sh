#!/usr/bin/env bash
# Builds the readers' fuzz harnesses with clang, AddressSanitizer and UBSan (in build-fuzz/, or
# $CORVANE_FUZZ_BUILD_DIR) and runs them with libFuzzer:
#   scripts/fuzz.sh NAME SECONDS   one harness: project, quick_save, library, pattern, pack_list, zip,
#                                  stock, matching, tile_base
#   scripts/fuzz.sh all SECONDS    each harness in turn, one at a time
# The seeds in tests/fuzz/corpus/NAME are read, never changed; what the fuzzer finds interesting is
# kept in the build folder. An input that crashes, leaks or hangs is written to
# tests/fuzz/crashes/NAME/: add it to the repository and the normal test run replays it for ever.
# Installs clang and libFuzzer from Debian when they are missing (they are not in install-deps.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
harnesses=(project quick_save library pattern pack_list zip stock matching tile_base)

usage() { echo "usage: scripts/fuzz.sh NAME|all SECONDS   (NAME: ${harnesses[*]})" >&2; exit 2; }
[ $# -eq 2 ] || usage
[[ "$2" =~ ^[0-9]+$ ]] || usage
if [ "$1" = all ]; then selected=("${harnesses[@]}"); else
  [[ " ${harnesses[*]} " == *" $1 "* ]] || usage
  selected=("$1")
fi

missing=()
for p in clang-14 libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

build=${CORVANE_FUZZ_BUILD_DIR:-$root/build-fuzz}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCORVANE_FUZZ=ON -DCORVANE_BUILD_TESTS=OFF -DCORVANE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target "${selected[@]/#/fuzz_}"

# Inputs: small files for the text and record readers; the large-file readers take a length and
# the first bytes laid over a real file, so a few kilobytes reach past their headers.
declare -A max_len=([project]=98304 [quick_save]=65536 [library]=65536 [pattern]=4096 [pack_list]=8192 [zip]=65536 [stock]=8192 [matching]=1024 [tile_base]=2048)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
status=0
summary=()
for name in "${selected[@]}"; do
  work="$build/corpus/$name"
  crashes="$root/tests/fuzz/crashes/$name"
  mkdir -p "$work" "$crashes"
  log="$build/fuzz-$name.log"
  echo "== fuzz_$name for $2 s (log: $log)"
  if ! "$build/tests/fuzz/fuzz_$name" "$work" "$root/tests/fuzz/corpus/$name" -max_total_time="$2" \
      -max_len="${max_len[$name]}" -timeout=30 -rss_limit_mb=3072 -print_final_stats=1 \
      -artifact_prefix="$crashes/" >"$log" 2>&1; then
    status=1
    echo "fuzz_$name found a problem: see $log and $crashes" >&2
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -1)
  summary+=("$name: ${runs:-?} executions, ${cov:-no coverage line}")
done
printf '%s\n' "${summary[@]}"
exit $status
