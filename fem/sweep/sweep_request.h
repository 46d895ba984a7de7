#pragma once
// The request of a frequency-response sweep, read from SWEEP.TXT in the
// working folder (one value a line, reals in the plug-ins' 21-character form,
// integers "(I5)"):
//   1 start frequency, Hz (> 0)        2 end frequency, Hz (> start)
//   3 number of points (2..100000)     4 spacing: 0 linear, 1 logarithmic
//   5 mechanical quality factor Qm (0 = no mechanical loss)
//   6 dielectric loss tangent tan(delta) (0 = none)
//   7 depth of a plane body, m (results are per this depth; > 0)
//   8 optional: a frequency in Hz (> 0) at which only the response field is
//     wanted (DEFORM.TXT instead of the tables); missing or 0: the sweep
// and, optionally, QLOSS.TXT: one line per material, its own mechanical
// loss factor 1/Qm (0: the run's Qm applies).
#include <filesystem>
#include <string>
#include <vector>

namespace fem {

struct SweepRequest {
  double fStart = 1000.0, fEnd = 100000.0;
  int points = 200;
  bool logarithmic = false;
  double Qm = 0.0;
  double tanDelta = 0.0;
  double depth = 1.0;
  double responseHz = 0.0;  ///< > 0: only the field at this frequency
  std::vector<double> materialLoss;  ///< per material, 1/Qm; 0 or absent: the run's

  /// The frequencies of the sweep, Hz, ascending.
  std::vector<double> frequencies() const;
  /// Mechanical loss factor (1/Qm) of material m.
  double lossFactor(int m) const;
  bool lossy() const;
};

/// Reads SWEEP.TXT (and QLOSS.TXT when present); throws InputError naming
/// the file, the line and what is wrong.
SweepRequest readSweepRequest(const std::filesystem::path& folder);

/// The text of SWEEP.TXT for `request` (the plug-ins' layout).
std::string sweepRequestText(const SweepRequest& request);

}  // namespace fem
