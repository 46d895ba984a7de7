#pragma once
// The deck: the input files of one run written by the solver plug-ins.
// Reading the whole deck, with every count, number and cross reference
// checked, and writing it from its tables: the one deck writer, called by
// the plug-ins with the model's values (long double tables) and by tests and
// benchmarks (double tables).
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
template <class Real>
struct SolverInputOf {
  int KPLANE = 0;    ///< task variant (2 = plane stress in the plane builds)
  int KENV = 3;      ///< capacity factor of the working envelope
  Real OMEGA = 0.0;  ///< angular frequency, rad/s
  /// Line 4 of DATA1.TXT when present: factorisation path, 0 by size,
  /// 1 envelope, 2 sparse. Written only when not 0.
  int METHOD = 0;
  MeshOf<Real> mesh;
  std::vector<MaterialOf<Real>> materials;
  ConditionsOf<Real> conditions;
};
/// The deck as the solver programs read it.
using SolverInput = SolverInputOf<double>;
/// The deck filled from the interactive model, whose reals are long double.
using ModelDeck = SolverInputOf<long double>;

/// What the deck's tables do not say about its layout.
struct DeckLayout {
  /// The node count of data11.txt in I5 (the eigenfrequency plug-ins)
  /// rather than without leading blanks.
  bool nodeCountI5 = false;
};

/// Reads and checks the deck in `folder`. Throws InputError naming the file,
/// the line and what is wrong: missing files, counts that do not match the
/// files, numbers out of range, edges that do not form a triangle, materials
/// whose DOF kinds are neither {Ux, Uy} nor {Ux, Uy, Phi}.
SolverInput readSolverInput(const std::filesystem::path& folder);

/// Writes the deck's files after the task parameter file, in this order:
/// data11.txt, data12.txt, data13.txt, DATA14.TXT, DATA15.TXT, DATA16.TXT,
/// CC.TXT, GRVF.TXT, GRF.TXT, gr.txt, grusf.txt. Each file is replaced and
/// written completely before the next; only corner nodes are written. A file
/// whose numbers do not fit five columns takes the wide form
/// (exchange/deck_lines.h). A failure stops the writer at that file, the
/// files before it remain: a file that cannot be written throws
/// platform::IoError, a real without an R form std::range_error, both naming
/// the file.
template <class Real>
void writeDeckFiles(const std::filesystem::path& folder, const SolverInputOf<Real>& input,
                    const DeckLayout& layout = {});

/// Writes DATA1.TXT (task variant, memory scheme, angular frequency and the
/// factorisation path when not 0) and then the deck's files.
void writeSolverInput(const std::filesystem::path& folder, const SolverInput& input);


}  // namespace exchange
