#pragma once
// The result files of the frequency-response sweep, written by the sweep
// programs into the working folder and read by the plug-ins, the window
// program and the batch (this is their only reader and writer):
//
// IMPEDANCE.TXT, one line per frequency, five reals separated by a blank:
//   f (Hz), Re Y (S), Im Y (S), |Z| (ohm), phase of Z (degrees).
// RESONANCE.TXT:
//   line 1: number of resonance pairs (integer);
//   one line per pair: fr (Hz), fa (Hz), keff;
//   last line: the free capacitance C^T (F, at the start frequency) and the
//   clamped capacitance C^S (F, mechanically blocked body).
// Admittance Y = jwQ/V with the e^{+jwt} convention; Z = 1/Y.
#include <complex>
#include <filesystem>
#include <string>
#include <vector>

namespace fem {

struct ImpedancePoint {
  double f = 0.0;                ///< Hz
  std::complex<double> Y;        ///< admittance, S
  double absZ() const;           ///< |1/Y|, ohm
  double phaseZDegrees() const;  ///< arg(1/Y) in degrees
};

struct ResonancePair {
  double fr = 0.0;  ///< resonance (short circuit), Hz
  double fa = 0.0;  ///< antiresonance (open circuit), Hz
  double keff = 0.0;
};

struct ResonanceTable {
  std::vector<ResonancePair> pairs;
  double freeCapacitance = 0.0;     ///< C^T, F
  double clampedCapacitance = 0.0;  ///< C^S, F
};

std::string impedanceText(const std::vector<ImpedancePoint>& points);
std::string resonanceText(const ResonanceTable& table);

/// The tables as CSV for the user (decimal point, comma separated):
/// f_Hz,ReY_S,ImY_S,absZ_Ohm,phaseZ_deg per point; fr_Hz,fa_Hz,keff per
/// pair; C_free_F,C_clamped_F.
std::string impedanceCsv(const std::vector<ImpedancePoint>& points);
std::string resonanceCsv(const ResonanceTable& table);
std::string capacitanceCsv(const ResonanceTable& table);

/// Read back the files in `folder` (names matched whatever their case).
/// Throw std::runtime_error naming the file and line when a file is missing
/// or malformed.
std::vector<ImpedancePoint> readImpedanceTable(const std::filesystem::path& folder);
ResonanceTable readResonanceTable(const std::filesystem::path& folder);

inline constexpr const char* kImpedanceFile = "IMPEDANCE.TXT";
inline constexpr const char* kResonanceFile = "RESONANCE.TXT";

}  // namespace fem
