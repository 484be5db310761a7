#!/usr/bin/env bash
# Builds the benchmarks in Release into build-bench/ and runs one: scripts/bench.sh <name> [args]
#   render  the photo mosaic of a 60 x 60 grid from a 335-tile library, 4000 and 8000 pixels
#   search  the tile search on a 100 x 100 grid and 399 caps, reference against fast, by signature
#           and by look; args: [picture]
#   micro   the small Google Benchmark cases
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${CORVANE_BENCH_DIR:-$root/build-bench}
name=${1:-}
shift || true
case "$name" in
  render|micro|search)
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_BUILD_TESTS=OFF >/dev/null
    cmake --build "$build" --target "bench_$name"
    "$build/bench/bench_$name" "$@"
    ;;
  *)
    echo "usage: $0 render|micro|search [args]" >&2
    exit 2
    ;;
esac
