#pragma once
// The frequencies of a sweep on the sparse path, shared among worker
// processes. The sequential sparse library cannot run two factorisations at
// once in one process, and on two-dimensional models the BLAS threads of
// one factorisation use the cores poorly; separate processes can.
//
// This process solves the first frequency (which orders the pattern and
// tells the size of one factorisation), then starts as many workers as the
// cores and the available memory allow; each inherits the system and the
// ordered pattern, takes every k-th of the remaining frequencies on one BLAS
// thread and sends its admittances back through a pipe. A worker that
// cannot be started or ends without sending all of its points (a crash, a
// lack of memory) costs time, not results: its points are solved here
// afterwards. Each point is the one frequency's own solution, so the curve
// does not depend on the number of workers.
#include <vector>

#include "fem/sweep/sweep_tables.h"

namespace fem {

class FrequencySystem;

/// Y at every frequency of `f` on the sparse path of `system`, with at most
/// `processes` worker processes; `workersStarted`, when given, receives how
/// many were started.
std::vector<ImpedancePoint> sweepInProcesses(const FrequencySystem& system,
                                             const std::vector<double>& f, int processes,
                                             int* workersStarted = nullptr);

}  // namespace fem
