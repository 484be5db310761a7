#!/usr/bin/env bash
# Installs what is missing, builds (Release), and runs the main job: the program on a display;
# without one, a mosaic from the embedded default picture and cap library through corvane-cli.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
export CORVANE_BUILD_DIR=${CORVANE_BUILD_DIR:-$root/build-release}
"$root/scripts/build.sh" -DCMAKE_BUILD_TYPE=Release
build=$CORVANE_BUILD_DIR

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x "$build/app/corvane" ]; then
  exec "$build/app/corvane" "$@"
fi
if [ -x "$build/cli/corvane-cli" ]; then
  out=${CORVANE_OUT:-$root/out}
  mkdir -p "$out"
  "$build/cli/corvane-cli" mosaic --out "$out/mosaic.jpg" --project "$out/DefaultMosaic" "$@"
  echo "Mosaic picture: $out/mosaic.jpg"
  echo "Project folder: $out/DefaultMosaic"
  exit 0
fi
echo "The mosaic tools are not built yet; running the benchmarks of what exists." >&2
"$build/bench/bench_micro" --benchmark_min_time=0.05
