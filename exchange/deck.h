#pragma once
// The deck: the input files of one run written by the solver plug-ins.
// Reading the whole deck, with every count, number and cross reference
// checked, and writing a deck in the plug-ins' layouts from its tables (used
// by tests and benchmarks to produce decks without the interactive model).
//
// Files (names matched whatever their letter case): DATA1.TXT (task variant,
// memory scheme, angular frequency), DATA11.TXT nodes, DATA12.TXT edges,
// DATA13.TXT triangles, DATA14.TXT DOF kinds per material, DATA15.TXT material
// of each triangle, DATA16.TXT material angles, CC.TXT material constants,
// GR.TXT / GRUSF.TXT edge conditions, GRF.TXT / GRVF.TXT node conditions.
#include <filesystem>

#include "exchange/deck_tables.h"
#include "exchange/number_forms.h"

namespace exchange {

/// Everything one run reads. Mesh tables are not completed yet (NFULL =
/// NCORN, midside column -1).
struct SolverInput {
  int KPLANE = 0;      ///< task variant (2 = plane stress in the plane builds)
  int KENV = 3;        ///< capacity factor of the working envelope
  double OMEGA = 0.0;  ///< angular frequency, rad/s
  /// Line 4 of DATA1.TXT when present: factorisation path, 0 by size,
  /// 1 envelope, 2 sparse. Written only when not 0.
  int METHOD = 0;
  Mesh mesh;
  std::vector<MaterialInput> materials;
  Conditions conditions;
};

/// Reads and checks the deck in `folder`. Throws InputError naming the file,
/// the line and what is wrong: missing files, counts that do not match the
/// files, numbers out of range, edges that do not form a triangle, materials
/// whose DOF kinds are neither {Ux, Uy} nor {Ux, Uy, Phi}.
SolverInput readSolverInput(const std::filesystem::path& folder);

/// Writes the deck in the plug-ins' layouts (counts without leading blanks,
/// reals as " 1.00000000000000E-08"). Only corner nodes are written.
void writeSolverInput(const std::filesystem::path& folder, const SolverInput& input);


}  // namespace exchange
