#pragma once
// The parameter files the plug-ins' windows write in the "solvers" folder
// and the input writer reads. Readers take the lines in order and stop at
// the first line that is missing or not a number; the fields read so far
// are kept. Writers replace the file (CR LF line ends) and throw
// platform::IoError when it cannot be written.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace solver_plugins {

namespace fs = std::filesystem;

inline constexpr const char* kEigenParamsFile = "DATA19.TXT";
inline constexpr const char* kAxisStaticParamsFile = "Plane_param.ini";
inline constexpr const char* kSolverIniFile = "solver.ini";
inline constexpr const char* kPlaneHarmParamsFile = "plane_param.ini";
inline constexpr const char* kAxisHarmParamsFile = "symm_param.ini";
inline constexpr const char* kPlaneSweepParamsFile = "plane_sweep.ini";
inline constexpr const char* kAxisSweepParamsFile = "symm_sweep.ini";

/// "DATA19.TXT" (planemodes, axismodes): the eigenvalue search. The
/// defaults are the initial values of the options window. The two limits
/// are 0, no limit: what caps the size of a problem is the machine's memory,
/// which the program checks itself. A limit wider than five digits is
/// written in as many columns as it needs and read whole.
struct EigenSearchParams {
  int searchMode = 0;  ///< 0 "Выборочные частоты", 1 "Интервал частот"
  int maxEquations = 0;    ///< largest condensed size N; 0 = no limit
  int maxEigenvalues = 0;  ///< largest number of eigenvalues; 0 = no limit
  int maxIterations = 3000;
  double tolerance = 1e-8;
  double shift = 0;
  int eigenCount = 3;
  int needVectors = 1;   ///< 1 compute eigenvectors, 0 not
  int spectrumPart = 1;  ///< 1..5 for "LA", "SA", "LM", "SM", "BE"
  double w1 = 0;
  double w2 = 0;
  int method = 0;  ///< line 12 (written when not 0): 0 by size, 1 envelope, 2 sparse
};
/// Reads into `params` line by line; false when the file cannot be opened.
bool readEigenSearchParams(const fs::path& folder, EigenSearchParams& params);
void writeEigenSearchParams(const fs::path& folder, const EigenSearchParams& params);

/// "Plane_param.ini" of axisstatic: task variant (1 "Плоская", 2
/// "Плоско-напряженная") and memory scheme, both written without blanks.
struct AxisStaticParams {
  int variant = 0;
  int memoryScheme = 0;
  int method = 0;  ///< line 3 (written when not 0): factorisation path, as below
};
std::optional<AxisStaticParams> readAxisStaticParams(const fs::path& folder);
void writeAxisStaticParams(const fs::path& folder, const AxisStaticParams& params);

/// "solver.ini" of axisstatic (nothing in the system writes it): line 1 the
/// scheme index, clamped to 0 or 1; line 2 ignored; line 3 the angular
/// frequency. Missing values are 0.
struct SolverIni {
  int scheme = 0;
  double frequency = 0;
};
SolverIni readSolverIni(const fs::path& folder);

/// "plane_param.ini" of planeharm: line 1 task variant (0 "Плоская", 1
/// "Плоско-напряженная"), line 2 the memory scheme as typed, line 3 the
/// angular frequency in R form.
struct PlaneHarmParams {
  int variant = 0;
  std::string memoryScheme = "3";
  std::string frequency = " 0.00000000000000E+00";  ///< line 3 as in the file
  int method = 0;  ///< line 4 (written when not 0): factorisation path, as below
};
std::optional<PlaneHarmParams> readPlaneHarmParams(const fs::path& folder);
/// Writes the variant, the memory text and `frequency` in R form.
void writePlaneHarmParams(const fs::path& folder, int variant, const std::string& memoryScheme,
                          double frequency, int method = 0);
/// Writes the parameters as read, line 3 as its text.
void writePlaneHarmParams(const fs::path& folder, const PlaneHarmParams& params);

/// "symm_param.ini" of axisharm: line 1 "0", line 2 the memory scheme,
/// line 3 the angular frequency in R form.
struct AxisHarmParams {
  int memoryScheme = 3;
  std::string frequency = " 0.00000000000000E+00";  ///< line 3 as in the file
  int method = 0;  ///< line 4 (written when not 0): factorisation path, as below
};
std::optional<AxisHarmParams> readAxisHarmParams(const fs::path& folder);
void writeAxisHarmParams(const fs::path& folder, int memoryScheme, double frequency,
                         int method = 0);
/// Writes the parameters as read, line 3 as its text.
void writeAxisHarmParams(const fs::path& folder, const AxisHarmParams& params);

// The factorisation path of the solver programs, an optional last line of
// each parameter file above, copied into the programs' parameter file
// (line 4 of "DATA1.TXT", line 12 of "DATA19.TXT"): 0 chosen by the size of
// the model, 1 the classic envelope factorisation, 2 the sparse one. A file
// without it reads as 0, and 0 is not written, so files of earlier versions
// and files that keep the initial choice are unchanged.

/// "plane_sweep.ini" of planefreq and "symm_sweep.ini" of axisfreq, one
/// value a line: task variant (0 "Плоская", 1 "Плоско-напряженная"; 0 for
/// axisfreq), memory scheme, start and end frequency in Hz (R form), number
/// of points, spacing (0 linear, 1 logarithmic), Qm (R; 0 no mechanical
/// loss), tan delta (R; 0 no dielectric loss), depth of a plane body in m
/// (R), and the frequency in Hz (R) at which only the response field is
/// computed (0: the sweep; the window program sets it while it computes the
/// field at a frequency picked on the curve), then the factorisation path
/// (line 11, written when not 0).
struct SweepParams {
  int variant = 0;
  int memoryScheme = 3;
  double fStart = 1e3;
  double fEnd = 1e6;
  int points = 200;
  int spacing = 1;
  double Qm = 0.0;
  double tanDelta = 0.0;
  double depth = 1.0;
  double responseHz = 0.0;
  int method = 0;  ///< factorisation path, as above
};
const char* sweepParamsFile(bool plane);
/// Reads into `params` line by line; false when the file cannot be opened.
bool readSweepParams(const fs::path& folder, bool plane, SweepParams& params);
void writeSweepParams(const fs::path& folder, bool plane, const SweepParams& params);

/// Lines of a text file without their line ends; empty when it cannot be read.
std::optional<std::vector<std::string>> readLines(const fs::path& path, std::size_t maxLines);
/// Replaces a file by the given lines, each ended by CR LF.
void writeLines(const fs::path& path, const std::vector<std::string>& lines);

}  // namespace solver_plugins
