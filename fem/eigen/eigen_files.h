#pragma once
// Files of the eigenfrequency programs (working folder, names as written,
// other letter-case variants removed first; lines end with CR LF).
//
// Scratch files of the condensed problem, all numbers one a line, integers
// "(I5)" (wider when a number needs it), reals "(D21.14)", indices 1-based:
//   DATA100 NEQNS; "(4I5)" Nu Nu Nφ Nc; the two scale factors
//   DATA107 XENVS(1..NEQNS+1) of the whole constrained system
//   DATA108 envelope of K, then of M (XENVS(NEQNS+1)+1 values each, padded)
//   DATA109 diagonal of K, of M, SIGN
//   DATA101 envelope index of Kuu (Nu+1), then the equation of each unknown
//   DATA102/103 envelope/diagonal of Kuu   DATA104/105/106 index/env/diag of Muu
//   DATA110/111/112 index/envelope/diagonal of the Cholesky factor of Kφφ
//   DATA113/114/115 row (potential), column (displacement), value of Cᵀ
// Results:
//   DATA1000.TXT one "(D21.14)" frequency a line, passes in order
//   DATA116.TXT  per pass "(I5)" mode count, then N "(D21.14)" values a mode
//   DATA300.TXT  "(I5)" number of passes
//   DEFORMf.TXT  per mode "(I5)" NFULL, then NFULL nodal lines
//   DEFORM.TXT   per mode NFULL nodal lines
// Nodal line: "(I5,1X,E21.14,1X,E21.14,1X,E21.14)" node, u, v, φ.
#include <filesystem>
#include <string>
#include <vector>

#include "fem/eigen/condensation.h"
#include "fem/eigen/envelope_kernels.h"

namespace fem {

/// The scale factors s1, s2 of the condensed problem (ω = √|λ·s1/s2|).
struct EigenScale {
  double s1 = 1.0;
  double s2 = 1.0;
};

/// Writes DATA100 to DATA115. `k` and `m` share one envelope structure.
void writeScratchFiles(const std::filesystem::path& folder, const EnvelopeMatrix& k,
                       const EnvelopeMatrix& m, const std::vector<double>& sign,
                       const CondensedSystem& s, const EigenScale& scale);

/// One pass of the eigen phase as it is written.
struct PassResult {
  std::vector<double> omega;    ///< converged frequencies, library order
  std::vector<double> vectors;  ///< N values per mode (empty without vectors)
};

/// One mode shape in the initial node order: u, v, φ per node.
struct ModeShape {
  std::vector<double> u, v, phi;
};

/// Empties the result files, so that a run that stops on an input error
/// leaves no stale results.
void clearResultFiles(const std::filesystem::path& folder);

void writeFrequencies(const std::filesystem::path& folder, const std::vector<PassResult>& passes);
void writeRawVectors(const std::filesystem::path& folder, const std::vector<PassResult>& passes,
                     int n);
void writePassCount(const std::filesystem::path& folder, int passes);
void writeModeShapes(const std::filesystem::path& folder, const std::vector<ModeShape>& modes);

/// Appends `value` in the Fortran form Ew.d with exponent letter `letter`
/// ("(E21.14)", "(D17.10)"), the same text as formatE(value, width, digits,
/// letter), without building a string per value.
void appendFortranE(std::string& out, double value, int width, int digits, char letter);

/// Appends `value` in the form "(D21.14)" (" 0.12345678901234D+05"), the same
/// text as formatE(value, 21, 14, 'D'), without building a string per value.
void appendFortranD21(std::string& out, double value);

/// The nodal line of node `number` (1-based), without its line end.
std::string nodalLine(int number, double u, double v, double phi);
/// The same appended to `out`.
void appendNodalLine(std::string& out, int number, double u, double v, double phi);

/// Run log REZULT1.TXT: OMEGA, the scale factors and two values derived
/// from them, the flag of the Kφφ factorisation, then per mode its heading
/// and one line per node. Cyrillic text in Windows-1251.
std::string runLogText(double omega, const EigenScale& scale, int choleskyFlag,
                       const std::vector<ModeShape>& modes);

}  // namespace fem
