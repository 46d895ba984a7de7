/*
 * Converts between a material record and the editor's control texts. formFromRecord scales SI
 * values into display units and formats them. recordFromForm parses each text back through
 * readTypedNumber, scales it up and stops at the first text that is not a number. Grid cells keep
 * the record's column-major order, so readCells can rebuild a row and column from a flat index for
 * its message, and isotropicCells fills the elastic grid in that same layout.
 */
#include "materials/material_form.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace materials {

namespace {

std::string printf6_3(double value) {
  // -0.0 compares equal to 0.0, so this stores a positive zero and snprintf prints " 0.000" rather
  // than "-0.000".
  if (value == 0.0) value = 0.0;  // no "-0.000"
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%6.3f", value);
  return buffer;
}

/// The program's general real format: up to 15 significant digits, the
/// shortest that shows the value ("1.2", "0.4", "1e+20").
std::string generalFormat(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return buffer;
}

template <std::size_t N>
bool readCells(const std::array<std::string, N>& cells, int rows, double scale,
               const char* gridName, std::array<double, N>& out, std::string& error) {
  for (std::size_t i = 0; i < N; ++i) {
    std::optional<double> v = readTypedNumber(cells[i]);
    if (!v) {
      // Cells are column-major: in the 6-row elastic grid index 7 is row 2, column 2; in a 3-row
      // grid index 7 is row 2, column 3.
      int row = static_cast<int>(i) % rows + 1, col = static_cast<int>(i) / rows + 1;
      error = std::string(gridName) + ", строка " + std::to_string(row) + ", столбец " +
              std::to_string(col) + ": \"" + cells[i] + "\" не является числом.";
      return false;
    }
    // The typed value is in display units and scale turns it into SI, e.g. "16" in the elastic
    // grid becomes 1.6e11 N/m^2.
    out[i] = *v * scale;
  }
  return true;
}

}  // namespace

std::string formatCell(double value) {
  return printf6_3(value);
}

std::string cellDisplayText(std::string_view cellText) {
  std::optional<double> v = readTypedNumber(cellText);
  if (!v) return std::string(cellText);
  std::string text = printf6_3(*v);
  for (char& ch : text)
    if (ch == '.') ch = ',';
  return text;
}

std::optional<double> readTypedNumber(std::string_view text) {
  std::string clean;
  for (char ch : text) {
    if (ch == ' ') continue;
    clean += ch == ',' ? '.' : ch;
  }
  // An empty field, or one of spaces only, reads as 0 instead of failing.
  if (clean.empty()) return 0.0;
  const char* begin = clean.data();
  const char* end = begin + clean.size();
  if (*begin == '+') ++begin;  // from_chars takes no plus sign
  double value = 0.0;
  auto [ptr, ec] = std::from_chars(begin, end, value);
  // The whole text must be consumed, so "1.5x" fails; "inf" and out-of-range text such as "1e400"
  // fail too, while "1 234,5" gives 1234.5.
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string formatDensity(double density) {
  std::string text = generalFormat(density / kDensityDisplayUnit);
  for (char& ch : text)
    if (ch == '.') ch = ',';
  return text;
}

MaterialForm formFromRecord(const MaterialRecord& record) {
  MaterialForm form;
  form.name = record.Name;
  form.type = record.MaterialType;
  form.density = formatDensity(record.Density);
  // A loss factor of 0.001 shows as Qm "1000"; zero or a negative loss factor shows "0".
  form.qualityFactor = record.LossFactor > 0.0 ? generalFormat(1.0 / record.LossFactor) : "0";
  form.young = record.YoungModulus;
  form.poisson = record.Poisson;
  for (std::size_t i = 0; i < form.c.size(); ++i)
    form.c[i] = formatCell(record.C[i] / kElasticDisplayUnit);
  for (std::size_t i = 0; i < form.e.size(); ++i) form.e[i] = formatCell(record.E[i]);
  for (std::size_t i = 0; i < form.eps.size(); ++i)
    form.eps[i] = formatCell(record.Eps[i] / kPermittivityDisplayUnit);
  return form;
}

std::optional<MaterialRecord> recordFromForm(const MaterialForm& form, std::string& error) {
  MaterialRecord record = blankMaterial();
  record.Name = form.name;
  record.MaterialType = form.type;
  std::optional<double> density = readTypedNumber(form.density);
  if (!density) {
    error = "Плотность: \"" + form.density + "\" не является числом.";
    return std::nullopt;
  }
  record.Density = *density * kDensityDisplayUnit;
  const std::optional<double> qm = readTypedNumber(form.qualityFactor);
  // Only 0 or a value above 1 is accepted: "0,5" and "1" are rejected, and "50" gives loss factor
  // 0.02.
  if (!qm || *qm < 0.0 || (*qm > 0.0 && *qm <= 1.0)) {
    error = "Добротность Qm: \"" + form.qualityFactor +
            "\" — нужно число больше 1 (0 — добротность задаётся расчётом).";
    return std::nullopt;
  }
  record.LossFactor = *qm > 0.0 ? 1.0 / *qm : 0.0;
  // The grids are read in this order, and the first bad cell stops the rest with its message left
  // in error.
  if (!readCells(form.c, 6, kElasticDisplayUnit, "Матрица упругих модулей", record.C, error) ||
      !readCells(form.e, 3, 1.0, "Матрица пьезомодулей", record.E, error) ||
      !readCells(form.eps, 3, kPermittivityDisplayUnit, "Диэлектрическая проницаемость", record.Eps,
                 error))
    return std::nullopt;
  record.YoungModulus = form.young;
  record.Poisson = form.poisson;
  return record;
}

std::array<std::string, 36> isotropicCells(double young, double poisson) {
  std::array<std::string, 36> cells;
  cells.fill("0");
  const double a = young / ((1.0 - 2.0 * poisson) * (1.0 + poisson));
  auto put = [&](int row, int col, double v) {
    // A non-finite value leaves the "0" from fill(): nu = 0.5 makes a infinite, and the shear term
    // becomes inf * 0, which is NaN.
    if (std::isfinite(v)) cells[6 * col + row] = generalFormat(v);
  };
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) put(r, c, (r == c ? 1.0 - poisson : poisson) * a);
  for (int r = 3; r < 6; ++r) put(r, r, a * (1.0 - 2.0 * poisson) / 2.0);
  return cells;
}

}  // namespace materials
