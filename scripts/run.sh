#!/usr/bin/env bash
# Builds everything and starts the program from its program folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [ -x dist/torvis ]; then
  exec dist/torvis "$@"
fi
# Until the window program is built, show what the batch driver makes of the
# shipped examples.
for f in dist/examples/*.sdo; do
  dist/torvis-batch --summary "$f"
done
