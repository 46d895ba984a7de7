#!/bin/bash
# A TORVIS parameter study spread over several hosts with GNU parallel:
#
#   study_parallel.sh STUDY.csv HOSTS [RESULTS]
#
# HOSTS is a GNU parallel --sshloginfile (one "N/host" line per host: N runs
# at once there). The study file, the models and RESULTS must be on a file
# system every host sees under the same path, and torvis-batch must be
# installed there too (TORVIS_BATCH names it; default: the one on PATH).
# Each row is one independent run; the rows are gathered at the end into
# RESULTS/study_results.csv.
set -euo pipefail
study=${1:?usage: study_parallel.sh STUDY.csv HOSTS [RESULTS]}
hosts=${2:?usage: study_parallel.sh STUDY.csv HOSTS [RESULTS]}
out=()
if [ $# -ge 3 ]; then out=(--out "$3"); fi
batch=${TORVIS_BATCH:-torvis-batch}
# Rows: the lines after the header that are not blank.
rows=$(( $(grep -cv '^[[:space:],]*$' "$study") - 1 ))
seq 1 "$rows" | parallel --sshloginfile "$hosts" --workdir "$PWD" \
  "$batch" --study "$study" --row {} "${out[@]}" || true
exec "$batch" --study "$study" --gather "${out[@]}"
