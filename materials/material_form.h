#pragma once
// What the material editor's controls hold for one record, and the
// conversions between a record and those controls. Kept free of any window
// code so that the conversions can be tested on their own.
//
// Display scaling: density in 1e3 kg/m^3 (decimal comma, as typed by the
// user), C in 1e10 N/m^2, E as stored (C/m^2), Eps in 1e-12 F/m; E and nu of
// the isotropic panel as stored (E in 1e10 N/m^2). Grid cells hold their
// numbers with a decimal point, written "%6.3f"; they are shown with a comma.
// Cells are stored like the matrices: row r, column c at position c * rows + r.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "materials/material_record.h"

namespace materials {

inline constexpr double kElasticDisplayUnit = 1e10;        ///< N/m^2 per unit shown
inline constexpr double kPermittivityDisplayUnit = 1e-12;  ///< F/m per unit shown
inline constexpr double kDensityDisplayUnit = 1e3;         ///< kg/m^3 per unit shown

struct MaterialForm {
  std::string name;
  int type = Isotropic;
  std::string density;  ///< text of the density field
  /// Text of the mechanical quality factor field: Qm of the material's own
  /// loss factor 1/Qm in frequency responses; "0" when the run's Qm applies.
  std::string qualityFactor = "0";
  double young = 0.0;
  double poisson = 0.0;
  std::array<std::string, 36> c;   ///< cell texts of the 6 x 6 grid
  std::array<std::string, 18> e;   ///< cell texts of the 3 x 6 grid
  std::array<std::string, 9> eps;  ///< cell texts of the 3 x 3 grid
};

/// A cell's text for a value: width 6, 3 decimals, decimal point.
std::string formatCell(double value);

/// What a cell shows: its text read as a number, width 6, 3 decimals, decimal
/// comma; a text that is not a number is shown as it stands.
std::string cellDisplayText(std::string_view cellText);

/// A number typed by the user: all spaces removed, a comma taken as the
/// decimal point; an empty text is 0. Nothing when the text is not a finite
/// number.
std::optional<double> readTypedNumber(std::string_view text);

/// The density field's text for a density in kg/m^3: shortest exact form in
/// units of 1e3 kg/m^3 with a decimal comma (7800 -> "7,8").
std::string formatDensity(double density);

/// The controls' contents for a record.
MaterialForm formFromRecord(const MaterialRecord& record);

/// The record built from the controls: a blank record with every field taken
/// from the form. On failure returns nothing and sets `error` to a message
/// naming the control and the text that is not a number.
std::optional<MaterialRecord> recordFromForm(const MaterialForm& form, std::string& error);

/// The 6 x 6 elastic grid of an isotropic material from E (in the grid's unit
/// 1e10 N/m^2) and nu, in the program's general number format: with
/// a = E / ((1 - 2 nu)(1 + nu)), (1 - nu) a on the first three diagonal
/// cells, nu a off the diagonal of the upper-left block, a (1 - 2 nu) / 2 on
/// the last three diagonal cells, "0" elsewhere. When nu makes a infinite
/// (nu = 0.5 or -1) the cells that would be infinite are "0".
std::array<std::string, 36> isotropicCells(double young, double poisson);

}  // namespace materials
