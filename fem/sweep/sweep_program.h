#pragma once
// The run sequence of the frequency-response programs, in the working folder:
//  1. empty the result files; read the exchange deck and SWEEP.TXT;
//  2. build the frequency system once (ordering, assembly of K, M and the
//     loss part, boundary conditions);
//  3. per frequency form A(w), factorise and solve, and take the driven
//     electrode's charge: Y = jwQ/V (envelope path: frequencies shared
//     among threads, each with its own matrix, the result independent of
//     their number; sparse path: frequencies shared among worker
//     processes, frequency_processes.h);
//  4. bracket the maxima of |Y|, refine them with the eigenfrequency code
//     (short-circuited electrode) and pair each with its antiresonance
//     (open electrode), keeping the pairs of modes with a charge;
//  5. the capacitances: C^T at the start frequency, C^S of the blocked body
//     (the limit of Q/V far above every mode of the mesh);
//  6. write IMPEDANCE.TXT and RESONANCE.TXT (sweep_tables.h).
// Input errors print a message naming the file to `errors`, leave the
// result files empty and return 1.
#include <filesystem>
#include <ostream>
#include <vector>

#include "fem/material_reduction.h"
#include "fem/sweep/sweep_tables.h"

namespace fem {

/// Sizes and seconds of one run, for benchmarks.
struct SweepReport {
  int equations = 0;
  long long storedEntries = 0;  ///< of A(w): the envelope, or the sparse pattern
  bool sparse = false;          ///< the sparse path
  int threads = 1;
  double setupSeconds = 0.0, sweepSeconds = 0.0, resonanceSeconds = 0.0;
};

/// Threads for the frequencies: the solver programs' thread count
/// (TORVIS_THREADS when set, else the machine's cores), at most 64.
int sweepThreads();

class FrequencySystem;

/// Y at every frequency of `f`, computed by `threads` threads (on the
/// sparse path, whose library cannot run two factorisations at once in one
/// process, by as many processes).
std::vector<ImpedancePoint> sweepAdmittance(const FrequencySystem& system,
                                            const std::vector<double>& f, int threads);

/// Runs the program in `folder`; returns the exit code.
int runSweepProgram(const std::filesystem::path& folder, Geometry geometry, std::ostream& errors,
                    SweepReport* report = nullptr);

}  // namespace fem
