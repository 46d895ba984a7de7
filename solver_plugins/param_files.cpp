#include "solver_plugins/param_files.h"

#include <cstdint>
#include <fstream>

#include "exchange/line_file.h"
#include "exchange/number_forms.h"
#include "platform/caseless_file.h"

namespace solver_plugins {

using exchange::formatI5;
using exchange::formatN;
using exchange::formatR;
using exchange::parseInteger;
using exchange::parseReal;

namespace {

/// Reads `field` from line `index` when every line up to it was a number.
struct LineCursor {
  const std::vector<std::string>& lines;
  bool ok = true;
  void integer(std::size_t index, int& field) {
    long long v = 0;
    ok = ok && index < lines.size() && parseInteger(lines[index], v) && v >= INT32_MIN &&
         v <= INT32_MAX;
    if (ok) field = static_cast<int>(v);
  }
  void real(std::size_t index, double& field) {
    double v = 0;
    ok = ok && index < lines.size() && parseReal(lines[index], v);
    if (ok) field = v;
  }
};

/// The factorisation path from an optional line: 0, 1 or 2; anything else
/// leaves `method` as it is.
void readMethod(const std::string& line, int& method) {
  long long v = 0;
  if (parseInteger(line, v) && v >= 0 && v <= 2) method = static_cast<int>(v);
}

}  // namespace

std::optional<std::vector<std::string>> readLines(const fs::path& path, std::size_t maxLines) {
  const auto found = platform::findCaseless(path.parent_path(), path.filename().string());
  if (!found) return std::nullopt;
  std::ifstream in(*found, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::string> lines;
  for (std::string line; lines.size() < maxLines && std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

void writeLines(const fs::path& path, const std::vector<std::string>& lines) {
  exchange::LineFile file(path.parent_path(), path.filename().string());
  for (const auto& line : lines) file.writeLine(line);
  file.close();
}

bool readEigenSearchParams(const fs::path& folder, EigenSearchParams& p) {
  const auto lines = readLines(folder / kEigenParamsFile, 12);
  if (!lines) return false;
  LineCursor c{*lines};
  c.integer(0, p.searchMode);
  c.integer(1, p.maxEquations);
  c.integer(2, p.maxEigenvalues);
  c.integer(3, p.maxIterations);
  c.real(4, p.tolerance);
  c.real(5, p.shift);
  c.integer(6, p.eigenCount);
  c.integer(7, p.needVectors);
  c.integer(8, p.spectrumPart);
  c.real(9, p.w1);
  c.real(10, p.w2);
  c.integer(11, p.method);
  return true;
}

void writeEigenSearchParams(const fs::path& folder, const EigenSearchParams& p) {
  std::vector<std::string> lines{
      formatI5(p.searchMode),  formatI5(p.maxEquations), formatI5(p.maxEigenvalues),
      formatI5(p.maxIterations), formatR(p.tolerance),   formatR(p.shift),
      formatI5(p.eigenCount),  formatI5(p.needVectors),  formatI5(p.spectrumPart),
      formatR(p.w1),           formatR(p.w2)};
  if (p.method != 0) lines.push_back(formatI5(p.method));
  writeLines(folder / kEigenParamsFile, lines);
}

std::optional<AxisStaticParams> readAxisStaticParams(const fs::path& folder) {
  const auto lines = readLines(folder / kAxisStaticParamsFile, 3);
  if (!lines) return std::nullopt;
  AxisStaticParams p;
  LineCursor c{*lines};
  c.integer(0, p.variant);
  c.integer(1, p.memoryScheme);
  if (!c.ok) return std::nullopt;
  if (lines->size() >= 3) readMethod((*lines)[2], p.method);
  return p;
}

void writeAxisStaticParams(const fs::path& folder, const AxisStaticParams& p) {
  std::vector<std::string> lines{formatN(p.variant), formatN(p.memoryScheme)};
  if (p.method != 0) lines.push_back(formatN(p.method));
  writeLines(folder / kAxisStaticParamsFile, lines);
}

SolverIni readSolverIni(const fs::path& folder) {
  SolverIni ini;
  const auto lines = readLines(folder / kSolverIniFile, 3);
  if (!lines) return ini;
  LineCursor c{*lines};
  c.integer(0, ini.scheme);
  ini.scheme = ini.scheme <= 0 ? 0 : 1;
  if (lines->size() >= 3) c.real(2, ini.frequency);
  return ini;
}

std::optional<PlaneHarmParams> readPlaneHarmParams(const fs::path& folder) {
  const auto lines = readLines(folder / kPlaneHarmParamsFile, 4);
  if (!lines || lines->size() < 3) return std::nullopt;
  PlaneHarmParams p;
  LineCursor c{*lines};
  c.integer(0, p.variant);
  if (!c.ok) return std::nullopt;
  p.memoryScheme = (*lines)[1];
  p.frequency = (*lines)[2];
  if (lines->size() >= 4) readMethod((*lines)[3], p.method);
  return p;
}

void writePlaneHarmParams(const fs::path& folder, const PlaneHarmParams& p) {
  std::vector<std::string> lines{formatN(p.variant), p.memoryScheme, p.frequency};
  if (p.method != 0) lines.push_back(formatN(p.method));
  writeLines(folder / kPlaneHarmParamsFile, lines);
}

void writePlaneHarmParams(const fs::path& folder, int variant, const std::string& memoryScheme,
                          double frequency, int method) {
  writePlaneHarmParams(folder, PlaneHarmParams{variant, memoryScheme, formatR(frequency), method});
}

std::optional<AxisHarmParams> readAxisHarmParams(const fs::path& folder) {
  const auto lines = readLines(folder / kAxisHarmParamsFile, 4);
  if (!lines || lines->size() < 3) return std::nullopt;
  AxisHarmParams p;
  LineCursor c{*lines};
  c.integer(1, p.memoryScheme);
  if (!c.ok) return std::nullopt;
  p.frequency = (*lines)[2];
  if (lines->size() >= 4) readMethod((*lines)[3], p.method);
  return p;
}

void writeAxisHarmParams(const fs::path& folder, const AxisHarmParams& p) {
  std::vector<std::string> lines{"0", formatN(p.memoryScheme), p.frequency};
  if (p.method != 0) lines.push_back(formatN(p.method));
  writeLines(folder / kAxisHarmParamsFile, lines);
}

void writeAxisHarmParams(const fs::path& folder, int memoryScheme, double frequency, int method) {
  writeAxisHarmParams(folder, AxisHarmParams{memoryScheme, formatR(frequency), method});
}

const char* sweepParamsFile(bool plane) {
  return plane ? kPlaneSweepParamsFile : kAxisSweepParamsFile;
}

bool readSweepParams(const fs::path& folder, bool plane, SweepParams& p) {
  const auto lines = readLines(folder / sweepParamsFile(plane), 11);
  if (!lines) return false;
  LineCursor c{*lines};
  c.integer(0, p.variant);
  c.integer(1, p.memoryScheme);
  c.real(2, p.fStart);
  c.real(3, p.fEnd);
  c.integer(4, p.points);
  c.integer(5, p.spacing);
  c.real(6, p.Qm);
  c.real(7, p.tanDelta);
  c.real(8, p.depth);
  c.real(9, p.responseHz);
  if (lines->size() >= 11) readMethod((*lines)[10], p.method);
  return true;
}

void writeSweepParams(const fs::path& folder, bool plane, const SweepParams& p) {
  std::vector<std::string> lines{formatN(plane ? p.variant : 0), formatN(p.memoryScheme),
                                 formatR(p.fStart),           formatR(p.fEnd),
                                 formatN(p.points),           formatN(p.spacing),
                                 formatR(p.Qm),               formatR(p.tanDelta),
                                 formatR(p.depth),            formatR(p.responseHz)};
  if (p.method != 0) lines.push_back(formatN(p.method));
  writeLines(folder / sweepParamsFile(plane), lines);
}

}  // namespace solver_plugins
