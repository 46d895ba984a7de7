#pragma once
// Small exchange decks for the eigenfrequency program tests: structured
// rectangle meshes, isotropic and PZT-4 materials, edge conditions on the
// rectangle's four sides, the eigenvalue request file, running the built
// program in a folder, and reading its result files back.
#include <filesystem>
#include <string>
#include <vector>

#include "exchange/deck.h"
#include "tests/support/test_folder.h"

namespace fem_eigen_test {

/// Sides of the rectangle; their edge records are 0..3 in this order.
enum Side { Bottom = 0, Right = 1, Top = 2, Left = 3 };

/// A rectangle [x0, x0+width] × [y0, y0+height] split into nx × ny cells of
/// two triangles each, one material; the four corners are nodes 0..3
/// (bottom-left, bottom-right, top-right, top-left) and conditions.edges
/// holds four records (one per side, no condition set).
exchange::SolverInput rectangleDeck(double x0, double y0, double width, double height, int nx,
                                    int ny, const exchange::MaterialInput& material,
                                    int KPLANE = 0);

exchange::MaterialInput isotropicMaterial(double young, double poisson, double density);
/// PZT-4 in stress-charge form, poled along axis 3 (the y or z axis).
exchange::MaterialInput pzt4();

struct EigenRequestDeck {
  int mode = 0;
  int maxEquations = 5000;
  int maxEigenvalues = 10;
  int maxIterations = 300;
  double tol = 1e-12;
  double shift = 0.0;
  int nev = 3;
  int vectors = 1;
  int part = 1;
  double w1 = 0.0, w2 = 0.0;
};
void writeEigenRequest(const std::filesystem::path& folder, const EigenRequestDeck& r);

/// A fresh empty folder under the system's temporary folder, removed with
/// everything in it when the object goes.
using ScratchFolder = test_support::TestFolder;
ScratchFolder freshFolder(const std::string& tag);

struct ProgramRun {
  int exitCode = -1;
  std::string console;
  std::string errors;
};
/// Runs the installed program `name` (e.g. "modes_axis") in `folder`.
ProgramRun runProgram(const std::string& name, const std::filesystem::path& folder);

using test_support::readLines;
std::string readText(const std::filesystem::path& file);
/// Numbers of a file holding one real a line (D or E exponent).
std::vector<double> readReals(const std::filesystem::path& file);

/// One mode of DEFORMf.TXT: u, v and φ per node.
struct ModeBlock {
  std::vector<double> u, v, phi;
};
/// The mode blocks of DEFORMf.TXT.
std::vector<ModeBlock> readModeBlocks(const std::filesystem::path& file);

}  // namespace fem_eigen_test
