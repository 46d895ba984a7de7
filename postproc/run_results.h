#pragma once
// What a computation left in the "solvers" folder, as the window program and
// the batch driver both take it: whether the run succeeded, the eigenfrequency
// list, the mode shape shown (loaded into result slots 1 to 3) and the
// post-processor's quantities (slots 4 to 35). Nobody else reads the
// solver's result files or its run log for these purposes.
//
// The outcome is judged from the files, not from the messages shown on the
// way: the plug-ins remove old result files before they start a program, so
// a missing or short result file means the program did not finish; a run log
// reporting a failed factorisation step or non-numbers in the values means a
// singular system.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fem/sweep/sweep_tables.h"
#include "model/object_2d.h"
#include "platform/process.h"
#include "platform/user_messages.h"

namespace postproc {

/// The outcome of a step: ok, or the one-line reason it failed.
struct RunStatus {
  bool ok = true;
  std::string message;
};

class RunResults {
 public:
  /// `solversFolder` ends with the path separator.
  explicit RunResults(std::string solversFolder);
  const std::string& folder() const { return folder_; }

  /// Removes the result files and run log of an earlier computation.
  void removeOldResults() const;
  /// Judges the computation that just ended (the plug-in has stored the
  /// first solution in the model); an eigenfrequency run then shows mode 1.
  /// The post-processor's quantities of the earlier solution (slots 4 to 35)
  /// are set to 0: they no longer belong to the values shown.
  /// A frequency-response run (it leaves the impedance table instead of
  /// nodal results) is judged by its two tables.
  RunStatus judgeComputation(model::Object_2D& model, bool multiValue);

  /// Whether the computation was a frequency response: its impedance table
  /// is there (the tables of earlier runs are removed before each run).
  bool frequencyResponse() const;
  /// The curve and the resonance table of a frequency response; throws
  /// std::runtime_error naming the file when one is missing or malformed.
  std::vector<fem::ImpedancePoint> impedanceCurve() const;
  fem::ResonanceTable resonanceTable() const;

  /// Angular frequencies of the eigenfrequency list; nothing without the file.
  std::optional<std::vector<double>> angularFrequencies() const;
  /// The list items "1) 1.2346E+004".
  std::vector<std::string> eigenfrequencyItems() const;
  /// The angular frequency the harmonic program ran at (0 for a static run).
  std::optional<double> runAngularFrequency() const;

  /// Loads mode k (from 1) into result slots 1 to 3; false when the mode
  /// file has no such mode (the values read so far stay). Another mode than
  /// the one shown sets slots 4 to 35 to 0 (they were derived from that one).
  bool loadMode(int k, model::Object_2D& model);
  /// The mode in the model (1 after an eigenfrequency run, 0 before).
  int currentMode() const { return mode_; }

  /// The quantities after a post-processor run: "U", "V", "Phi", then one
  /// name per loaded "UZ" file; empty when the post-processor was not run.
  struct Postprocessed {
    RunStatus status;
    std::vector<std::string> quantities;
  };
  /// Runs the post-processor `value` registered for `taskType` on the mode
  /// shown: refuses an empty entry and a program that is not there (with a
  /// message), writes the mode file, writes the selection files only when
  /// `writeSelection` (else the user's choice stays), and reports a
  /// post-processor that ended with an error with its reason.
  Postprocessed runPostprocessor(const std::string& value, const std::string& taskType,
                                 model::Object_2D& model, const platform::WaitHooks& hooks,
                                 platform::UserMessages& messages, bool writeSelection,
                                 const std::function<void()>& advanceProgress);

 private:
  std::string folder_;
  int mode_ = 0;
  static void clearDerived(model::Object_2D& model);
};

}  // namespace postproc
