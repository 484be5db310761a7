#!/usr/bin/env bash
# Writes a PNG of each window of the desktop program into OUTDIR: the program starts on the
# offscreen platform in a fresh data folder, opens a default mosaic made by corvane-cli, and
# pictures every window ("Form1.png" is the main window, the others are named by their windows).
# Usage: scripts/screenshots.sh OUTDIR   (builds into $CORVANE_BUILD_DIR or build/ when needed)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:?usage: scripts/screenshots.sh OUTDIR}
build=${CORVANE_BUILD_DIR:-$root/build}
if [ ! -x "$build/app/corvane" ] || [ ! -x "$build/cli/corvane-cli" ]; then
  CORVANE_BUILD_DIR=$build "$root/scripts/build.sh"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export CORVANE_USER_DIR="$work/user" QT_QPA_PLATFORM=offscreen
mkdir -p "$out"
out=$(cd "$out" && pwd)

"$build/cli/corvane-cli" mosaic --seed 1911 --project "$work/Default Mosaic" --out "$work/mosaic.jpg" >/dev/null
"$build/app/corvane" "$work/Default Mosaic/Mosaic.Prj" --screenshots "$out"
