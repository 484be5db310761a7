#!/usr/bin/env bash
# Builds the benchmarks in Release into build-bench/ and runs one: scripts/bench.sh <name> [args]
#   render  the photo mosaic of a 60 x 60 grid from a 335-tile library, 4000 and 8000 pixels
#   search  the tile search on a 100 x 100 grid and 399 caps, reference against fast, by signature
#           and by look; args: [picture]
#   capture caps found on generated tray photos: recall, precision, centre error, colour after
#           correction, and the time for a 24-megapixel photo of 100 caps; args: [trays]
#   micro   the small Google Benchmark cases
#   library adding the 335 photos of the supplied caps to a library, per photo, one thread against all;
#           args: [--baseline OLDER-CORVANE-CLI]
#   e2e     corvane-cli from picture to file with its stage times, one thread against all, and the
#           classic photomosaic program metapixel on a 100 x 100 job (installed for this comparison
#           when missing); args: [--baseline OLDER-CORVANE-CLI]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${CORVANE_BENCH_DIR:-$root/build-bench}
name=${1:-}
shift || true
case "$name" in
  render|micro|search|capture)
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_BUILD_TESTS=OFF >/dev/null
    cmake --build "$build" --target "bench_$name"
    "$build/bench/bench_$name" "$@"
    ;;
  e2e|library)
    if ! command -v metapixel >/dev/null; then
      # Only to time the classic program against ours; nothing of Corvane uses it.
      SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
      DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends metapixel >/dev/null ||
        echo "bench: metapixel could not be installed; the comparison is left out" >&2
    fi
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_BUILD_TESTS=OFF >/dev/null
    cmake --build "$build" --target "bench_$name"
    "$build/bench/bench_$name" "$@"
    ;;
  *)
    echo "usage: $0 render|micro|search|e2e|library|capture [args]" >&2
    exit 2
    ;;
esac
