#pragma once
// The readable source of the shipped materials base: a text table that the
// build converts into "Materials.mb".
//
// Format (UTF-8; '#' starts a comment; blank lines are ignored):
//   [Name]                   starts a material; the name as the user sees it
//   source = text            the published source of the constants (required)
//   type = 0..4              MaterialType (required)
//   density = 7500           kg/m^3
//   young = 21.0             isotropic Young's modulus in units of 1e10 N/m^2
//   poisson = 0.3            isotropic Poisson's ratio
//   cIJ = 139.0e9            elastic modulus C^E, Voigt indices I <= J in 1..6
//                            (order 11, 22, 33, 23, 13, 12); cJI gets the same value
//   eIJ = -5.2               piezoelectric modulus, I in 1..3, J in 1..6, C/m^2
//   epsIJ = 6.75e-9          permittivity eps^S, F/m (symmetric: epsJI too)
//   epsrIJ = 44              the same as a multiple of eps0 = 8.854187817e-12 F/m
// An isotropic material (type 0) with young and poisson gets its C from
// them: with E in N/m^2, a = E / ((1 + nu)(1 - 2 nu)),
//   c11 = c22 = c33 = (1 - nu) a, c12 = c13 = c23 = nu a, c44 = c55 = c66 = E / (2 (1 + nu)).
// Entries not given are 0, except the permittivity, which starts as the
// blank record's identity when no eps entry is given at all.
#include <istream>
#include <string>
#include <vector>

#include "materials/material_record.h"

namespace materials {

inline constexpr double kEpsilon0 = 8.854187817e-12;  ///< F/m

/// Elastic moduli of an isotropic material into `record.C` from Young's
/// modulus E (N/m^2) and Poisson's ratio nu.
void fillIsotropicModuli(double youngModulus, double poisson, MaterialRecord& record);

/// Reads the table. Throws platform::IoError naming `fileName`, the line and
/// what was expected when the table is malformed.
std::vector<MaterialRecord> readMaterialsTable(std::istream& in, const std::string& fileName);

/// The bytes of a materials base holding `records` in order.
std::string encodeMaterialsBase(const std::vector<MaterialRecord>& records);

}  // namespace materials
