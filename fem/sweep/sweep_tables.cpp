/*
 * Writes and reads back the sweep's two result tables. impedanceText and resonanceText produce the
 * fixed 22-character E-format layout with CRLF line ends, and readImpedanceTable and
 * readResonanceTable parse that layout back. The Csv functions give a header-led form with LF ends
 * that is never read back. Reading goes through openTable, which finds the file whatever its case,
 * and numbers, which rejects a line unless it holds exactly the expected count of finite numbers.
 * Only the admittance is kept: |Z| and the phase are derived when writing and dropped when
 * reading.
 */
#include "fem/sweep/sweep_tables.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <sstream>
#include <stdexcept>

#include "platform/caseless_file.h"

namespace fem {
namespace {

// "%22.15E" pads to at least 22 characters with a sign slot, so 1000 becomes "
// 1.000000000000000E+03"; the longest double, with a minus sign and a three-digit exponent, is 23
// characters and fits in the buffer.
std::string real(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%22.15E", v);
  return buf;
}

// Both failures throw with only the file name; the opened stream is moved out to the caller.
std::ifstream openTable(const std::filesystem::path& folder, const char* name) {
  const auto path = platform::findCaseless(folder, name);
  if (!path) throw std::runtime_error(std::string(name) + ": the file is missing");
  std::ifstream in(*path);
  if (!in) throw std::runtime_error(std::string(name) + ": the file cannot be read");
  return in;
}

/// The numbers of one line; fails unless there are exactly `count` finite ones.
std::vector<double> numbers(const std::string& line, std::size_t count, const char* file,
                            int lineNumber) {
  // Extraction stops at the first non-number. clear() resets the fail state so the leftover token
  // can be read into rest, and any leftover makes the line fail: "1 2 x" gives v = {1, 2} and rest
  // = "x".
  std::istringstream s(line);
  std::vector<double> v;
  double x;
  while (s >> x) v.push_back(x);
  s.clear();
  std::string rest;
  s >> rest;
  bool finite = true;
  for (double y : v) finite = finite && std::isfinite(y);
  if (v.size() != count || !rest.empty() || !finite)
    throw std::runtime_error(std::string(file) + ", line " + std::to_string(lineNumber) +
                             ": expected " + std::to_string(count) + " numbers");
  return v;
}

}  // namespace

// Derived from the admittance; a zero Y gives an infinite |Z|.
double ImpedancePoint::absZ() const {
  return 1.0 / std::abs(Y);
}

double ImpedancePoint::phaseZDegrees() const {
  // arg(1/Y) equals -arg(Y), so the admittance angle is negated and then converted to degrees.
  return -std::arg(Y) * 180.0 / std::numbers::pi;
}

// An empty vector gives an empty text, which readImpedanceTable would reject as an empty file.
std::string impedanceText(const std::vector<ImpedancePoint>& points) {
  std::string t;
  for (const ImpedancePoint& p : points)
    t += real(p.f) + " " + real(p.Y.real()) + " " + real(p.Y.imag()) + " " + real(p.absZ()) + " " +
         real(p.phaseZDegrees()) + "\r\n";
  return t;
}

std::string resonanceText(const ResonanceTable& table) {
  // Count line, pair lines, capacitance line, in the order readResonanceTable expects; with no
  // pairs the text is two lines.
  std::string t = std::to_string(table.pairs.size()) + "\r\n";
  for (const ResonancePair& p : table.pairs)
    t += real(p.fr) + " " + real(p.fa) + " " + real(p.keff) + "\r\n";
  t += real(table.freeCapacitance) + " " + real(table.clampedCapacitance) + "\r\n";
  return t;
}

namespace {

std::string csvReal(double v) {
  char buf[40];
  // Ten significant digits with no padding, e.g. 1000 gives "1000" and 1.5e-12 gives "1.5e-12".
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

}  // namespace

std::string impedanceCsv(const std::vector<ImpedancePoint>& points) {
  std::string t = "f_Hz,ReY_S,ImY_S,absZ_Ohm,phaseZ_deg\n";
  for (const ImpedancePoint& p : points)
    t += csvReal(p.f) + "," + csvReal(p.Y.real()) + "," + csvReal(p.Y.imag()) + "," +
         csvReal(p.absZ()) + "," + csvReal(p.phaseZDegrees()) + "\n";
  return t;
}

std::string resonanceCsv(const ResonanceTable& table) {
  std::string t = "fr_Hz,fa_Hz,keff\n";
  for (const ResonancePair& p : table.pairs)
    t += csvReal(p.fr) + "," + csvReal(p.fa) + "," + csvReal(p.keff) + "\n";
  return t;
}

std::string capacitanceCsv(const ResonanceTable& table) {
  return "C_free_F,C_clamped_F\n" + csvReal(table.freeCapacitance) + "," +
         csvReal(table.clampedCapacitance) + "\n";
}

std::vector<ImpedancePoint> readImpedanceTable(const std::filesystem::path& folder) {
  std::ifstream in = openTable(folder, kImpedanceFile);
  std::vector<ImpedancePoint> points;
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    // Blank lines (spaces, CR, tabs) are skipped but still counted, so error messages give the
    // file's own line numbers.
    if (line.find_first_not_of(" \r\t") == std::string::npos) continue;
    const std::vector<double> v = numbers(line, 5, kImpedanceFile, n);
    // Columns 4 and 5 (|Z| and phase) are dropped, since ImpedancePoint derives them from Y.
    points.push_back({v[0], {v[1], v[2]}});
  }
  if (points.empty()) throw std::runtime_error(std::string(kImpedanceFile) + ": the file is empty");
  return points;
}

ResonanceTable readResonanceTable(const std::filesystem::path& folder) {
  std::ifstream in = openTable(folder, kResonanceFile);
  ResonanceTable table;
  std::string line;
  if (!std::getline(in, line))
    throw std::runtime_error(std::string(kResonanceFile) + ": the file is empty");
  // The count is read as a real and must be a whole number from 0 to 100000: "3" and "3.0" pass,
  // "2.5" fails. Unlike the impedance reader, blank lines are not skipped here.
  const double count = numbers(line, 1, kResonanceFile, 1)[0];
  if (count < 0 || count > 100000 || count != std::floor(count))
    throw std::runtime_error(std::string(kResonanceFile) + ", line 1: bad number of pairs");
  for (int i = 0; i < count; ++i) {
    if (!std::getline(in, line))
      throw std::runtime_error(std::string(kResonanceFile) + ": fewer pairs than line 1 says");
    const std::vector<double> v = numbers(line, 3, kResonanceFile, i + 2);
    table.pairs.push_back({v[0], v[1], v[2]});
  }
  if (!std::getline(in, line))
    throw std::runtime_error(std::string(kResonanceFile) + ": the capacitances are missing");
  const std::vector<double> c = numbers(line, 2, kResonanceFile, static_cast<int>(count) + 2);
  table.freeCapacitance = c[0];
  table.clampedCapacitance = c[1];
  return table;
}

}  // namespace fem
