#!/usr/bin/env bash
# Builds everything and starts the program from its program folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [ -x dist/torvis ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec dist/torvis "$@"
fi
# Without the window program or without a display: show what the batch driver
# makes of the shipped examples, then compute one of them headless (mesh,
# static axisymmetric solution, VTK and CSV results that ParaView opens).
for f in dist/examples/*.sdo; do
  dist/torvis-batch --summary "$f"
done
out="${TMPDIR:-/tmp}/torvis-demo"
dist/torvis-batch dist/examples/disc.sdo --task "Осесимметричная статическая задача" --out "$out"
echo "Результаты расчёта примера: $out"
ls -l "$out"
