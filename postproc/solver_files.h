#pragma once
// The solver programs' files in the solvers folder as a computation's
// outcome is judged from them (postproc/run_results.h). The programs never
// stop on numerical trouble, so old result files are removed before a run
// and afterwards the new ones must be there and the run log must report no
// failed factorisation step.
#include <string>

#include "exchange/result_files.h"

namespace postproc {

/// Removes (in any letter case) the result and log files of an earlier run:
/// DEFORM.TXT, DEFORMF.TXT, DATA1000.TXT and REZULT1.TXT.
void removeOldResults(const std::string& solversFolder);

// The readers of the eigenfrequency list, line 3 of DATA1.TXT, the nodal
// result file and the run log (exchange/result_files.h).
using exchange::countNodalResultLines;
using exchange::failedSolutionSteps;
using exchange::readAngularFrequencies;
using exchange::readRunAngularFrequency;

}  // namespace postproc
