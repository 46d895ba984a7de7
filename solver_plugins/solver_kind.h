#pragma once
// The members of the solver plug-in family. One driver serves all of
// them; a member differs only in the settings below, in its parameter files
// and in the windows it shows.
namespace solver_plugins {

enum class SolverKind { PlaneModes, AxisModes, AxisStatic, PlaneHarm, AxisHarm, PlaneFreq, AxisFreq };

struct SolverTraits {
  const char* pluginName;   ///< file name of the plug-in without ".slv"
  const char* program;      ///< solver program started by bare name in the "solvers" folder
  const char* description;  ///< one line returned by GETDESCRIPTION
  const char* title;        ///< title of the About window
  bool eigenfrequencies;    ///< results in "DEFORMF.TXT" (count line first) instead of "DEFORM.TXT"
  /// Results are the impedance and resonance tables of a frequency sweep
  /// (the nodes are left as they are).
  bool frequencyResponse = false;
};

const SolverTraits& traitsOf(SolverKind kind);

}  // namespace solver_plugins
