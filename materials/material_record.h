#pragma once
// One material: density, type, 6x6 elastic, 3x6 piezoelectric and 3x3
// dielectric constants, in SI units. Every area of the model holds a full
// copy; the materials base file holds records back to back.
//
// Matrix storage: the element of row r, column c (both from 0) is stored at
// position c * rows + r, so C[6c + r], E[3c + r] (3 rows: field direction,
// 6 columns: Voigt strain index) and Eps[3c + r].
#include <array>
#include <string>

namespace materials {

enum MaterialType : int {
  Isotropic = 0,       // "Изотропный"
  Anisotropic = 1,     // "Анизотропный"
  Piezoelectric = 2,   // "Пьезоэлектрик "
  Piezoceramic = 3,    // "Пьезокерамика"
  AcousticMedium = 4,  // "Акустическая среда"
};

struct MaterialRecord {
  bool Deleted = false;
  std::string Name;  ///< UTF-8 in memory; at most 200 characters on disk
  double Density = 0.0;
  int MaterialType = 0;
  std::array<double, 36> C{};
  std::array<double, 18> E{};
  std::array<double, 9> Eps{};
  /// Mechanical loss factor 1/Qm of the material for frequency responses;
  /// 0: the run's quality factor applies.
  double LossFactor = 0.0;
  double YoungModulus = 0.0;  ///< in units of 1e10 N/m^2, as typed in the editor
  double Poisson = 0.0;

  double c(int row, int col) const { return C[6 * col + row]; }
  double e(int row, int col) const { return E[3 * col + row]; }
  double eps(int row, int col) const { return Eps[3 * col + row]; }
  double& c(int row, int col) { return C[6 * col + row]; }
  double& e(int row, int col) { return E[3 * col + row]; }
  double& eps(int row, int col) { return Eps[3 * col + row]; }

  bool operator==(const MaterialRecord&) const = default;
};

/// Size of one record in the materials base file.
inline constexpr std::size_t kMaterialRecordSize = 744;
/// Largest name length (in characters) a record can hold.
inline constexpr std::size_t kMaterialNameCapacity = 200;

/// The blank record: name "< ? >", permittivity the identity, all else 0.
MaterialRecord blankMaterial();

/// A record counts as blank when C, E, the off-diagonal of Eps, Density,
/// YoungModulus and Poisson are all 0 (name, type and the Eps diagonal do not
/// matter).
bool isBlank(const MaterialRecord& record);

}  // namespace materials
