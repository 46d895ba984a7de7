#pragma once
// The solver programs' files in the solvers folder as a computation's
// outcome is judged from them (postproc/run_results.h). The programs never
// stop on numerical trouble, so old result files are removed before a run
// and afterwards the new ones must be there and the run log must report no
// failed factorisation step.
#include <optional>
#include <string>
#include <vector>

namespace postproc {

/// Removes (in any letter case) the result and log files of an earlier run:
/// DEFORM.TXT, DEFORMF.TXT, DATA1000.TXT and REZULT1.TXT.
void removeOldResults(const std::string& solversFolder);

/// Angular frequencies of the eigenfrequency file (one per line, "D" or "E"
/// before the exponent), until the end or the first line that is no number.
/// Nothing when the file cannot be opened.
std::optional<std::vector<double>> readAngularFrequencies(const std::string& path);

/// The angular frequency of a run: the first number on line 3 of the
/// solver programs' parameter file DATA1.TXT (rad/s, 0 for a static run).
/// Nothing when the file cannot be opened or that line holds no number.
std::optional<double> readRunAngularFrequency(const std::string& path);

/// Lines of a nodal result file that hold a node number and three reals
/// (the harmonic programs' DEFORM.TXT); 0 when the file cannot be opened.
int countNodalResultLines(const std::string& path);

/// The "IFLAG n" values of the run log that are not 0.
std::vector<int> failedSolutionSteps(const std::string& path);

}  // namespace postproc
