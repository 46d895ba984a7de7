#!/bin/bash
# One row of a TORVIS parameter study per task of a Slurm job array:
#
#   sbatch --array=1-N study_row.sbatch STUDY.csv [RESULTS]
#
# N is the number of rows of the study file (its lines after the header).
# Row K runs in a private folder of its own and writes RESULTS/row_K/
# (RESULTS defaults to STUDY_results beside the study file, which must be on
# a file system every node sees). Gather the rows when the array has ended:
#
#   sbatch --dependency=afterany:<array job id> study_gather.sbatch STUDY.csv [RESULTS]
#
# TORVIS_BATCH names the torvis-batch to run (default: the one on PATH).
#SBATCH --job-name=torvis-study
#SBATCH --ntasks=1
#SBATCH --cpus-per-task=1
#SBATCH --output=torvis-study-%A_%a.out
set -euo pipefail
study=${1:?usage: sbatch --array=1-N study_row.sbatch STUDY.csv [RESULTS]}
row=${SLURM_ARRAY_TASK_ID:?start this script as a job array (sbatch --array=1-N)}
out=()
if [ $# -ge 2 ]; then out=(--out "$2"); fi
export TORVIS_THREADS=${SLURM_CPUS_PER_TASK:-1}
exec "${TORVIS_BATCH:-torvis-batch}" --study "$study" --row "$row" "${out[@]}"
