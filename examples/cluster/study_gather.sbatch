#!/bin/bash
# Gathers the rows of a TORVIS parameter study run as a Slurm job array
# (study_row.sbatch) into RESULTS/study_results.csv:
#
#   sbatch --dependency=afterany:<array job id> study_gather.sbatch STUDY.csv [RESULTS]
#
# A row that did not run is listed with the status "не считалась".
#SBATCH --job-name=torvis-gather
#SBATCH --ntasks=1
#SBATCH --cpus-per-task=1
#SBATCH --output=torvis-gather-%j.out
set -euo pipefail
study=${1:?usage: sbatch study_gather.sbatch STUDY.csv [RESULTS]}
out=()
if [ $# -ge 2 ]; then out=(--out "$2"); fi
exec "${TORVIS_BATCH:-torvis-batch}" --study "$study" --gather "${out[@]}"
