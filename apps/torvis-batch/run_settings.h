#pragma once
// Settings of one batch run given on the command line. Each overrides the
// value the program folder's parameter files hold, for this run only: they
// are written into the run's private copies of those files, never into the
// installation's.
#include <optional>
#include <string>
#include <utility>

namespace batch {

struct RunSettings {
  std::optional<double> elementArea;  ///< --element-area: default element area of the mesher
  std::optional<double> minAngle;     ///< --min-angle, degrees
  std::optional<double> frequencyHz;  ///< --frequency: static and harmonic tasks
  std::optional<int> modes;           ///< --modes: eigenfrequencies wanted
  std::optional<double> shiftHz;      ///< --shift: eigenfrequency search shift
  std::optional<std::pair<double, double>> rangeHz;  ///< --range F1:F2: eigenfrequency sweep
  std::optional<bool> planeStress;  ///< --plane-stress (true) or --plane-strain (false)
  /// Frequency-response tasks: --sweep START:END:POINTS[:log], --qm, --tan-delta, --depth.
  struct Sweep {
    double startHz = 0, endHz = 0;
    int points = 0;
    bool logarithmic = false;
  };
  std::optional<Sweep> sweep;
  std::optional<double> qm, tanDelta, depth;
  /// --solver auto|envelope|sparse: the solver programs' factorisation path
  /// (0 chosen by the model's size, 1 envelope, 2 sparse).
  std::optional<int> factorisation;

  bool any() const {
    return elementArea || minAngle || frequencyHz || modes || shiftHz || rangeHz || planeStress ||
           sweepSettings() || factorisation;
  }
  bool sweepSettings() const { return sweep || qm || tanDelta || depth; }
};

/// Takes the value of a settings option into `settings`; false with a
/// one-line `error` when the value is not acceptable. `option` is one of
/// --element-area, --min-angle, --frequency, --modes, --shift, --range,
/// --sweep, --qm, --tan-delta, --depth, --solver.
bool takeSettingValue(const std::string& option, const std::string& value, RunSettings& settings,
                      std::string& error);

/// Whether `option` is a settings option that takes a value.
bool isSettingWithValue(const std::string& option);

/// A setting that does not apply to the task type's plug-ins (--modes for a
/// harmonic task, say): a command-line error.
struct SettingMismatch {
  std::string reason;
};

/// Writes the settings into the parameter files in `workFolder` for the
/// task type's triangulator and solver plug-ins (file names as registered,
/// "meshgen.slv", "planeharm.slv"). Throws SettingMismatch when a setting
/// does not apply to them, platform::IoError when a file cannot be written.
void applySettings(const RunSettings& settings, const std::string& workFolder,
                   const std::string& triangulator, const std::string& solver);

}  // namespace batch
